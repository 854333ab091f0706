#include "mouse/device/product_protocol.h"

#include "mouse/device/product_capabilities.h"
#include "mouse/device/settings_paths.h"

int ProductProtocol::slotOfDeviceButton(int deviceButton) const {
    for (const SlotRange& range : slotRemap) {
        if (deviceButton >= range.firstButton && deviceButton <= range.lastButton)
            return range.firstSlot + (deviceButton - range.firstButton);
    }
    return deviceButton;
}

ProductProtocol protocolOfProduct(const QString& productName) {
    ProductProtocol protocol;
    protocol.name = productName;
    protocol.sensor = kDefaultSensor;
    protocol.lightClass = kDefaultLightClass;
    if (const ProductInfo* product = findProduct(productName)) {
        protocol.sensor = product->sensor;
        protocol.lightClass = product->lightClass;
        protocol.sentButtons = product->sentButtons;
        protocol.slotRemap = product->slotRemap;
        protocol.macroSlots = product->macroSlots;
        protocol.liftOff = (product->traits & kLiftOffSetting) != 0;
        protocol.threeProfiles = (product->traits & kThreeProfiles) != 0;
        protocol.lighting6390 = (product->traits & k6390Lighting) != 0;
    }
    return protocol;
}

ProductProtocol protocolOfModel() {
    return protocolOfProduct(currentProductName());
}
