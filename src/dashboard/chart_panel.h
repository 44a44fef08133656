#pragma once

#include <QFrame>
#include <QImage>

class QChart;
class QChartView;
class QLabel;
class QToolButton;

// One chart of the dashboard with its note below; it can be copied to the
// clipboard as a picture and saved as PNG or PDF.
class ChartPanel : public QFrame {
    Q_OBJECT
public:
    ChartPanel(const QString& title, const QString& fileName, QWidget* parent = nullptr);

    // Takes the chart; an empty one says so in place of the note.
    void setChart(QChart* chart, bool empty, const QString& note = QString());
    void setTitle(const QString& title);
    // What an empty chart says; by default that the period has nothing.
    void setEmptyNote(const QString& text) { emptyNote_ = text; }
    const QString& title() const { return title_; }
    QString note() const;

    // The chart with its title and note as a picture of its size on screen.
    QImage picture() const;
    void copyToClipboard() const;
    // By the name's suffix: ".pdf" a page of the chart's shape, else a PNG picture.
    bool saveTo(const QString& path) const;
    // Asks for the file; a failure is told in Bulgarian.
    void saveAs();

    QChartView* view;
    QLabel* lblNote;
    QToolButton *btnCopy, *btnSave;

private:
    QString title_, fileName_;
    QString emptyNote_ = QStringLiteral("Няма данни за избрания период.");
};
