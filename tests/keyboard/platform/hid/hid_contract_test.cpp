// The HID layer's contract (hid.h), run against both backends: the hidraw backend on a fake
// sysfs tree whose nodes model the kernel's per-file ring, and the simulated bus.

#include "keyboard/platform/hid/linux/hidraw_backend.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "tests/keyboard/platform/hid/fake_hidraw_tree.h"
#include "tests/keyboard/platform/hid/test_descriptors.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

using namespace hidtest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The keyboard both backends carry: vendor 0C45, product 5004, release 0108; interface 0 a boot
// keyboard without report ids, interface 1 the command (id 4) and consumer-control (id 3)
// collections. A harness plugs it in and out, sends input reports as the device puts them on the
// wire (no id byte without report ids), hands over the output reports the device took, and can
// stall an interface's output (for the handles open at that time).
constexpr int kBootInterface = 0;
constexpr int kCommandInterface = 1;

class HidrawHarness {
public:
    HidrawHarness() : backend_(MakeOptions()) {}
    HidBackend& Backend() { return backend_; }

    void Plug() {
        ++plugs_;
        tree_.AddNode(0, Instance(1), 0, BootKeyboard(false));
        tree_.AddNode(1, Instance(2), 1, CommandAndConsumer());
    }
    void Unplug() {
        for (int n : {0, 1}) {
            tree_.HangUp(n);
            tree_.RemoveNode(n);
        }
    }
    void Send(int interfaceIndex, const Bytes& wire) { tree_.Send(interfaceIndex, wire); }
    Bytes Taken(int interfaceIndex, int timeoutMs = 1000) {
        return tree_.Received(interfaceIndex, timeoutMs);
    }
    void StallWrites(int interfaceIndex, bool stall) { tree_.StallWrites(interfaceIndex, stall); }

private:
    HidrawBackend::Options MakeOptions() {
        HidrawBackend::Options o;
        o.sysfsRoot = tree_.sys();
        o.devRoot = tree_.dev();
        o.openNode = [this](const std::string& node, int flags) { return tree_.Open(node, flags); };
        return o;
    }
    // A new HID device name on every plug-in, as the kernel gives.
    std::string Instance(int which) const {
        char name[32];
        std::snprintf(name, sizeof name, "0003:0C45:5004.%04X", plugs_ * 2 + which);
        return name;
    }

    FakeHidrawTree tree_;
    HidrawBackend backend_;
    int plugs_ = 0;
};

// Keeps what the simulated device took, per interface.
class RecordingModel : public SimHidDeviceModel {
public:
    bool OnOutputReport(SimHidDevice&, SimHidTlc tlc, const std::vector<uint8_t>& r) override {
        std::lock_guard<std::mutex> lock(mu_);
        taken_.emplace_back(tlc.interfaceIndex, r);
        cv_.notify_all();
        return true;
    }
    Bytes Next(int interfaceIndex, int timeoutMs) {
        std::unique_lock<std::mutex> lock(mu_);
        Bytes out;
        cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            for (auto it = taken_.begin(); it != taken_.end(); ++it) {
                if (it->first == interfaceIndex) {
                    out = std::move(it->second);
                    taken_.erase(it);
                    return true;
                }
            }
            return false;
        });
        return out;
    }

private:
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::pair<int, Bytes>> taken_;
};

class SimBusHarness {
public:
    HidBackend& Backend() { return bus_; }

    void Plug() {
        SimHidDeviceSetup setup;
        setup.vendorId = 0x0C45;
        setup.productId = 0x5004;
        setup.version = 0x0108;
        setup.interfaces = {{0, BootKeyboard(false)}, {1, CommandAndConsumer()}};
        device_ = bus_.Plug(setup, model_);
    }
    void Unplug() { device_->Unplug(); }
    void Send(int interfaceIndex, Bytes wire) {
        if (!device_->Collection({interfaceIndex, 0})->usesReportIds) {
            wire.insert(wire.begin(), 0);
        }
        device_->SendInputOnInterface(interfaceIndex, std::move(wire));
    }
    Bytes Taken(int interfaceIndex, int timeoutMs = 1000) {
        return model_->Next(interfaceIndex, timeoutMs);
    }
    void StallWrites(int, bool stall) { device_->StallWrites(stall); }

private:
    SimHidBus bus_;
    std::shared_ptr<RecordingModel> model_ = std::make_shared<RecordingModel>();
    std::shared_ptr<SimHidDevice> device_;
};

// A command report or reply: id 4, byte 1 a mark.
Bytes Command(uint8_t mark) {
    Bytes r(64, 0);
    r[0] = 4;
    r[1] = mark;
    return r;
}

constexpr unsigned kReadWrite = kHidAccessRead | kHidAccessWrite;

// Runs a transfer on h on its own thread. Result() waits a while for it and gives Ok if it is
// still blocked then, so that the test fails instead of hanging; the destructor closes h first.
class Async {
public:
    Async(std::shared_ptr<HidHandle> h, std::function<HidIoResult()> transfer) : h_(std::move(h)) {
        future_ = std::async(std::launch::async, [this, transfer] {
            started_ = true;
            return transfer();
        });
        while (!started_) {
            std::this_thread::yield();
        }
    }
    bool Done(std::chrono::milliseconds wait = 2000ms) {
        return future_.wait_for(wait) == std::future_status::ready;
    }
    HidIoResult Result() { return Done() ? future_.get() : HidIoResult::Ok; }
    ~Async() {
        if (future_.valid() && !Done(0ms)) {
            h_->Close();
        }
    }

private:
    std::shared_ptr<HidHandle> h_;
    std::atomic<bool> started_{false};
    std::future<HidIoResult> future_;
};

template <typename Harness>
class HidContractTest : public ::testing::Test {
protected:
    HidContractTest() : installed_(&harness_.Backend()) { harness_.Plug(); }
    ~HidContractTest() override {
        for (auto& h : opened_) {
            h->Close();
        }
    }

    // The present paths: boot keyboard, command, consumer control.
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        EXPECT_TRUE(HidEnumeratePaths(&paths));
        return paths;
    }
    std::shared_ptr<HidHandle> Open(size_t which, unsigned access = kReadWrite) {
        std::vector<std::string> paths = Paths();
        if (which >= paths.size()) {
            ADD_FAILURE() << "no path " << which;
            return nullptr;
        }
        auto h = HidGetBackend().Open(paths[which], access);
        EXPECT_TRUE(h) << paths[which];
        if (h) {
            opened_.push_back(h);
        }
        return h;
    }

    // The next report on h within timeoutMs, or the result that ended the read.
    HidIoResult Read(HidHandle& h, Bytes* out, int timeoutMs = 0) {
        out->assign(64, 0xEE);
        size_t n = 99;
        HidIoResult r = h.Read(out->data(), out->size(), &n, timeoutMs);
        out->resize(r == HidIoResult::Ok ? n : 0);
        EXPECT_EQ(n, r == HidIoResult::Ok ? out->size() : 0u);
        return r;
    }
    HidIoResult Write(HidHandle& h, const Bytes& report, int timeoutMs = 1000) {
        size_t n = 99;
        HidIoResult r = h.Write(report.data(), report.size(), &n, timeoutMs);
        EXPECT_EQ(n, r == HidIoResult::Ok ? report.size() : 0u);
        return r;
    }

    Harness harness_;
    ScopedHidBackend installed_;
    std::vector<std::shared_ptr<HidHandle>> opened_;
};

constexpr size_t kBoot = 0, kCommand = 1, kConsumer = 2;

struct BackendNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, HidrawHarness> ? "Hidraw" : "SimBus";
    }
};
using Backends = ::testing::Types<HidrawHarness, SimBusHarness>;
TYPED_TEST_SUITE(HidContractTest, Backends, BackendNames);

TYPED_TEST(HidContractTest, EnumeratesEveryCollectionWithItsIdsAndCaps) {
    std::vector<std::string> paths = this->Paths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(this->Paths(), paths);  // a stable order
    struct Case {
        const char* marker;  // the ids part, "col" only where an interface has two collections
        uint16_t usagePage, usage, inputLength, outputLength;
    };
    const Case cases[] = {
        {"#vid_0c45&pid_5004&mi_00#", 0x01, 0x06, 9, 2},
        {"#vid_0c45&pid_5004&mi_01&col01#", 0xFF1C, 0x92, 64, 64},
        {"#vid_0c45&pid_5004&mi_01&col02#", 0x0C, 0x01, 5, 0},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_NE(paths[i].find(cases[i].marker), std::string::npos);
        EXPECT_EQ(HidPathVendorId(paths[i]), 0x0C45u);
        EXPECT_EQ(HidPathProductId(paths[i]), 0x5004u);
        auto h = HidGetBackend().Open(paths[i], kHidAccessQuery);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->Path(), paths[i]);
        HidAttributes a;
        ASSERT_TRUE(h->GetAttributes(&a));
        EXPECT_EQ(a.vendorId, 0x0C45);
        EXPECT_EQ(a.productId, 0x5004);
        EXPECT_EQ(a.version, 0x0108);
        auto pd = h->GetPreparsedData();
        ASSERT_TRUE(pd);
        EXPECT_EQ(pd->caps.usagePage, cases[i].usagePage);
        EXPECT_EQ(pd->caps.usage, cases[i].usage);
        EXPECT_EQ(pd->caps.inputReportByteLength, cases[i].inputLength);
        EXPECT_EQ(pd->caps.outputReportByteLength, cases[i].outputLength);
    }
    // The ids part compares without regard to case; a path of no present collection never opens.
    std::string upper = paths[kCommand];
    for (size_t i = upper.find('#'); i < upper.rfind('#'); ++i) {
        upper[i] = char(std::toupper(static_cast<unsigned char>(upper[i])));
    }
    EXPECT_TRUE(HidGetBackend().Open(upper, kHidAccessQuery)) << upper;
    std::string other = paths[kCommand];
    other.replace(other.find("col01"), 5, "col03");
    EXPECT_FALSE(HidGetBackend().Open(other, kHidAccessQuery)) << other;
    EXPECT_FALSE(HidGetBackend().Open(paths[kCommand] + "9", kHidAccessQuery));
}

TYPED_TEST(HidContractTest, OpenModesGiveTheTransfersTheyName) {
    struct Case {
        unsigned access;
        bool reads, writes;
    };
    const Case cases[] = {
        {kReadWrite, true, true},
        {kHidAccessRead, true, false},
        {kHidAccessWrite, false, true},
        {kHidAccessQuery, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.access);
        auto h = this->Open(kCommand, c.access);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->Access(), c.access);
        HidAttributes a;
        EXPECT_TRUE(h->GetAttributes(&a));
        EXPECT_TRUE(h->GetPreparsedData());
        this->harness_.Send(kCommandInterface, Command(7));
        Bytes got;
        EXPECT_EQ(this->Read(*h, &got, c.reads ? 1000 : 0),
                  c.reads ? HidIoResult::Ok : HidIoResult::Failed);
        EXPECT_EQ(this->Write(*h, Command(8)), c.writes ? HidIoResult::Ok : HidIoResult::Failed);
        if (c.writes) {
            EXPECT_EQ(this->harness_.Taken(kCommandInterface), Command(8));
        }
        h->Close();
    }
    EXPECT_EQ(this->harness_.Taken(kCommandInterface, 50), Bytes());
}

TYPED_TEST(HidContractTest, EachHandleSeesOnlyItsCollectionsReports) {
    auto cmd = this->Open(kCommand);
    auto cmd2 = this->Open(kCommand, kHidAccessRead);
    auto consumer = this->Open(kConsumer, kHidAccessRead);
    auto boot = this->Open(kBoot, kHidAccessRead);
    ASSERT_TRUE(cmd && cmd2 && consumer && boot);
    this->harness_.Send(kCommandInterface, {0x03, 0x02, 0x04, 0x00, 0x00});
    this->harness_.Send(kCommandInterface, Command(1));
    this->harness_.Send(kCommandInterface, {0x09, 0x01});  // an id no collection has
    this->harness_.Send(kCommandInterface, {0x03, 0x00, 0x00, 0x00, 0x00});
    Bytes got;
    // Every reading handle of a collection gets its own copy; no other handle sees it.
    for (HidHandle* h : {cmd.get(), cmd2.get()}) {
        ASSERT_EQ(this->Read(*h, &got, 1000), HidIoResult::Ok);
        EXPECT_EQ(got, Command(1));
        EXPECT_EQ(this->Read(*h, &got, 0), HidIoResult::TimedOut);
    }
    ASSERT_EQ(this->Read(*consumer, &got, 1000), HidIoResult::Ok);
    EXPECT_EQ(got, (Bytes{3, 2, 4, 0, 0}));
    ASSERT_EQ(this->Read(*consumer, &got, 1000), HidIoResult::Ok);
    EXPECT_EQ(got, (Bytes{3, 0, 0, 0, 0}));
    EXPECT_EQ(this->Read(*consumer, &got, 0), HidIoResult::TimedOut);
    EXPECT_EQ(this->Read(*boot, &got, 0), HidIoResult::TimedOut);

    // Writes carry the collection's own id and length; reads need room for a whole report.
    Bytes wrongId = Command(2);
    wrongId[0] = 3;
    EXPECT_EQ(this->Write(*cmd, wrongId), HidIoResult::Failed);
    Bytes shortReport = Command(2);
    shortReport.pop_back();
    EXPECT_EQ(this->Write(*cmd, shortReport), HidIoResult::Failed);
    this->harness_.Send(kCommandInterface, Command(3));
    uint8_t small[63];
    size_t n = 99;
    EXPECT_EQ(cmd->Read(small, sizeof small, &n, 1000), HidIoResult::Failed);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(this->harness_.Taken(kCommandInterface, 50), Bytes());
    ASSERT_EQ(this->Read(*cmd, &got, 1000), HidIoResult::Ok);  // still queued
    EXPECT_EQ(got, Command(3));
}

TYPED_TEST(HidContractTest, ReportsArePaddedToTheirLengthAndIdZeroStandsForNoIds) {
    auto boot = this->Open(kBoot);
    auto consumer = this->Open(kConsumer, kHidAccessRead);
    ASSERT_TRUE(boot && consumer);
    struct Case {
        const char* what;
        int interfaceIndex;
        Bytes wire;  // as the device sends it
        Bytes read;  // as a read returns it
    };
    const Case cases[] = {
        {"whole, no ids", kBootInterface, {2, 0, 4, 0, 0, 0, 0, 0}, {0, 2, 0, 4, 0, 0, 0, 0, 0}},
        {"short, no ids", kBootInterface, {1, 0, 5}, {0, 1, 0, 5, 0, 0, 0, 0, 0}},
        {"long, no ids",
         kBootInterface,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"short, with id", kCommandInterface, {3, 0xE9}, {3, 0xE9, 0, 0, 0}},
        {"long, with id", kCommandInterface, {3, 1, 2, 3, 4, 5, 6, 7}, {3, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->harness_.Send(c.interfaceIndex, c.wire);
        HidHandle& h = c.interfaceIndex == kBootInterface ? *boot : *consumer;
        uint8_t buf[64];
        std::fill(buf, buf + sizeof buf, 0xEE);
        size_t n = 0;
        ASSERT_EQ(h.Read(buf, sizeof buf, &n, 1000), HidIoResult::Ok);
        EXPECT_EQ(n, c.read.size());
        EXPECT_EQ(Bytes(buf, buf + n), c.read);
    }
    // Output without report ids: the 0 id byte goes with the report; no other id is taken.
    EXPECT_EQ(this->Write(*boot, {0x00, 0x02}), HidIoResult::Ok);
    EXPECT_EQ(this->harness_.Taken(kBootInterface), (Bytes{0x00, 0x02}));
    EXPECT_EQ(this->Write(*boot, {0x01, 0x02}), HidIoResult::Failed);
}

TYPED_TEST(HidContractTest, TimeOutsLeaveNothingPending) {
    auto cmd = this->Open(kCommand);
    ASSERT_TRUE(cmd);
    Bytes got;
    auto start = Clock::now();
    EXPECT_EQ(this->Read(*cmd, &got, 300), HidIoResult::TimedOut);
    auto took = Clock::now() - start;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 2000ms);
    // The report that comes after the time-out is there for the next read, time-out 0 included.
    this->harness_.Send(kCommandInterface, Command(9));
    ASSERT_EQ(this->Read(*cmd, &got, 0), HidIoResult::Ok);
    EXPECT_EQ(got, Command(9));
    EXPECT_EQ(this->Read(*cmd, &got, 0), HidIoResult::TimedOut);

    // A write that the device does not take in time never reaches it.
    this->harness_.StallWrites(kCommandInterface, true);
    start = Clock::now();
    EXPECT_EQ(this->Write(*cmd, Command(1), 100), HidIoResult::TimedOut);
    EXPECT_GE(Clock::now() - start, 100ms);
    this->harness_.StallWrites(kCommandInterface, false);
    EXPECT_EQ(this->Write(*cmd, Command(2)), HidIoResult::Ok);
    EXPECT_EQ(this->harness_.Taken(kCommandInterface), Command(2));
    EXPECT_EQ(this->harness_.Taken(kCommandInterface, 50), Bytes());
}

TYPED_TEST(HidContractTest, CancelEndsEveryTransferInFlightAndNoLaterOne) {
    auto cmd = this->Open(kCommand);
    ASSERT_TRUE(cmd);
    this->harness_.StallWrites(kCommandInterface, true);
    auto read = [&] {
        uint8_t buf[64];
        size_t n = 0;
        return cmd->Read(buf, sizeof buf, &n, kHidInfinite);
    };
    const Bytes report = Command(5);
    auto write = [&] {
        size_t n = 0;
        return cmd->Write(report.data(), report.size(), &n, kHidInfinite);
    };
    {
        Async reader1(cmd, read), reader2(cmd, read), writer(cmd, write);
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(reader1.Done(0ms));
        cmd->CancelIo();
        EXPECT_EQ(reader1.Result(), HidIoResult::Cancelled);
        EXPECT_EQ(reader2.Result(), HidIoResult::Cancelled);
        EXPECT_EQ(writer.Result(), HidIoResult::Cancelled);
    }
    this->harness_.StallWrites(kCommandInterface, false);
    EXPECT_EQ(this->harness_.Taken(kCommandInterface, 50), Bytes());

    // A cancel with nothing in flight, or one that has not finished ending the transfers it
    // cancelled, does not reach a transfer that starts after it.
    cmd->CancelIo();
    Bytes got;
    this->harness_.Send(kCommandInterface, Command(6));
    ASSERT_EQ(this->Read(*cmd, &got, 1000), HidIoResult::Ok);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        Async reader(cmd, read);
        std::this_thread::sleep_for(20ms);
        cmd->CancelIo();
        EXPECT_EQ(this->Read(*cmd, &got, 30), HidIoResult::TimedOut);
        EXPECT_EQ(reader.Result(), HidIoResult::Cancelled);
    }
    std::thread late([&] {
        std::this_thread::sleep_for(20ms);
        this->harness_.Send(kCommandInterface, Command(7));
    });
    EXPECT_EQ(this->Read(*cmd, &got, 1000), HidIoResult::Ok);
    late.join();
    EXPECT_EQ(got, Command(7));
    EXPECT_EQ(this->Write(*cmd, Command(8)), HidIoResult::Ok);
    EXPECT_EQ(this->harness_.Taken(kCommandInterface), Command(8));
}

TYPED_TEST(HidContractTest, CloseEndsTransfersInFlightAndFailsEveryLaterCall) {
    auto cmd = this->Open(kCommand);
    ASSERT_TRUE(cmd);
    this->harness_.StallWrites(kCommandInterface, true);
    const Bytes report = Command(5);
    {
        Async reader(cmd, [&] {
            uint8_t buf[64];
            size_t n = 0;
            return cmd->Read(buf, sizeof buf, &n, kHidInfinite);
        });
        Async writer(cmd, [&] {
            size_t n = 0;
            return cmd->Write(report.data(), report.size(), &n, kHidInfinite);
        });
        std::this_thread::sleep_for(50ms);
        cmd->Close();
        EXPECT_EQ(reader.Result(), HidIoResult::Cancelled);
        EXPECT_EQ(writer.Result(), HidIoResult::Cancelled);
    }
    this->harness_.StallWrites(kCommandInterface, false);
    this->harness_.Send(kCommandInterface, Command(1));
    Bytes got;
    EXPECT_EQ(this->Read(*cmd, &got, 0), HidIoResult::Failed);
    EXPECT_EQ(this->Write(*cmd, Command(2)), HidIoResult::Failed);
    HidAttributes a;
    EXPECT_FALSE(cmd->GetAttributes(&a));
    EXPECT_FALSE(cmd->GetPreparsedData());
    cmd->Close();  // again: nothing happens
    EXPECT_EQ(this->harness_.Taken(kCommandInterface, 50), Bytes());

    // A close that meets a read just starting on another thread never leaves it hanging.
    for (int i = 0; i < 200; ++i) {
        auto h = this->Open(kConsumer, kHidAccessRead);
        ASSERT_TRUE(h);
        Async reader(h, [&] {
            uint8_t buf[5];
            size_t n = 0;
            return h->Read(buf, sizeof buf, &n, kHidInfinite);
        });
        h->Close();
        EXPECT_NE(reader.Result(), HidIoResult::Ok);
    }
}

TYPED_TEST(HidContractTest, UnplugFailsTransfersAndReplugGivesNewPaths) {
    std::vector<std::string> old = this->Paths();
    auto cmd = this->Open(kCommand);
    auto consumer = this->Open(kConsumer, kHidAccessRead);
    ASSERT_TRUE(cmd && consumer);
    this->harness_.StallWrites(kCommandInterface, true);
    const Bytes report = Command(5);
    {
        Async reader(consumer, [&] {
            uint8_t buf[5];
            size_t n = 0;
            return consumer->Read(buf, sizeof buf, &n, kHidInfinite);
        });
        Async writer(cmd, [&] {
            size_t n = 0;
            return cmd->Write(report.data(), report.size(), &n, kHidInfinite);
        });
        std::this_thread::sleep_for(50ms);
        this->harness_.Unplug();
        EXPECT_EQ(reader.Result(), HidIoResult::Failed);
        EXPECT_EQ(writer.Result(), HidIoResult::Failed);
    }
    Bytes got;
    EXPECT_EQ(this->Read(*cmd, &got, 0), HidIoResult::Failed);
    EXPECT_EQ(this->Write(*cmd, Command(1)), HidIoResult::Failed);
    std::vector<std::string> gone;
    ASSERT_TRUE(HidEnumeratePaths(&gone));
    EXPECT_TRUE(gone.empty());
    for (const std::string& p : old) {
        EXPECT_FALSE(HidGetBackend().Open(p, kHidAccessQuery)) << p;
    }

    // Plugged in again: a new instance with new paths; the old ones and their handles stay dead.
    this->harness_.Plug();
    std::vector<std::string> fresh = this->Paths();
    ASSERT_EQ(fresh.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(fresh[i], old[i]);
        EXPECT_FALSE(HidGetBackend().Open(old[i], kHidAccessRead)) << old[i];
    }
    auto again = this->Open(kCommand);
    ASSERT_TRUE(again);
    EXPECT_EQ(this->Write(*again, Command(3)), HidIoResult::Ok);
    EXPECT_EQ(this->harness_.Taken(kCommandInterface), Command(3));
    EXPECT_EQ(this->Write(*cmd, Command(4)), HidIoResult::Failed);
    EXPECT_EQ(this->harness_.Taken(kCommandInterface, 50), Bytes());
}

TYPED_TEST(HidContractTest, FullQueueKeepsTheOldest63Reports) {
    auto cmd = this->Open(kCommand, kHidAccessRead);     // reads as reports come
    auto unread = this->Open(kCommand, kHidAccessRead);  // reads nothing until the end
    auto consumer = this->Open(kConsumer, kHidAccessRead);
    ASSERT_TRUE(cmd && unread && consumer);
    Bytes got;
    auto readMarks = [&](HidHandle& h) {
        std::vector<int> marks;
        while (this->Read(h, &got, 0) == HidIoResult::Ok) {
            marks.push_back(got[1]);
        }
        return marks;
    };
    auto range = [](int first, int last) {
        std::vector<int> v;
        for (int i = first; i <= last; ++i) {
            v.push_back(i);
        }
        return v;
    };
    for (int i = 1; i <= 40; ++i) {
        this->harness_.Send(kCommandInterface, Command(uint8_t(i)));
    }
    EXPECT_EQ(readMarks(*cmd), range(1, 40));
    for (int i = 41; i <= 70; ++i) {
        this->harness_.Send(kCommandInterface, Command(uint8_t(i)));
    }
    // Each handle has its own queue: one that keeps up loses nothing, a full one the newest.
    EXPECT_EQ(readMarks(*cmd), range(41, 70));
    EXPECT_EQ(readMarks(*unread), range(1, 63));
    // A read emptied it: it takes reports again.
    this->harness_.Send(kCommandInterface, Command(71));
    EXPECT_EQ(readMarks(*unread), range(71, 71));
    EXPECT_EQ(readMarks(*cmd), range(71, 71));

    // The queue holds the reports of every collection of the interface: a handle whose queue
    // other collections' reports filled loses its own. Reading skips the others' reports.
    EXPECT_EQ(readMarks(*consumer), std::vector<int>());  // it held command reports only
    for (int i = 0; i < 63; ++i) {
        this->harness_.Send(kCommandInterface, {0x03, uint8_t(i + 1), 0x00});
    }
    this->harness_.Send(kCommandInterface, Command(72));
    EXPECT_EQ(readMarks(*cmd), std::vector<int>());
    EXPECT_EQ(readMarks(*consumer), range(1, 63));
    this->harness_.Send(kCommandInterface, Command(73));
    EXPECT_EQ(readMarks(*cmd), range(73, 73));
}

}  // namespace
