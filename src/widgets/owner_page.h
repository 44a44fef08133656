#pragma once

#include <QWidget>

#include "widgets/counterparty_block.h"

class DataBinder;
class NumberBox;
class QComboBox;
class QFormLayout;

// The owner tab ("Собственик") of the vehicle and WEEE forms: the seller as a
// person or a company through the counterparty block, the price with its
// currency, the way of payment and the tax rate, which only the company
// toggle sets. A form may add its own rows (form()) and boxes that the
// toggle enables with the company ones (addCompanyBox).
class OwnerPage : public QWidget {
    Q_OBJECT
public:
    OwnerPage(DataBinder& binder, const CounterpartyCaptions& captions, QWidget* parent = nullptr);

    CounterpartyBlock* block;
    NumberBox* cxPaySum;   // PAYSUM, "0.00;; "
    QComboBox* cxPayCur;   // PAYCUR
    QComboBox* cxPayWay;   // PAYWAY
    NumberBox* cxTaxRate;  // TAXRATE, read-only

    QFormLayout* form() const { return form_; }
    void addCompanyBox(QWidget* box);

    // Ticked "Юридическо лице": the company boxes are enabled and the tax
    // rate is 0. Cleared: they are disabled and emptied, the rate is what the
    // law of the record's date withholds from a person (again when the date
    // changes). Runs on the operator's tick and after a pick from the search;
    // showOwner runs it when the form opens, where a stored person's rate
    // stays. companyToggled follows every run.
    void applyCompanyToggle();
    void showOwner();
    bool isCompany() const;

    // The rows of the price, the payment and the tax rate; the form puts them
    // where it wants them.
    void addPaymentRows();

signals:
    void companyToggled(bool company);

private:
    void followCompany(bool setRate);
    int personsRate() const;
    DataBinder& binder_;
    QFormLayout* form_;
    QList<QWidget*> companyBoxes_;
};
