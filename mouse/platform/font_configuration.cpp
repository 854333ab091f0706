#include "mouse/platform/font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

std::jthread startFontConfigurationLoad() {
    try {
        return std::jthread([] { FcInit(); });
    } catch (const std::system_error&) {
        return {};
    }
}
