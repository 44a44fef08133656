#pragma once

#include <QObject>

class DataBinder;
class DataSet;
class QComboBox;
class QLabel;
class Tdm;

// Under the payment of a purchase: what this civil number was paid in cash
// this calendar year and what remains of the limit, or that the limit cannot
// be checked. Switching the payment to "В БРОЙ" when the document would
// cross the limit asks whether to pay by bank instead; No changes nothing.
class CashLimitNote : public QObject {
    Q_OBJECT
public:
    CashLimitNote(Tdm& dm, DataSet& doc, DataBinder& binder, QComboBox* payWay);

    QLabel* lblCashLimit;

    void refresh();
    void paymentChosen();

private:
    Tdm& dm_;
    DataSet& doc_;
    DataBinder& binder_;
};
