#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;
class QTimer;
class Report;

// The designer: the template's source on the left, the prepared report on the
// right, refreshed a moment after each change. Edits the report in place.
class TreportDesigner : public QDialog {
    Q_OBJECT
public:
    TreportDesigner(Report& report, QWidget* parent = nullptr);
    ~TreportDesigner() override;

    QPlainTextEdit* editor;
    QPrintPreviewWidget* preview;

    void refresh();  // takes the source into the report and prepares it

private:
    Report& report_;
    QPrinter* printer_;
    QTimer* timer_;
};
