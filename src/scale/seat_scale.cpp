/*
 * Holds the one reader that the whole program shares for this seat. It is created on first use,
 * and after forgetSeatScale the next use creates it afresh. Callers should ask seatScale each time
 * or hold a QPointer, since the reader can be deleted in between.
 */
#include "scale/seat_scale.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/app_globals.h"
#include "core/prompter.h"
#include "scale/scale_reader.h"
#include "scale/weight_take.h"

namespace scale {

namespace {

struct Seat {
    QPointer<ScaleReader> reader;
    // True with a null reader means the seat has no scale, so the file is not read at each call.
    bool read = false;
};

Seat& seat() {
    static Seat s;
    return s;
}

}  // namespace

ScaleReader* seatScale() {
    Seat& s = seat();
    if (!s.read) {
        s.read = true;
        const ScaleSettings settings = readScaleSettings(globals().settingsFileName);
        if (settings.configured()) {
            // Owned by the application, so the port closes before the program ends.
            s.reader = new ScaleReader(settings, QCoreApplication::instance());
            s.reader->start();
        }
    }
    return s.reader;
}

std::optional<double> seatStableKg() {
    const ScaleReader* reader = seatScale();
    if (!reader) {
        prompter().message("На това работно място няма везна („Настройки“ → „Везна“).");
        return std::nullopt;
    }
    const Taken t = takeWeight(reader->status(), ArticleUnit::Kg);
    if (!t.quantity) prompter().message(t.refusal);
    return t.quantity;
}

void forgetSeatScale() {
    Seat& s = seat();
    // Deleted at once, not later, because the options page opens the same port right after. A null
    // reader is harmless here.
    delete s.reader;
    s.read = false;
}

}  // namespace scale
