#include "mouse/platform/key_synth.h"

#include "mouse/platform/xtest_key_synth.h"

#include <atomic>

namespace {

std::atomic<KeySynthFactory*> installedFactory{nullptr};

}  // namespace

std::unique_ptr<KeySynth> makeKeySynth() {
    if (KeySynthFactory* factory = installedFactory.load())
        return factory->make();
    return std::make_unique<XTestKeySynth>();
}

KeySynthFactory* installKeySynthFactory(KeySynthFactory* factory) {
    return installedFactory.exchange(factory);
}
