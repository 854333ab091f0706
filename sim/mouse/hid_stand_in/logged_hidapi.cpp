// hidapi's functions as the program calls them, each passed to the simulator's own and logged.

#include "sim/mouse/hid_stand_in/call_log.h"

#include <hidapi/hidapi.h>
#include <map>
#include <mutex>
#include <string>

extern "C" {
int simhid_init(void);
int simhid_exit(void);
hid_device_info* simhid_enumerate(unsigned short vendor_id, unsigned short product_id);
void simhid_free_enumeration(hid_device_info* devs);
hid_device* simhid_open(unsigned short vendor_id, unsigned short product_id,
                        const wchar_t* serial_number);
hid_device* simhid_open_path(const char* path);
void simhid_close(hid_device* dev);
int simhid_write(hid_device* dev, const unsigned char* data, size_t length);
int simhid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds);
int simhid_read(hid_device* dev, unsigned char* data, size_t length);
int simhid_set_nonblocking(hid_device* dev, int nonblock);
int simhid_send_feature_report(hid_device* dev, const unsigned char* data, size_t length);
int simhid_get_feature_report(hid_device* dev, unsigned char* data, size_t length);
int simhid_get_input_report(hid_device* dev, unsigned char* data, size_t length);
int simhid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen);
int simhid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen);
int simhid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen);
hid_device_info* simhid_get_device_info(hid_device* dev);
int simhid_get_indexed_string(hid_device* dev, int string_index, wchar_t* string, size_t maxlen);
const wchar_t* simhid_error(hid_device* dev);
const hid_api_version* simhid_version(void);
const char* simhid_version_str(void);
}

namespace {

using standin::handleId;
using standin::hex;

// Reads in progress on each handle, so that a close can tell whether one is pending.
std::mutex readsMutex;
std::map<hid_device*, int> readsInProgress;

class ReadInProgress {
public:
    explicit ReadInProgress(hid_device* dev) : dev_(dev) {
        std::lock_guard lock(readsMutex);
        ++readsInProgress[dev_];
    }
    ~ReadInProgress() {
        std::lock_guard lock(readsMutex);
        if (--readsInProgress[dev_] == 0)
            readsInProgress.erase(dev_);
    }
    ReadInProgress(const ReadInProgress&) = delete;
    ReadInProgress& operator=(const ReadInProgress&) = delete;

private:
    hid_device* dev_;
};

int readsPending(hid_device* dev) {
    std::lock_guard lock(readsMutex);
    const auto found = readsInProgress.find(dev);
    return found == readsInProgress.end() ? 0 : found->second;
}

void logCall(const char* function, hid_device* dev, const std::string& bytes, long result) {
    standin::logLine(std::string(function) + " handle=" + std::to_string(handleId(dev)) +
                     " bytes=" + bytes + " result=" + std::to_string(result));
    standin::logNewViolations();
}

}  // namespace

extern "C" {

int HID_API_EXPORT hid_init(void) {
    const int r = simhid_init();
    logCall("hid_init", nullptr, "-", r);
    return r;
}

int HID_API_EXPORT hid_exit(void) {
    const int r = simhid_exit();
    logCall("hid_exit", nullptr, "-", r);
    return r;
}

hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                           unsigned short product_id) {
    hid_device_info* list = simhid_enumerate(vendor_id, product_id);
    long records = 0;
    std::string paths;
    for (const hid_device_info* d = list; d; d = d->next, ++records)
        paths += (paths.empty() ? "" : ",") + std::string(d->path ? d->path : "");
    logCall("hid_enumerate", nullptr, paths.empty() ? "-" : paths, records);
    return list;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(hid_device_info* devs) {
    simhid_free_enumeration(devs);
    logCall("hid_free_enumeration", nullptr, "-", 0);
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id,
                                                 unsigned short product_id,
                                                 const wchar_t* serial_number) {
    hid_device* dev = simhid_open(vendor_id, product_id, serial_number);
    standin::registerHandle(dev);
    logCall("hid_open", dev, "-", dev ? 0 : -1);
    return dev;
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path) {
    hid_device* dev = simhid_open_path(path);
    standin::registerHandle(dev);
    logCall("hid_open_path", dev, path ? path : "-", dev ? 0 : -1);
    return dev;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev) {
    const int id = handleId(dev);
    standin::logLine("hid_close_begin handle=" + std::to_string(id) +
                     " reads_pending=" + std::to_string(readsPending(dev)));
    simhid_close(dev);
    standin::logLine("hid_close handle=" + std::to_string(id) + " bytes=- result=0");
    standin::logNewViolations();
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data,
                                          size_t length) {
    const int r = simhid_write(dev, data, length);
    logCall("hid_write", dev, hex(data, length), r);
    return r;
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data,
                                                 size_t length, int milliseconds) {
    int r = 0;
    {
        const ReadInProgress reading(dev);
        r = simhid_read_timeout(dev, data, length, milliseconds);
    }
    // Time-outs are the readers' idle passes: only reports are logged.
    if (r != 0)
        logCall("hid_read_timeout", dev, r > 0 ? hex(data, size_t(r)) : "-", r);
    return r;
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length) {
    int r = 0;
    {
        const ReadInProgress reading(dev);
        r = simhid_read(dev, data, length);
    }
    logCall("hid_read", dev, r > 0 ? hex(data, size_t(r)) : "-", r);
    return r;
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock) {
    const int r = simhid_set_nonblocking(dev, nonblock);
    logCall("hid_set_nonblocking", dev, std::to_string(nonblock), r);
    return r;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device* dev, const unsigned char* data,
                                                        size_t length) {
    const int r = simhid_send_feature_report(dev, data, length);
    logCall("hid_send_feature_report", dev, hex(data, length), r);
    return r;
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char* data,
                                                       size_t length) {
    const int r = simhid_get_feature_report(dev, data, length);
    logCall("hid_get_feature_report", dev, r > 0 ? hex(data, size_t(r)) : "-", r);
    return r;
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report(hid_device* dev, unsigned char* data,
                                                     size_t length) {
    const int r = simhid_get_input_report(dev, data, length);
    logCall("hid_get_input_report", dev, "-", r);
    return r;
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string,
                                                    size_t maxlen) {
    const int r = simhid_get_manufacturer_string(dev, string, maxlen);
    logCall("hid_get_manufacturer_string", dev, "-", r);
    return r;
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    const int r = simhid_get_product_string(dev, string, maxlen);
    logCall("hid_get_product_string", dev, "-", r);
    return r;
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string,
                                                     size_t maxlen) {
    const int r = simhid_get_serial_number_string(dev, string, maxlen);
    logCall("hid_get_serial_number_string", dev, "-", r);
    return r;
}

hid_device_info HID_API_EXPORT* HID_API_CALL hid_get_device_info(hid_device* dev) {
    hid_device_info* info = simhid_get_device_info(dev);
    logCall("hid_get_device_info", dev, "-", info ? 0 : -1);
    return info;
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device* dev, int string_index, wchar_t* string,
                                               size_t maxlen) {
    const int r = simhid_get_indexed_string(dev, string_index, string, maxlen);
    logCall("hid_get_indexed_string", dev, "-", r);
    return r;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev) {
    return simhid_error(dev);
}

HID_API_EXPORT const hid_api_version* HID_API_CALL hid_version(void) {
    return simhid_version();
}

HID_API_EXPORT const char* HID_API_CALL hid_version_str(void) {
    return simhid_version_str();
}

}  // extern "C"
