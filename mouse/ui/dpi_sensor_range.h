#pragma once

// What the DPI page shows for a sensor and a product: the DPI at the two ends of the bars, the
// bars' range in sensor steps, whether the "Link XY" boxes show, and the page's per-product
// rules. Pure lookups, callable from any thread.

#include <QString>

#include <optional>

struct DpiSensorRange {
    int sensor;
    int lowestDpi;   // the DPI at lowestStep
    int highestDpi;  // the DPI at highestStep
    int lowestStep;
    int highestStep;
    bool linkShown;
};

// The row of the sensor for that product (sensor 3327 has a shorter range on most of its
// products); nullopt for a sensor number without a row.
std::optional<DpiSensorRange> dpiSensorRange(int sensor, const QString& productName);

// The products whose stages have enable boxes, and narrower bars to leave room for them.
bool dpiPageHasEnableBoxes(const QString& productName);
// The products that show four stages; the fifth stays in the record.
bool dpiPageHidesFifthStage(const QString& productName);
// The width of the bars at scale 1.0: 301 beside enable boxes, else 331.
int dpiBarBaseWidth(const QString& productName);
