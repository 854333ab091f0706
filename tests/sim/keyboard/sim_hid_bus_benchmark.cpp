// Cost of one output report and its reply through the HID layer on the simulated bus, and of
// one whole report through the parser's usage extraction.
#include "sim/keyboard/sim_hid_bus.h"
#include "tests/keyboard/platform/hid/test_descriptors.h"

#include <benchmark/benchmark.h>

namespace {

class ReplyModel : public SimHidDeviceModel {
public:
    bool OnOutputReport(SimHidDevice& device, SimHidTlc tlc,
                        const std::vector<uint8_t>& report) override {
        device.SendInput(tlc, report);
        return true;
    }
};

void BM_SimBusWriteAndReadReply(benchmark::State& state) {
    SimHidBus bus;
    ScopedHidBackend installed(&bus);
    SimHidDeviceSetup setup;
    setup.vendorId = 0x0C45;
    setup.productId = 0x5004;
    setup.interfaces = {{1, hidtest::CommandAndConsumer()}};
    auto dev = bus.Plug(setup, std::make_shared<ReplyModel>());
    auto h = HidGetBackend().Open(dev->Path({0, 0}), kHidAccessRead | kHidAccessWrite);
    std::vector<uint8_t> report(64, 0), reply(64, 0);
    report[0] = 4;
    size_t n = 0;
    int64_t i = 0;
    for (auto _ : state) {
        h->Write(report.data(), report.size(), &n, 1000);
        h->Read(reply.data(), reply.size(), &n, 300);
        if (++i % 10000 == 0) {
            bus.ClearLog();
        }
    }
    if (reply[0] != 4) {
        state.SkipWithError("no reply");
    }
}
BENCHMARK(BM_SimBusWriteAndReadReply);

void BM_GetUsagesOfAnEventReport(benchmark::State& state) {
    hidtest::Bytes d = hidtest::CommandAndConsumer();
    HidDescriptorInfo info;
    HidParseReportDescriptor(d.data(), d.size(), &info);
    const HidPreparsedData& pd = info.collections[1];
    uint8_t report[5] = {3, 0x02, 0x04, 0, 0};
    uint16_t usages[2];
    for (auto _ : state) {
        uint32_t n = 2;
        benchmark::DoNotOptimize(
            HidGetUsages(pd, HidReportType::Input, 0x0C, 0, usages, &n, report, sizeof report));
    }
}
BENCHMARK(BM_GetUsagesOfAnEventReport);

}  // namespace

BENCHMARK_MAIN();
