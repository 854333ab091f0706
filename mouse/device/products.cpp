#include "mouse/device/products.h"

#include <QByteArray>
#include <QString>

const ProductInfo* findProduct(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    const std::string_view wanted(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    for (const ProductInfo& product : kProducts) {
        if (product.name == wanted)
            return &product;
    }
    return nullptr;
}

bool productHasTrait(const QString& name, ProductTrait trait) {
    const ProductInfo* product = findProduct(name);
    return product != nullptr && (product->traits & trait) != 0;
}
