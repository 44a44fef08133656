#include "shell/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void installBulgarianTranslations() {
    static bool installed = false;
    if (installed) return;
    auto* qtbase = new QTranslator(QCoreApplication::instance());
    if (qtbase->load(QStringLiteral("qtbase_bg"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installed = QCoreApplication::installTranslator(qtbase);
    if (!installed) delete qtbase;
}
