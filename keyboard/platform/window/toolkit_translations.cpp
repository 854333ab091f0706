#include "keyboard/platform/window/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QString>
#include <QTranslator>

namespace {

QPointer<QTranslator> g_installed;

}  // namespace

bool LoadToolkitTranslations(const std::string& localeName) {
    if (localeName.empty() || !QCoreApplication::instance())
        return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(localeName),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    if (g_installed) {
        QCoreApplication::removeTranslator(g_installed);
        delete g_installed;
    }
    QCoreApplication::installTranslator(translator);
    g_installed = translator;
    return true;
}
