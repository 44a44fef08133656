#pragma once

#include <QString>

class Tdm;

// The rows of CONFIG, one value per section and key. Errors raise; Tdm's
// cfgLoad…/cfgSave… turn them into their documented defaults.
class ConfigTable {
public:
    explicit ConfigTable(Tdm& dm) : dm_(dm) {}

    QString read(const QString& section, const QString& key, const QString& def);
    void store(const QString& section, const QString& key, const QString& value);
    // A stored integer: blank or not a number reads 0.
    static int toInt(const QString& text);

private:
    Tdm& dm_;
};
