#include "simulated_seat.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/app_globals.h"
#include "scale/scale_panel.h"
#include "scale/scale_settings.h"
#include "scale/seat_scale.h"

SimulatedSeatScale::SimulatedSeatScale() : savedSettings_(globals().settingsFileName) {
    globals().settingsFileName = dir_.filePath("zelvant.ini");
    setManualEntry(false);
}

SimulatedSeatScale::~SimulatedSeatScale() {
    scale::forgetSeatScale();
    globals().settingsFileName = savedSettings_;
}

void SimulatedSeatScale::setManualEntry(bool manualEntry) {
    scale::ScaleSettings s;
    s.port = indicator.port();
    s.manualEntry = manualEntry;
    scale::writeScaleSettings(globals().settingsFileName, s);
    scale::forgetSeatScale();
}

bool SimulatedSeatScale::showsWeight(const scale::ScalePanel* panel, const QString& shown) {
    EXPECT_NE(panel, nullptr);
    if (!panel) return false;
    const bool seen =
        QTest::qWaitFor([&] { return panel->lblWeight->text().startsWith(shown); }, 10000);
    EXPECT_TRUE(seen) << panel->lblWeight->text().toStdString();
    return seen;
}
