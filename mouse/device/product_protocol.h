#pragma once

// What the senders need to know of a product, from the product table (products.h), with the
// fallbacks of a name that the table does not list.

#include "mouse/device/products.h"

#include <QString>

#include <span>

struct ProductProtocol {
    QString name;
    int sensor = 0;
    int lightClass = 0;
    const DeviceButtonList* sentButtons = nullptr;  // nullptr: no button is sent
    std::span<const SlotRange> slotRemap;
    int macroSlots = 20;         // device macro slots 0..macroSlots-1
    bool liftOff = false;        // has the lift-off distance setting
    bool threeProfiles = false;  // three on-board profiles and four DPI stages
    bool lighting6390 = false;   // the "6390" lighting layout

    // The slot of a device button: its own number unless the remap moves it.
    int slotOfDeviceButton(int deviceButton) const;
};

// The protocol of the product name (exact, case-sensitive); an unlisted name has sensor 3325,
// light class 0, no buttons, 20 macro slots and no traits.
ProductProtocol protocolOfProduct(const QString& productName);

// The protocol of `currentProductName`, read once. GUI thread.
ProductProtocol protocolOfModel();
