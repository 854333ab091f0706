#include "mouse/device/send_everything.h"

#include "mouse/device/button_senders.h"
#include "mouse/device/lighting_senders.h"
#include "mouse/device/macro_senders.h"
#include "mouse/device/pointer_speed.h"
#include "mouse/device/senders.h"

void ApplyProfilesToDevice(const MouseSettings& settings) {
    DeviceSettings = settings;
    SendBatchMark(kBatchBegin);
    SendKeyMapMode();
    SendProfileMask();
    SendLedState();
    SendPollRate(false);
    SendScrollSpeed();
    SendCurrentDpiStages(true);
    ApplyPointerSpeed();
    for (int profile = 0; profile < kProfileCount; ++profile)
        SendDpi(profile, false);
    SendLiftOffDistance(DeviceSettings.LiftHigh);
    SendCurrentProfileIndex(false);
    SendAllButtons();
    SendButtonRefesh();
    SendMacros();
    SendBatchMark(kBatchEnd);
}
