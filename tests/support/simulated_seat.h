#pragma once

#include <QString>
#include <QTemporaryDir>

#include "sim_indicator.h"

namespace scale {
class ScalePanel;
}

// This seat's scale on the simulated indicator, in a settings file of its
// own for as long as it lives.
class SimulatedSeatScale {
public:
    SimulatedSeatScale();
    ~SimulatedSeatScale();
    void setManualEntry(bool manualEntry);
    // Waits until the panel shows a text that starts with `shown`.
    static bool showsWeight(const scale::ScalePanel* panel, const QString& shown);

    SimIndicator indicator;

private:
    QTemporaryDir dir_;
    QString savedSettings_;
};
