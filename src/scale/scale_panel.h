#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "scale/weight_take.h"

class QLabel;
class QPushButton;

namespace scale {

// The live weight under a weight box and the key that takes it (F9 or
// the button): a refusal is told to the operator.
class ScalePanel : public QWidget {
    Q_OBJECT
public:
    ScalePanel(ScaleReader& reader, QWidget* parent);
    // The panel of this seat's scale; null on a seat without one.
    static ScalePanel* forSeat(QWidget* parent);

    // The stable weight in the article's unit; nullopt after a refusal.
    std::optional<double> take(ArticleUnit unit);
    std::optional<double> takeWholeKilograms(int most);
    QDateTime takenAt() const { return takenAt_; }
    bool manualEntry() const { return manualEntry_; }  // weights may still be typed

    QLabel* lblWeight;
    QPushButton* btnTake;

signals:
    void takeAsked();

private:
    void showStatus();
    ScaleStatus status() const;
    std::optional<double> accepted(const Taken& t);
    QPointer<ScaleReader> reader_;  // the settings saved meanwhile let it go
    QDateTime takenAt_;
    bool manualEntry_;
};

}  // namespace scale
