#include "mouse/device/button_senders.h"

#include "mouse/device/feature_report.h"
#include "mouse/device/macro_slots.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/pauser.h"
#include "mouse/device/product_protocol.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>

namespace {

bool inRange(int value, int count) {
    return value >= 0 && value < count;
}

void sendSlot(int profile, int slot, const ButtonSlotBytes& bytes) {
    sendMouseFeatureReport(MouseFeatureReport::write(buttonSlotAddress(profile, slot), bytes));
    protocolPause(10);
}

int sendButtonSlot(const ProductProtocol& product, int profile, int record, int deviceButton) {
    const int slot = product.slotOfDeviceButton(deviceButton);
    if (!inRange(profile, kProfileCount) || !inRange(record, kButtonCount) ||
        !inRange(slot, kButtonSlotsPerProfile)) {
        qCDebug(murionLog, "SendButtonSlot: no slot for profile %d, record %d, device button %d\n",
                profile, record, deviceButton);
        return 0;
    }
    ButtonInfo& button = DeviceSettings.profiles[profile].BUTTON_INFO[record];
    std::uint8_t macroSlot = 0;
    if (button.Fun == kFunctionMacro || button.Fun == kFunctionGunFile) {
        macroSlot = assignMacroSlot(button.macroname);
        button.Res4 = macroSlot;
    }
    const bool eightLightSteps = product.lightClass == 4 || product.lighting6390;
    sendSlot(profile, slot, buttonSlotBytes(button, product.sensor, eightLightSteps, macroSlot));
    return 1;
}

}  // namespace

int SendButton(int profile, int slot, ButtonFunctionId function) {
    if (!inRange(profile, kProfileCount) || !inRange(slot, kButtonSlotsPerProfile)) {
        qCDebug(murionLog, "SendButton: no slot %d in profile %d\n", slot, profile);
        return 0;
    }
    sendSlot(profile, slot, functionBytes(function));
    return 1;
}

int SendButtonSlot(int profile, int record, int deviceButton) {
    return sendButtonSlot(protocolOfModel(), profile, record, deviceButton);
}

void SendAllButtons() {
    MacroSlotMap.clear();
    const ProductProtocol product = protocolOfModel();
    if (!product.sentButtons)
        return;
    const DeviceButtonList& list = *product.sentButtons;
    for (int p = 0; p < kProfileCount; ++p) {
        for (int r = 0; r < list.front; ++r)
            sendButtonSlot(product, p, r, r);
        if (list.extraSlot >= 0)
            SendButton(p, list.extraSlot, list.extraFunction);
        for (int i = 0; i < list.sideCount; ++i)
            sendButtonSlot(product, p, list.sideFirst + i, list.sideButton + i);
        if (list.wheelUp >= 0)
            sendButtonSlot(product, p, 40, list.wheelUp);
        if (list.wheelDown >= 0)
            sendButtonSlot(product, p, 41, list.wheelDown);
    }
}
