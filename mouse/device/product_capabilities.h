#pragma once

// Per-product capabilities, from the product table (products.h): the sensor and the light class
// of a product name. Names are compared exactly and case-sensitively; any other name has sensor
// 3325 and light class 0.

#include <QString>

constexpr int kDefaultSensor = 3325;
constexpr int kDefaultLightClass = 0;

// The sensor number and light class of a product name (the table's, or the defaults).
int sensorOfProduct(const QString& productName);
int lightClassOfProduct(const QString& productName);

// The sensor number / light class of `currentProductName` (read from the root Config.ini).
// GUI thread.
int sensorOfModel();
int lightClassOfModel();

// True when a and b differ by at most 9.
bool isNearlyEqual(int a, int b);
