#pragma once

// The bytes the program's heap holds at the moment, from the allocator in use: a sanitizer's
// own or glibc's.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZARVEX_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZARVEX_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef ZARVEX_SANITIZER_ALLOCATOR
#include <sanitizer/allocator_interface.h>
inline std::size_t heapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>
inline std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // the heap's chunks and the ones mapped alone
}
#endif
