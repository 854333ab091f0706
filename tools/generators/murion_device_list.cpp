// Writes the mouse program's root Config.ini template (language, current product, fonts and the
// device table Mouse_List) and the udev rule that gives the logged-in user access to the hidraw
// nodes of the table's devices, both from the one table below.
// Usage: murion_device_list <Config.ini> <udev rule file>
//
// The vendor and product ids are the suite's own. Two groups of products share a product id and
// are told apart by the release number (bcdDevice).

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <set>
#include <utility>

namespace {

struct DeviceRow {
    const char* name;
    std::uint16_t productId;
    std::uint16_t releaseMin = 0;
    std::uint16_t releaseMax = 0;  // 0: any release
};

constexpr std::uint16_t kVendorId = 0x5A58;
// Collection 0: PC-function requests; collection 1: status reports and feature reports.
constexpr std::uint16_t kUsagePage0 = 0xFF01, kUsage0 = 0x0001;
constexpr std::uint16_t kUsagePage1 = 0xFF02, kUsage1 = 0x0002;

constexpr DeviceRow kRows[] = {
    {"TEST", 0x1000},
    {"STRELOK", 0x1001},
    {"6318 3327", 0x1002},
    {"TOLVEX", 0x1003},
    {"TEST xx", 0x1004},
    {"KADRIX", 0x1005},
    {"KADRIX2", 0x1006},
    {"6120_3389", 0x1007},
    {"ZORLAK4", 0x1008},
    {"ZORLAK3", 0x1009},
    {"ZORLAK2", 0x100A},
    {"6396", 0x100B},
    {"6373-A", 0x100C},
    {"6241-G", 0x100D},
    {"6241-H", 0x100E},
    {"X404-FPS-2", 0x100F, 0x0300, 0x03FF},
    {"X404-FPS-1", 0x100F, 0x0200, 0x02FF},
    {"X404", 0x100F, 0x0100, 0x01FF},
    {"VELMORA", 0x1010},
    {"VELMORA3", 0x1011},
    {"GORVANT", 0x1012},
    {"DUSKAR", 0x1013},
    {"X771-RGB", 0x1014},
    {"X535-RGB", 0x1015},
    {"HALDOR", 0x1016},
    {"6354", 0x1017},
    {"6354-P3333", 0x1018},
    {"X640-RGB", 0x1019},
    {"6390", 0x101A},
    {"EMBRAX", 0x101B},
    {"PRAXEN", 0x101C},
    {"X418", 0x101D},
    {"6253 3327", 0x101E},
    {"X419", 0x101F},
    {"X426-RGB", 0x1020},
    {"QUILLON", 0x1021},
    {"X427-PRO", 0x1022},
    {"X427-RGB", 0x1023},
    {"X427-RGB2", 0x1024},
    {"NORVAK2", 0x1025},
    {"LUMETH2", 0x1026},
    {"RAVOSK", 0x1027},
    {"6405 3327", 0x1028},
    {"6442-1", 0x1029},
    {"6442 3389", 0x102A, 0x0100, 0x01FF},
    {"6442 3399", 0x102A, 0x0200, 0x02FF},
    {"6442 3395", 0x102A, 0x0300, 0x03FF},
    {"6470-A V1", 0x102B},
    {"6466", 0x102C},
    {"6450-A", 0x102D},
    {"6452", 0x102E},
    {"6431", 0x102F},
    {"6367", 0x1030},
    {"6247 3325", 0x1031},
    {"6262 3327", 0x1032},
};

void writeConfig(std::FILE* out) {
    std::fprintf(out, "[Config]\nLangID=0\nCurrentProductName=\n\n");
    // The families of the three languages (English, simplified and traditional Chinese), as the
    // bootstrap installs them: one CJK family holds the glyphs of both Chinese scripts.
    std::fprintf(out,
                 "[FONT_LIST]\nFONT_0=DejaVu Sans\nFONT_SIZE_0=12\n"
                 "FONT_1=WenQuanYi Micro Hei\nFONT_SIZE_1=12\n"
                 "FONT_2=WenQuanYi Micro Hei\nFONT_SIZE_2=12\n\n");
    // Numbers are decimal: the table loader does not read "0x" numbers.
    std::fprintf(out, "[Mouse_List]\nCount=%zu\n", std::size(kRows));
    int i = 0;
    for (const DeviceRow& r : kRows) {
        std::fprintf(out,
                     "VID_%d=%u\nPID_%d=%u\nUSAGEPAGE_0_%d=%u\nUSAGE_0_%d=%u\n"
                     "USAGEPAGE_1_%d=%u\nUSAGE_1_%d=%u\nVER_MIN_%d=%u\nVER_MAX_%d=%u\n"
                     "PRODUCT_NAME_%d=%s\n",
                     i, unsigned(kVendorId), i, unsigned(r.productId), i, unsigned(kUsagePage0), i,
                     unsigned(kUsage0), i, unsigned(kUsagePage1), i, unsigned(kUsage1), i,
                     unsigned(r.releaseMin), i, unsigned(r.releaseMax), i, r.name);
        ++i;
    }
}

void writeRule(std::FILE* out) {
    std::fprintf(out,
                 "# Gives the logged-in user access to the hidraw nodes of the mice that murion "
                 "knows.\n");
    std::set<std::pair<unsigned, unsigned>> written;
    for (const DeviceRow& r : kRows) {
        if (!written.insert({kVendorId, r.productId}).second)
            continue;
        std::fprintf(out, "SUBSYSTEM==\"hidraw\", KERNELS==\"*:%04X:%04X.*\", TAG+=\"uaccess\"\n",
                     unsigned(kVendorId), unsigned(r.productId));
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
