#pragma once

#include "reports/params_base.h"

// A purchase protocol of a period. reportRows holds its rows; the register
// holds the documents it counts, one row each with the seller, the base,
// the tax and the amount, converted once per document into the period's
// currency for the totals. Annulled documents count in no protocol, as in the
// stock reports; their numbers are named under the protocol.
class TparamsProtocol : public TparamsReport {
    Q_OBJECT
public:
    ~TparamsProtocol() override;
    void fillReport(Report& report) override;

    DateBox *boxDateFrom, *boxDateTo;
    QLineEdit* boxNumber = nullptr;  // "НОМЕР": the protocol's number, where printed
    DataSet tblDocs;                 // the register, where the rows are not one per document

    struct Queries {
        QString rows;      // reportRows; :P1, :P2 the period, :PEURO the euro's first day
        QString docs;      // the register with BASE and RATE, or empty when the rows are it
        QString annulled;  // the numbers of the annulled documents of the period
        bool withholding;  // a protocol of the income tax withheld (RATE is its percent)
    };

protected:
    TparamsProtocol(Tdm& dm, const ReportContext& context, const QString& caption, int kind,
                    bool numbered, QWidget* parent);
    virtual Queries queries() const = 0;
    void openQuery() override;

private:
    DataSet& registerRows();
    QString annulled_;
    bool withholding_ = false;
};

// "Протокол за покупки (обобщен)" (kind 21): quantities and values by article.
class TparamsProtPok : public TparamsProtocol {
    Q_OBJECT
public:
    TparamsProtPok(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);

protected:
    Queries queries() const override;
};

// "Протокол / 10% ФЛ" (kind 41) and "Протокол / 20% ФЛ" (kind 42): purchases
// from persons without invoice or processing document, with the tax withheld.
class TparamsProtPokDDS1 : public TparamsProtocol {
    Q_OBJECT
public:
    TparamsProtPokDDS1(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);

protected:
    TparamsProtPokDDS1(Tdm& dm, const ReportContext& context, const QString& caption, int kind,
                       QWidget* parent);
    Queries queries() const override;
};

class TparamsProtPokDDS1a : public TparamsProtPokDDS1 {
    Q_OBJECT
public:
    TparamsProtPokDDS1a(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);

protected:
    Queries queries() const override;
};

// "Протокол ИУМПС / 10% ФЛ" (kind 241) and "Протокол ИУМПС / 20% ФЛ" (kind
// 242): the vehicle certificates of persons, one row each.
class TparamsProtPokMPS1 : public TparamsProtocol {
    Q_OBJECT
public:
    TparamsProtPokMPS1(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);

protected:
    TparamsProtPokMPS1(Tdm& dm, const ReportContext& context, const QString& caption, int kind,
                       QWidget* parent);
    Queries queries() const override;
};

class TparamsProtPokMPS1a : public TparamsProtPokMPS1 {
    Q_OBJECT
public:
    TparamsProtPokMPS1a(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);

protected:
    Queries queries() const override;
};
