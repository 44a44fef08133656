#include "reports/params_protocols.h"

#include <QLineEdit>

#include "core/currency.h"
#include "core/data_module.h"
#include "core/display_format.h"
#include "core/firebird/statement.h"
#include "reports/report.h"
#include "widgets/db_editors.h"

namespace {

// Only what is valid counts: an annulled document is in no protocol.
const QString kValid = QStringLiteral("(DOC.ANUL IS NULL OR DOC.ANUL = 0)");
const QString kLines = QStringLiteral("ITEM.PRC <> 0 AND ITEM.VOID = 0");

// The queries of a protocol of purchase lines: the rows by article, unit,
// price (and currency), the register by document, the annulled numbers.
TparamsProtocol::Queries lineQueries(const QString& documents, const QString& amount,
                                     const QString& qty, const QString& tot, double taxRate) {
    const QString from =
        QStringLiteral(
            "FROM DOC JOIN ITEM ON ITEM.DOCID = DOC.ID LEFT JOIN PL ON PL.ID = ITEM.PLID "
            "WHERE %1 AND %2 AND %3")
            .arg(kLines, documents, kValid);
    return {
        QStringLiteral("SELECT TEXT, MR, PRC, EUR, SUM(QTY) AS %1, SUM(AMOUNT) AS %2 FROM ("
                       "SELECT ITEM.ALT AS TEXT, PL.MR, ITEM.PRC, "
                       "IIF(DOC.DOCDATE >= :PEURO, 1, 0) AS EUR, ITEM.QTY, %3 AS AMOUNT %4) "
                       "GROUP BY TEXT, MR, PRC, EUR ORDER BY TEXT, MR, PRC, EUR")
            .arg(qty, tot, amount, from),
        QStringLiteral("SELECT DOC.ID, DOC.DOCNUM, DOC.DOCDATE, DOC.CNAME, DOC.CEGN, DOC.CADR, "
                       "DOC.CISFIRMA, DOC.CFIRMA, DOC.CINZDDS, SUM(%1) AS BASE %2 "
                       "GROUP BY DOC.ID, DOC.DOCNUM, DOC.DOCDATE, DOC.CNAME, DOC.CEGN, DOC.CADR, "
                       "DOC.CISFIRMA, DOC.CFIRMA, DOC.CINZDDS "
                       "ORDER BY DOC.DOCDATE, DOC.DOCNUM, DOC.ID")
            .arg(amount, from),
        QStringLiteral("SELECT DOC.DOCNUM FROM DOC WHERE DOC.ANUL = 1 AND %1 ORDER BY DOC.DOCNUM")
            .arg(documents),
        taxRate,
    };
}

// The purchases without invoice or processing document, numbered, of the period.
const QString kPersonsPurchases = QStringLiteral(
    "DOC.DOCTYPE = 0 AND DOC.DOCVOID = 0 AND DOC.DOCDATE BETWEEN :P1 AND :P2 "
    "AND COALESCE(DOC.NINV, 0) < 1 AND COALESCE(DOC.NOFF, 0) < 1 AND DOC.DOCNUM <> 0");

// The certificates of persons of the period, one row each.
TparamsProtocol::Queries vehicleQueries(const QString& tax, double taxRate) {
    const QString certificates = QStringLiteral(
        "M.DOCVOID = 0 AND M.DOCTYPE = 2 AND COALESCE(M.CISFIRMA, 0) = 0 "
        "AND M.DOCDATE BETWEEN :P1 AND :P2");
    return {
        QStringLiteral("SELECT M.ID, M.DOCNUM, M.DOCDATE, M.REGNO, "
                       "COALESCE(M.MARKA, '') || ' - ' || COALESCE(M.MODEL, '') AS TEXT, "
                       "CAST('брой' AS VARCHAR(8)) AS MR, M.PAYSUM AS PRC, 1 AS QTY, %1 AS TAX, "
                       "M.PAYSUM AS BASE, M.CNAME, M.CEGN, M.CADR FROM MPS M WHERE %2 "
                       "AND (M.ANUL IS NULL OR M.ANUL = 0) ORDER BY M.DOCNUM")
            .arg(tax, certificates),
        QString(),
        QStringLiteral("SELECT M.DOCNUM FROM MPS M WHERE M.ANUL = 1 AND %1 ORDER BY M.DOCNUM")
            .arg(certificates),
        taxRate,
    };
}

}  // namespace

TparamsProtocol::TparamsProtocol(Tdm& dm, const ReportContext& context, const QString& caption,
                                 int kind, bool numbered, QWidget* parent)
    : TparamsReport(dm, context, caption, kind, true, parent), tblDocs(dm) {
    boxDateFrom = addDate("ОТ ДАТА", QDate::currentDate());
    boxDateTo = addDate("ДО ДАТА", QDate::currentDate());
    if (numbered) boxNumber = addText("НОМЕР", "0");
    // Each document's tax is rounded to the cent on its own.
    for (DataSet* ds : {&reportRows, &tblDocs}) {
        ds->addCalcField("VAL", [this](const DataSet::Record& row) -> QVariant {
            const currency::Account& account = currency::account(dm_);
            if (!row["DOCDATE"].isNull()) return account.on(row["DOCDATE"].toDate()).sign();
            return (row["EUR"].toInt() == 1 ? currency::Currency::euro()
                                            : currency::Currency::leva())
                .sign();
        });
        ds->addCalcField("TAXR", [this](const DataSet::Record& row) -> QVariant {
            const double tax =
                taxRate_ > 0 ? row["BASE"].toDouble() * taxRate_ / 100 : row["TAX"].toDouble();
            return currency::roundToCent(tax);
        });
        ds->addCalcField("NET", [](const DataSet::Record& row) -> QVariant {
            return row["BASE"].toDouble() - row["TAXR"].toDouble();
        });
        ds->addCalcField("GROSS", [](const DataSet::Record& row) -> QVariant {
            return row["BASE"].toDouble() + row["TAXR"].toDouble();
        });
    }
}

TparamsProtocol::~TparamsProtocol() = default;

DataSet& TparamsProtocol::registerRows() {
    return tblDocs.isActive() ? tblDocs : reportRows;
}

void TparamsProtocol::openQuery() {
    const Queries q = queries();
    taxRate_ = q.taxRate;
    const currency::Account& account = currency::account(dm_);
    money_ = PeriodMoney(account, boxDateFrom->date(), boxDateTo->date());
    const QVariant euro = account.euroFrom().isValid() ? QVariant(account.euroFrom())
                                                       : QVariant(QMetaType(QMetaType::QDate));
    auto open = [&](DataSet& ds, const QString& sql) {
        ds.close();
        if (sql.isEmpty()) return;
        ds.setSelectSql(sql);
        ds.setParam("P1", boxDateFrom->date());
        ds.setParam("P2", boxDateTo->date());
        ds.setParam("PEURO", euro);
        ds.open();
    };
    open(reportRows, q.rows);
    open(tblDocs, q.docs);
    fb::Statement annulled(dm_.tr(), q.annulled);
    annulled.bind("P1", boxDateFrom->date());
    annulled.bind("P2", boxDateTo->date());
    annulled.open();
    QStringList numbers;
    while (annulled.fetch()) numbers << annulled.value(0).toString();
    annulled_ = numbers.join(", ");
}

void TparamsProtocol::fillReport(Report& report) {
    report.setVariable("date1", dateText(boxDateFrom));
    report.setVariable("date2", dateText(boxDateTo));
    if (boxNumber) report.setVariable("num", boxNumber->text());
    report.setVariable("annulled", annulled_);
    money_.apply(report);
    report.setDataSet("frxDocs", &registerRows());
    const DataSet& docs = registerRows();
    for (const char* field : {"BASE", "TAXR", "NET", "GROSS"})
        report.setVariable(QStringLiteral("total_%1").arg(QLatin1String(field)).toLower(),
                           formatNumber(money_.total(docs, "ID", "DOCDATE", field), "0.00"));
}

TparamsProtPok::TparamsProtPok(Tdm& dm, const ReportContext& context, QWidget* parent)
    : TparamsProtocol(dm, context, "Протокол за покупки (обобщен)", 21, false, parent) {}

TparamsProtocol::Queries TparamsProtPok::queries() const {
    // An invoiced purchase counts by the invoice's date.
    return lineQueries(
        "DOC.DOCTYPE = 0 AND DOC.DOCVOID = 0 AND DOC.DOCNUM <> 0 AND "
        "((DOC.NINV IS NULL AND DOC.DOCDATE BETWEEN :P1 AND :P2) OR "
        "(DOC.NINV IS NOT NULL AND CAST(DOC.DINV AS DATE) BETWEEN :P1 AND :P2))",
        "ITEM.QTY * ITEM.PRC", "SUM_QTY", "SUM_TOT", 0);
}

TparamsProtPokDDS1::TparamsProtPokDDS1(Tdm& dm, const ReportContext& context, QWidget* parent)
    : TparamsProtPokDDS1(dm, context, "Протокол / 10% ФЛ", 41, parent) {}

TparamsProtPokDDS1::TparamsProtPokDDS1(Tdm& dm, const ReportContext& context,
                                       const QString& caption, int kind, QWidget* parent)
    : TparamsProtocol(dm, context, caption, kind, true, parent) {}

TparamsProtocol::Queries TparamsProtPokDDS1::queries() const {
    return lineQueries(kPersonsPurchases, "ITEM.TOT", "SUMQTY", "SUMTOT", 10);
}

TparamsProtPokDDS1a::TparamsProtPokDDS1a(Tdm& dm, const ReportContext& context, QWidget* parent)
    : TparamsProtPokDDS1(dm, context, "Протокол / 20% ФЛ", 42, parent) {}

TparamsProtocol::Queries TparamsProtPokDDS1a::queries() const {
    return lineQueries(kPersonsPurchases, "ITEM.QTY * ITEM.PRC", "SUMQTY", "SUMTOT", 20);
}

TparamsProtPokMPS1::TparamsProtPokMPS1(Tdm& dm, const ReportContext& context, QWidget* parent)
    : TparamsProtPokMPS1(dm, context, "Протокол ИУМПС / 10% ФЛ", 241, parent) {}

TparamsProtPokMPS1::TparamsProtPokMPS1(Tdm& dm, const ReportContext& context,
                                       const QString& caption, int kind, QWidget* parent)
    : TparamsProtocol(dm, context, caption, kind, true, parent) {}

TparamsProtocol::Queries TparamsProtPokMPS1::queries() const {
    return vehicleQueries("M.TAXRATE * M.PAYSUM / 100", 0);
}

TparamsProtPokMPS1a::TparamsProtPokMPS1a(Tdm& dm, const ReportContext& context, QWidget* parent)
    : TparamsProtPokMPS1(dm, context, "Протокол ИУМПС / 20% ФЛ", 242, parent) {}

TparamsProtocol::Queries TparamsProtPokMPS1a::queries() const {
    return vehicleQueries("20 * M.PAYSUM / 100", 0);
}
