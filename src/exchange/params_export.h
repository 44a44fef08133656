#pragma once

#include <QDialog>

class DateBox;
class QComboBox;
class QPushButton;
class Tdm;

// "Export ver 003": one site's documents of a period to an exchange file.
class TparamsExport : public QDialog {
    Q_OBJECT
public:
    explicit TparamsExport(Tdm& dm, QWidget* parent = nullptr);

    DateBox *boxFrom, *boxTo;
    QComboBox* boxSkl;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();

private:
    Tdm& dm_;
};
