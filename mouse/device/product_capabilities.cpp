#include "mouse/device/product_capabilities.h"

#include "mouse/device/products.h"
#include "mouse/device/settings_paths.h"

#include <cstdlib>

int sensorOfProduct(const QString& productName) {
    const ProductInfo* product = findProduct(productName);
    return product ? product->sensor : kDefaultSensor;
}

int lightClassOfProduct(const QString& productName) {
    const ProductInfo* product = findProduct(productName);
    return product ? product->lightClass : kDefaultLightClass;
}

int sensorOfModel() {
    return sensorOfProduct(currentProductName());
}

int lightClassOfModel() {
    return lightClassOfProduct(currentProductName());
}

bool isNearlyEqual(int a, int b) {
    return std::llabs(static_cast<long long>(a) - static_cast<long long>(b)) <= 9;
}
