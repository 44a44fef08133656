#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace scale {

enum class Unit { Kg, Lb, Tonne, Gram };

// One weight as the indicator sent it.
struct Reading {
    double weight = 0;  // signed, in `unit`
    Unit unit = Unit::Kg;
    int decimals = 0;  // as the indicator shows it
    bool stable = true;
    bool net = false;
    bool overload = false;  // over capacity or out of range
};

// One frame cut from the line: what it held, or why it was not read.
struct Frame {
    QByteArray raw;
    std::optional<Reading> reading;
    QString error;  // Bulgarian; empty when read
};

double toKg(double weight, Unit unit);
QString unitText(Unit unit);                            // "кг", "т", "lb", "г"
std::optional<Unit> unitFromText(const QString& text);  // kg, lb, t, g (any case)

// The bytes of a frame for a person: control characters by name.
QString printable(const QByteArray& raw);

}  // namespace scale
