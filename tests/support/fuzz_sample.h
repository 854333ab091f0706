#pragma once

// Which inputs of a libFuzzer target run its costly checks: a hash of the whole input, so that a
// mutation of an input that ran them draws again, and the share that runs them stays the one
// asked for however the corpus grows.

#include <cstddef>
#include <cstdint>

// FNV-1a over the input's bytes.
inline std::uint64_t fuzzInputHash(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 0x100000001b3u;
    }
    return hash;
}
