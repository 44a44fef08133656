#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/counterparty.h"

class DataBinder;
class DateBox;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The person and company search, reached through a hook so that the forms of
// every subsystem can offer it without depending on the documents library.
// The shell sets it once; nullopt means the operator picked nothing.
using CounterpartySearch = std::function<std::optional<CounterpartyFound>(const QString& nameText)>;
void setCounterpartySearch(CounterpartySearch search);
const CounterpartySearch& counterpartySearch();

// How a pick sets CISFIRMA.
enum class IsFirmaFrom {
    NotCopied,      // purchase and sale forms
    CompanyNumber,  // 1 when the company number is not empty, else 0 (vehicle, WEEE)
    Found,          // the found document's own flag (cash order)
};

// The per-form rule for copying a pick into the row.
struct CounterpartyCopyRule {
    QString companyNumberField = QStringLiteral("CFINZDDS");  // CINZDDS on DOC
    bool setRegDds = false;  // CREGDDS "1" when the company number is not empty, else "0"
    IsFirmaFrom isFirma = IsFirmaFrom::NotCopied;
};

// Copies a pick into the binder's current row (a browse row goes into edit
// state): CNAME, CADR, CEGN, CIDCARDNUM, CIDCARDDATE (only when the found
// date is a date), CIDCARDRPU, CREGDDS (by the rule), CFIRMA, the company
// number, CFMOL, CFADR and last CISFIRMA (by the rule), so that a form's
// company toggle sees the copied company fields. Empty texts write NULL.
void copyCounterparty(DataBinder& binder, const CounterpartyFound& found,
                      const CounterpartyCopyRule& rule);

// Captions of the block's labels. Each form sets its own.
struct CounterpartyCaptions {
    QString name = QStringLiteral("ДОСТАВЧИК [F5] ");
    QString egn = QStringLiteral("ЕГН [F5] ");
    QString idNum = QStringLiteral("ЛК НОМЕР ");
    QString adr = QStringLiteral("АДРЕС ");
    QString idRpu = QStringLiteral("ЛК ИЗДАДЕНА ОТ ");
    QString isFirma = QStringLiteral("Юридическо лице");
    QString companyNumber = QStringLiteral("ИН [F5] ");
    QString firm = QStringLiteral("ФИРМА [F5] ");
    QString mol = QStringLiteral("МОЛ ");
    QString firmAdr = QStringLiteral("АДРЕС ");
};

struct CounterpartyOptions {
    CounterpartyCaptions captions;
    CounterpartyCopyRule copy;
};

// The counterparty controls every document form carries, bound to the
// binder's data set: the person (CNAME, CEGN, CIDCARDNUM, CADR, CIDCARDRPU,
// CIDCARDDATE) and the company (CISFIRMA, the company number, CFIRMA, CFMOL,
// CFADR), with the EGN and company-number checks, the "Търсене (F5)" button
// and F5 in the boxes a form marks. The widgets are created with the given
// parent; the form lays them out in its own tabs (addPersonRows and
// addCompanyRows give the usual order) and keeps its own toggles.
class CounterpartyBlock : public QObject {
    Q_OBJECT
public:
    CounterpartyBlock(DataBinder& binder, const CounterpartyOptions& options, QWidget* parent);

    // Person.
    QLineEdit* cxNAME;
    QLineEdit* cxEGN;  // at most 10 characters; "Невалиден ЕГН"
    QLineEdit* cxIDNUM;
    QLineEdit* cxADR;
    QLineEdit* cxIDRPU;
    DateBox* cxIDDATE;
    QLabel *lblNAME, *lblEGN, *lblIDNUM, *lblADR, *lblIDRPU;

    // Company.
    QCheckBox* cxISFirma;  // "Юридическо лице", 1/0
    QLineEdit* cxIN;       // the company number; "Невалиден ИНЗДДС"
    QLineEdit* cxFIRM;
    QLineEdit* cxCFMOL;
    QLineEdit* cxCFADR;
    QLabel *lblIN, *lblFIRM, *lblCFMOL, *lblCFADR;

    QPushButton* btnSearch;  // "Търсене (F5)"

    const CounterpartyOptions& options() const { return options_; }
    DataBinder& binder() const { return binder_; }

    // The company number, name, officer and address boxes: what the forms'
    // company toggles enable and empty.
    QList<QWidget*> companyBoxes() const;

    // Rows of a form layout: name, EGN, card number, address, issuer with the
    // issue date on the same row.
    void addPersonRows(QFormLayout* layout) const;
    // "Юридическо лице", company number, name, officer, address.
    void addCompanyRows(QFormLayout* layout) const;

    // F5 released in this box (a date box or any other editor of the form)
    // runs the search.
    void searchOnF5(QWidget* box);

    // Runs the search with the name box's text; a pick is copied into the
    // row by the form's rule and then picked() is emitted. False when nothing
    // was picked or no search is set.
    bool search();

signals:
    void picked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataBinder& binder_;
    CounterpartyOptions options_;
};
