// Writes the mouse program's root Config.ini template (language, current product, fonts and the
// device table Mouse_List) and the udev rule that gives the logged-in user access to the hidraw
// nodes of the table's devices, both from the product table (mouse/device/products.h).
// Usage: murion_device_list <Config.ini> <udev rule file>

#include "mouse/device/products.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <set>
#include <utility>

namespace {

// Collection 0: PC-function requests; collection 1: status reports and feature reports.
constexpr std::uint16_t kUsagePage0 = 0xFF01, kUsage0 = 0x0001;
constexpr std::uint16_t kUsagePage1 = 0xFF02, kUsage1 = 0x0002;

void writeConfig(std::FILE* out) {
    std::fprintf(out, "[Config]\nLangID=0\nCurrentProductName=\n\n");
    // The families of the three languages (English, simplified and traditional Chinese), as the
    // bootstrap installs them: one CJK family holds the glyphs of both Chinese scripts.
    std::fprintf(out,
                 "[FONT_LIST]\nFONT_0=DejaVu Sans\nFONT_SIZE_0=12\n"
                 "FONT_1=WenQuanYi Micro Hei\nFONT_SIZE_1=12\n"
                 "FONT_2=WenQuanYi Micro Hei\nFONT_SIZE_2=12\n\n");
    // Numbers are decimal: the table loader does not read "0x" numbers.
    std::fprintf(out, "[Mouse_List]\nCount=%zu\n", std::size(kProducts));
    int i = 0;
    for (const ProductInfo& p : kProducts) {
        std::fprintf(out,
                     "VID_%d=%u\nPID_%d=%u\nUSAGEPAGE_0_%d=%u\nUSAGE_0_%d=%u\n"
                     "USAGEPAGE_1_%d=%u\nUSAGE_1_%d=%u\nVER_MIN_%d=%u\nVER_MAX_%d=%u\n"
                     "PRODUCT_NAME_%d=%.*s\n",
                     i, unsigned(kProductVendorId), i, unsigned(p.productId), i,
                     unsigned(kUsagePage0), i, unsigned(kUsage0), i, unsigned(kUsagePage1), i,
                     unsigned(kUsage1), i, unsigned(p.release.min), i, unsigned(p.release.max), i,
                     int(p.name.size()), p.name.data());
        ++i;
    }
}

void writeRule(std::FILE* out) {
    std::fprintf(out,
                 "# Gives the logged-in user access to the hidraw nodes of the mice that murion "
                 "knows.\n");
    std::set<std::pair<unsigned, unsigned>> written;
    for (const ProductInfo& p : kProducts) {
        if (!written.insert({kProductVendorId, p.productId}).second)
            continue;
        std::fprintf(out, "SUBSYSTEM==\"hidraw\", KERNELS==\"*:%04X:%04X.*\", TAG+=\"uaccess\"\n",
                     unsigned(kProductVendorId), unsigned(p.productId));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <Config.ini> <udev rule file>\n", argv[0]);
        return 2;
    }
    std::FILE* config = std::fopen(argv[1], "w");
    if (config == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    writeConfig(config);
    if (std::fclose(config) != 0)
        return 1;
    std::FILE* rule = std::fopen(argv[2], "w");
    if (rule == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    writeRule(rule);
    return std::fclose(rule) == 0 ? 0 : 1;
}
