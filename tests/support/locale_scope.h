#pragma once

#include <QLocale>

// The program's locale for one test: Bulgarian or C, as a seat's system gives it.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(QLocale::system()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

    static QLocale bulgarian() { return QLocale(QLocale::Bulgarian, QLocale::Bulgaria); }
};
