#include "tests/support/process_times.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace zarvex::test {

long long ProcessorTicks(int64_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 > text.size())
        return -1;
    // Fields after the command name in parentheses; utime and stime are fields 14 and 15.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = -1, stime = -1;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14)
            utime = std::atoll(field.c_str());
        if (n == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

double CoreShare(int64_t pid, int seconds) {
    const long long before = ProcessorTicks(pid);
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long long after = ProcessorTicks(pid);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    if (before < 0 || after < 0 || wall <= 0)
        return -1;
    return 100.0 * static_cast<double>(after - before) / sysconf(_SC_CLK_TCK) / wall;
}

const char* GoalVerdict(double share, double goal) {
    return share < goal ? "goal met" : "goal NOT met";
}

}  // namespace zarvex::test
