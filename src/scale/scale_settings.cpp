/*
 * Keeps the seat's scale settings in the "scale" group of an INI file and defines the default
 * pattern for text lines. Reading and writing use the same key names and the same protocol words,
 * so the two functions must change together. The values are not checked against what the port
 * supports.
 */
#include "scale/scale_settings.h"

#include <QSettings>

namespace scale {

// The A&D AD-4404 manual (9.2.6 "A&D Data Format") and the OP-05 manual
// ("A & D standard format"): header ST/US/OL, then GS/NT/TR, the signed
// weight with its decimal point, the unit, CR LF. Out of range sends blanks.
const char* const kDefaultLinePattern =
    R"(^(?:ST|QT|(?<motion>US)|(?<overload>OL|UL|LO)),(?:(?:GS|(?<net>NT)|TR),)?)"
    R"((?<weight>[-+ 0-9.]*?)\s*(?<unit>kg|lb|t|g)?\s*$)";

// These words are stored in files: if one changes, protocolFromKey takes the old word for Toledo.
QString protocolKey(Protocol p) {
    switch (p) {
        case Protocol::Toledo:
            return "toledo";
        case Protocol::Sma:
            return "sma";
        case Protocol::TextLine:
            return "text";
    }
    return {};
}

// A missing key arrives as an empty string and, like an unknown word, gives Toledo.
Protocol protocolFromKey(const QString& key) {
    const QString k = key.trimmed().toLower();
    if (k == "sma") return Protocol::Sma;
    if (k == "text") return Protocol::TextLine;
    return Protocol::Toledo;
}

ScaleSettings readScaleSettings(const QString& settingsFile) {
    QSettings ini(settingsFile, QSettings::IniFormat);
    ini.beginGroup("scale");
    // The member defaults of a fresh ScaleSettings serve as the fallbacks below. They cover a
    // missing key only: text that is not a number reads as 0.
    ScaleSettings s;
    s.port = ini.value("port").toString().trimmed();
    s.baudRate = ini.value("baud", s.baudRate).toInt();
    s.dataBits = ini.value("databits", s.dataBits).toInt();
    // Lower case, because parityOf and the options page compare with "none", "even" and "odd"
    // exactly.
    s.parity = ini.value("parity", s.parity).toString().trimmed().toLower();
    s.stopBits = ini.value("stopbits", s.stopBits).toInt();
    s.protocol = protocolFromKey(ini.value("protocol").toString());
    // Stored as 1 or 0. Any other value, "true" included, reads as off.
    s.checksum = ini.value("checksum", 0).toInt() == 1;
    // Stays empty when not set; makeParser puts the default pattern in its place, so the file need
    // not hold a copy.
    s.pattern = ini.value("pattern").toString();
    s.unit = ini.value("unit", s.unit).toString().trimmed();
    s.manualEntry = ini.value("manual", 0).toInt() == 1;
    return s;
}

void writeScaleSettings(const QString& settingsFile, const ScaleSettings& s) {
    QSettings ini(settingsFile, QSettings::IniFormat);
    // Only keys in this group are set; the rest of the settings file keeps its values.
    ini.beginGroup("scale");
    ini.setValue("port", s.port.trimmed());
    ini.setValue("baud", s.baudRate);
    ini.setValue("databits", s.dataBits);
    ini.setValue("parity", s.parity);
    ini.setValue("stopbits", s.stopBits);
    ini.setValue("protocol", protocolKey(s.protocol));
    ini.setValue("checksum", s.checksum ? 1 : 0);
    ini.setValue("pattern", s.pattern);
    ini.setValue("unit", s.unit);
    ini.setValue("manual", s.manualEntry ? 1 : 0);
}

}  // namespace scale
