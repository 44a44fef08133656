#pragma once

#include <QColor>
#include <QString>
#include <QVector>

// The work-area colours the operator can choose, stored as Windows colour
// values: RGB as 0x00BBGGRR, system colours as their negative codes.
struct WorkAreaColor {
    QString caption;
    int value;
};

const QVector<WorkAreaColor>& workAreaColors();
// The colour a stored value stands for; 0 (never chosen) is "clMoneyGreen".
QColor colorFromValue(int value);
