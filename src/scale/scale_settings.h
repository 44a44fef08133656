#pragma once

#include <QString>

namespace scale {

enum class Protocol { Toledo, Sma, TextLine };

// This seat's scale, section "scale" of the settings file. An empty port
// means the seat has no scale and every weight is typed.
struct ScaleSettings {
    QString port;  // "/dev/ttyUSB0", "ttyS0", a by-id link…
    int baudRate = 9600;
    int dataBits = 8;
    QString parity = "none";  // none, even, odd
    int stopBits = 1;
    Protocol protocol = Protocol::Toledo;
    bool checksum = false;     // the Toledo frame ends with a checksum byte
    QString pattern;           // the text line's pattern; empty: the A&D line
    QString unit = "kg";       // of a text line that names none
    bool manualEntry = false;  // weights may still be typed with the scale on

    bool configured() const { return !port.trimmed().isEmpty(); }
};

// The line most indicators send as text (A&D standard format and its many
// copies): "ST,GS,+0001234.5kg". Named groups give the weight and the flags.
extern const char* const kDefaultLinePattern;

ScaleSettings readScaleSettings(const QString& settingsFile);
void writeScaleSettings(const QString& settingsFile, const ScaleSettings& s);

QString protocolKey(Protocol p);  // the value in the settings file
Protocol protocolFromKey(const QString& key);

}  // namespace scale
