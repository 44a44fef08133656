#pragma once

#include <QDialog>

class DataBinder;
class DataSet;
class NumberBox;
class QLineEdit;
class QPushButton;

// "Редактиране ": the line editor on the focused row of tblItem. Quantity
// times price gives the sum; a sum typed in gives the price. The caller
// posts or cancels the row.
class TformItem : public QDialog {
    Q_OBJECT
public:
    explicit TformItem(DataSet& tblItem, QWidget* parent = nullptr);

    bool Execute();  // true for "ОК"

    DataBinder* binder;
    QLineEdit *boxGrp, *boxArt, *cxCODE1, *cxTEXT1, *boxMe, *cxALT;
    NumberBox *boxQty, *boxPrc, *boxSum;
    QPushButton *btnOK, *btnCancel;

protected:
    // The modal loop; tests work the shown form instead.
    virtual int showModal() { return exec(); }
    void showEvent(QShowEvent* e) override;

private:
    void qtyOrPriceChanged();
    void sumChanged();

    DataSet& item_;
    bool computing_ = false;  // the sum set from quantity and price must not set the price back
};
