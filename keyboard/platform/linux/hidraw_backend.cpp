#include "keyboard/platform/linux/hidraw_backend.h"

namespace {

class EmptySet : public HidInterfaceSet {
public:
    HidEnumItem GetItem(size_t, std::string*) override { return HidEnumItem::NoMoreItems; }
};

}  // namespace

HidrawBackend::HidrawBackend() : HidrawBackend(Options()) {}

HidrawBackend::HidrawBackend(Options options) : options_(std::move(options)) {}

HidrawBackend::~HidrawBackend() = default;

std::unique_ptr<HidInterfaceSet> HidrawBackend::GetInterfaces() {
    return std::make_unique<EmptySet>();
}

std::shared_ptr<HidHandle> HidrawBackend::Open(const std::string&, unsigned) {
    return nullptr;
}
