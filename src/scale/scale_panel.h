#pragma once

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

    // The stable weight in the article's unit; nullopt after a refusal.
    std::optional<double> take(ArticleUnit unit);
    QDateTime takenAt() const { return takenAt_; }

    QLabel* lblWeight;
    QPushButton* btnTake;

signals:
    void takeAsked();

private:
    void showStatus();
    ScaleReader& reader_;
    QDateTime takenAt_;
};

}  // namespace scale
