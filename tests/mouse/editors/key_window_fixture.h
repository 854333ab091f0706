// Shared set-up of the key-window tests: the page fixture (program folder, fonts, the simulated
// mouse's settings root), keys injected as exact hook records, and helpers for the windows'
// texts and places.
#pragma once

#include "mouse/device/products.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/page_fixture.h"
#include "tests/support/mouse/injected_keys.h"

#include <QCoreApplication>
#include <QRect>
#include <QTranslator>
#include <QWidget>

class KeyWindowTest : public PageTest {
protected:
    void TearDown() override {
        if (translator_) {
            QCoreApplication::removeTranslator(translator_.get());
            translator_.reset();
        }
        PageTest::TearDown();
        EXPECT_EQ(installedKeyboardHookCount(), 0) << "a window left its hook installed";
    }

    // Installs the built program's translation of a language ("sc", "tc").
    bool installLanguage(const char* name) {
        translator_ = std::make_unique<QTranslator>();
        if (!translator_->load(QStringLiteral(MURION_DIR "/lang/%1.qm").arg(QLatin1String(name))))
            return false;
        return QCoreApplication::installTranslator(translator_.get());
    }

    // The first product of the table with that sensor, made current.
    static QString useProductWithSensor(int sensor) {
        for (const ProductInfo& product : kProducts) {
            if (product.sensor == sensor) {
                const QString name =
                    QString::fromUtf8(product.name.data(), int(product.name.size()));
                saveCurrentProductName(name);
                return name;
            }
        }
        ADD_FAILURE() << "no product with sensor " << sensor;
        return QString();
    }

    static QString caption(const VelPushButton* button) { return button->m_strCaption; }
    static QString text(const VelLabel* label) { return label->m_strText; }

private:
    std::unique_ptr<QTranslator> translator_;
};
