#pragma once

#include <QDialog>

class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

// "Import ver 003": merges an exchange file as soon as the dialog shows; the
// boxes only show what the file holds.
class TparamsImport : public QDialog {
    Q_OBJECT
public:
    explicit TparamsImport(Tdm& dm, QWidget* parent = nullptr);

    DateBox *boxFrom, *boxTo;
    QComboBox* boxSkl;
    QLineEdit* boxDocs;
    QPushButton* btnClose;

    void FormShow();
    void reject() override;  // not while the import runs

protected:
    void showEvent(QShowEvent* e) override;

private:
    Tdm& dm_;
    bool shown_ = false;
    bool busy_ = false;
};
