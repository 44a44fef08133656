/*
 * Shows the reader's status as coloured text and turns F9 or the button into one signal,
 * takeAsked. The panel does not take a weight on its own: whoever handles the signal calls take or
 * takeWholeKilograms, and both pass through accepted, which warns on a refusal or notes the time
 * of the weight.
 */
#include "scale/scale_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "core/prompter.h"
#include "scale/seat_scale.h"

namespace scale {

// manualEntry is copied here, so it can still be answered after the reader is gone.
ScalePanel::ScalePanel(ScaleReader& reader, QWidget* parent)
    : QWidget(parent), reader_(&reader), manualEntry_(reader.settings().manualEntry) {
    lblWeight = new QLabel(this);
    QFont bold = lblWeight->font();
    bold.setBold(true);
    lblWeight->setFont(bold);
    btnTake = new QPushButton("Вземи от везната (F9)", this);
    btnTake->setAutoDefault(false);
    btnTake->setFocusPolicy(Qt::NoFocus);  // the operator stays in the box being typed
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(lblWeight, 1);
    row->addWidget(btnTake);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    f9->setContext(Qt::WindowShortcut);
    connect(f9, &QShortcut::activated, this, &ScalePanel::takeAsked);
    connect(btnTake, &QPushButton::clicked, this, &ScalePanel::takeAsked);
    connect(reader_, &ScaleReader::statusChanged, this, &ScalePanel::showStatus);
    showStatus();
}

ScalePanel* ScalePanel::forSeat(QWidget* parent) {
    ScaleReader* reader = seatScale();
    return reader ? new ScalePanel(*reader, parent) : nullptr;
}

// forgetSeatScale deletes the reader while a panel may still be open; the QPointer is then null,
// and a status that is not live stands in for it.
ScaleStatus ScalePanel::status() const {
    if (reader_) return reader_->status();
    return {false, {}, "Настройките на везната са променени", {}};
}

void ScalePanel::showStatus() {
    const ScaleStatus s = status();
    lblWeight->setText(liveText(s));
    const bool takeable = s.live && s.reading.stable && !s.reading.overload;
    lblWeight->setStyleSheet(takeable ? "color: #1b5e20;" : "color: #b71c1c;");
}

std::optional<double> ScalePanel::take(ArticleUnit unit) {
    return accepted(takeWeight(status(), unit));
}

std::optional<double> ScalePanel::takeWholeKilograms(int most) {
    // The scale:: is needed: inside the class the bare name finds this method and hides the free
    // function.
    return accepted(scale::takeWholeKilograms(status(), most));
}

std::optional<double> ScalePanel::accepted(const Taken& t) {
    if (!t.quantity) {
        prompter().warning(t.refusal);
        return std::nullopt;
    }
    // The time the weight arrived from the scale, not the time of the key press. A refusal leaves
    // the earlier time in place.
    takenAt_ = status().at;
    return t.quantity;
}

}  // namespace scale
