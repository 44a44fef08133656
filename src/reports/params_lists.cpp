#include "reports/params_lists.h"

#include "core/dataset.h"
#include "reports/period_money.h"
#include "widgets/grid_columns.h"

namespace {

PeriodMoney periodOf(const DataSet& ds) {
    return PeriodMoney(currency::account(ds.dm()), ds.param("PDATE1").toDate(),
                       ds.param("PDATE2").toDate());
}

bool annulled(const DataSet& ds, int row) {
    return ds.valueAt(row, "ANUL").toInt() == 1;
}

GridColumn number(const QString& field, const QString& caption, const QString& format,
                  int width = 70) {
    GridColumn c = col(field, caption, width);
    c.format = format;
    return c;
}

// The amount of each document as it stands, summed in the currency of the period (each
// document converted once); an annulled document adds nothing.
GridColumn periodSum(const QString& caption, int width = 70) {
    GridColumn c = number("PAYSUM", caption, "0.00", width);
    c.footer = GridColumn::Footer::Sum;
    c.footerFormat = "0.00";
    c.summand = [](const DataSet& ds, int row) {
        return annulled(ds, row) ? 0.0
                                 : periodOf(ds).convert(ds.valueAt(row, "PAYSUM").toDouble(),
                                                        ds.valueAt(row, "DOCDATE").toDate());
    };
    return c;
}

// The document's number, with "анулиран" after it for an annulled one: it stays listed.
GridColumn docNumber(const QString& caption, int width) {
    GridColumn c = number("DOCNUM", caption, {}, width);
    c.value = [](const DataSet& ds, int row) {
        const QVariant n = ds.valueAt(row, "DOCNUM");
        return annulled(ds, row) ? QVariant(n.toString() + " анулиран") : n;
    };
    return c;
}

// Said only when the sum is not plainly the column's: rows left out or converted.
QString periodSumNote(const DataSet& ds) {
    const PeriodMoney money = periodOf(ds);
    bool anyAnnulled = false;
    for (int r = 0; r < ds.rowCount() && !anyAnnulled; ++r) anyAnnulled = annulled(ds, r);
    if (!anyAnnulled && !money.spans()) return QString();
    return QStringLiteral("Сумата е в %1, без анулираните документи. %2")
        .arg(money.currency().sign(), money.rule())
        .trimmed();
}

GridColumn flag(const QString& field, const QString& caption) {
    GridColumn c = col(field, caption, 60);
    c.checkBox = true;
    c.filterText = yesNoText;
    return c;
}

// The counterparty block as both document lists show it.
QVector<GridColumn> counterpartyColumns() {
    return {col("CNAME", "Име, фамилия", 150),
            col("CEGN", "ЕГН", 85),
            col("CADR", "Адрес", 150),
            col("CIDCARDNUM", "ЛК N:", 80),
            col("CIDCARDDATE", "ЛК дата", 75),
            col("CIDCARDRPU", "ЛК РПУ", 80),
            flag("CISFIRMA", "ЮЛ"),
            col("CFIRMA", "Фирма", 150),
            col("CFADR", "Адрес", 150),
            col("CFINZDDS", "ЕИК/ИНЗДДС", 90),
            col("CFMOL", "МОЛ", 120)};
}

const QStringList kCounterpartySearch = {"CNAME", "CEGN", "CFIRMA", "CFINZDDS", "CFMOL"};

// Documents of one table joined to their site, in the period and the site.
QString documentSelect(const QString& table, int docType) {
    return QStringLiteral(
               "SELECT SKL.NAM, D.* FROM %1 D LEFT JOIN SKL ON SKL.ID = D.SKLID "
               "WHERE D.DOCVOID = 0 AND D.DOCTYPE = %2 AND D.DOCDATE BETWEEN :PDATE1 AND :PDATE2 "
               "AND ((:PALLSKL = 0) OR (:PSKLID = D.SKLID))")
        .arg(table)
        .arg(docType);
}

QStringList qualified(const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns) out << "D." + c;
    return out;
}

// A list of documents of one table: its site, number, date and remark first,
// the payment in the middle, the counterparty after it.
TparamsListWindow::Definition documentList(const QString& caption, const QString& table,
                                           int docType, const QStringList& search) {
    TparamsListWindow::Definition d;
    d.caption = caption;
    d.select = documentSelect(table, docType);
    d.searchColumns = qualified(search + kCounterpartySearch);
    d.orderBy = "D.DOCDATE, D.DOCNUM";
    d.sumNote = periodSumNote;
    d.columns = {col("NAM", "Склад", 100), docNumber("N:", 70), col("DOCDATE", "Дата", 75),
                 col("DOCTEXT", "Забележка", 120)};
    return d;
}

QVector<GridColumn> paymentColumns() {
    return {periodSum("Сума"), col("PAYCUR", "Вал", 40), col("PAYWAY", "Плащане", 80),
            number("TAXRATE", "Данък %", {}, 55)};
}

TparamsListWindow::Definition mpsList() {
    TparamsListWindow::Definition d =
        documentList("Списък на ИУМПС", "MPS", 2,
                     {"REGNO", "CHASIS", "ENGINE", "MARKA", "MODEL", "TALON", "DOCTEXT"});
    d.columns += {col("REGNO", "Рег.номер", 90),
                  col("MARKA", "Марка", 90),
                  col("MODEL", "Модел", 90),
                  col("CHASIS", "Номер шаси", 130),
                  col("ENGINE", "Номер двигател", 120),
                  col("TALON", "Талон номер", 100),
                  col("COLOR", "Цвят", 70)};
    d.columns += paymentColumns();
    d.columns +=
        {number("TEGLO", "Тегло /талон/", "0", 85), number("TEGLOREAL", "Тегло /реално/", "0", 90),
         flag("FRAZKOM", "Разкомпл."), flag("BRAK", "Бракуван")};
    d.columns += counterpartyColumns();
    d.columns += {number("GODPR", "Год.произв.", {}, 70), col("NACIONALNOST", "Националност", 90),
                  col("KATEGORIA", "Категория", 80)};
    return d;
}

TparamsListWindow::Definition eeoList() {
    TparamsListWindow::Definition d =
        documentList("Списък на ИУЕЕО", "EEO", 3, {"SERNO", "MARKA", "MODEL", "DOCTEXT"});
    d.columns += {col("MARKA", "Марка", 90), col("MODEL", "Модел", 90), col("COLOR", "Цвят", 70),
                  col("COMPONENTS", "Компоненти", 130), col("SERNO", "Сериен #", 100)};
    d.columns += paymentColumns();
    d.columns += {number("TEGLO", "Тегло /кг/", {}), col("VIDSDELKA", "Вид сделка", 90),
                  col("PRIL1", "Приложение 1", 150), col("PRIL2", "Приложение 2", 150),
                  flag("FRAZKOM", "Разкомпл.")};
    d.columns += counterpartyColumns();
    return d;
}

TparamsListWindow::Definition razkomDt() {
    TparamsListWindow::Definition d;
    d.caption = "Приходи от разкомплектоване на ИУМПС";
    // Deleted protocol lines count for nothing, as everywhere else.
    d.select =
        "SELECT L.PLTXT, L.CODE1, L.TEXT1, L.MEASURE1, SUM(L.TEGLO) AS TEGLO "
        "FROM MPSDET L JOIN MPS M ON M.ID = L.MPSID "
        "WHERE L.VOID = 0 AND M.DOCVOID = 0 AND M.DOCTYPE = 2 "
        "AND M.RAZKOMDATE BETWEEN :PDATE1 AND :PDATE2 "
        "AND ((:PALLSKL = 0) OR (:PSKLID = M.SKLID))";
    d.groupBy = "L.PLTXT, L.CODE1, L.TEXT1, L.MEASURE1";
    d.orderBy = "L.CODE1, L.PLTXT";
    d.columns = {col("PLTXT", "Група", 220), col("CODE1", "Код", 80),
                 col("TEXT1", "Наименование", 320), number("TEGLO", "Тегло /кг/", "0.000", 90),
                 hidden("MEASURE1", "Мярка")};
    return d;
}

// The register's long captions, broken over lines of about this many letters.
GridColumn wrapped(GridColumn c) {
    constexpr int kLine = 20;
    QStringList lines;
    for (const QString& word : c.caption.split(' ')) {
        if (!lines.isEmpty() && !lines.last().isEmpty() &&
            lines.last().size() + 1 + word.size() <= kLine)
            lines.last() += ' ' + word;
        else
            lines << word;
    }
    c.caption = lines.join('\n');
    return c;
}

TparamsListWindow::Definition issuedCertificates() {
    TparamsListWindow::Definition d;
    d.caption = "Списък на издадените удостоверения (ИУМПС)";
    // Weights in tonnes; the real weight is a small integer, divided as a double.
    d.select =
        "SELECT M.ID, M.SKLID, M.DOCNUM, M.DOCDATE, M.KATEGORIA, M.MARKA, M.MODEL, M.REGNO, "
        "M.CHASIS, M.ENGINE, ROUND(M.TEGLO / 1000, 3) AS TON1, "
        "ROUND(CAST(M.TEGLOREAL AS DOUBLE PRECISION) / 1000, 3) AS TON2, "
        "CASE WHEN M.CISFIRMA = 1 THEN M.CFIRMA ELSE M.CNAME END AS NAME, "
        "CASE WHEN M.CISFIRMA = 1 THEN M.CFINZDDS ELSE '' END AS EIK, M.PAYSUM, M.PAYCUR, "
        "M.ANUL "
        "FROM MPS M WHERE M.DOCVOID = 0 AND M.DOCTYPE = 2 "
        "AND M.DOCDATE BETWEEN :PDATE1 AND :PDATE2 AND ((:PALLSKL = 0) OR (:PSKLID = M.SKLID))";
    d.orderBy = "3, 4";
    d.allSitesOnly = true;
    d.sumNote = periodSumNote;
    d.columns = {docNumber("Номер на удостоверението (1)", 150),
                 col("DOCDATE", "Дата на издаване (2)", 150),
                 col("KATEGORIA", "Вид на автомобила (3)", 150),
                 col("MARKA", "Марка на автомобила (4)", 160),
                 col("MODEL", "Модел на автомобила (5)", 160),
                 col("REGNO", "Регистрационен номер на автомобила (6)", 170),
                 col("CHASIS", "Рама № на автомобила (7)", 170),
                 col("ENGINE", "Двигател № на автомобила (8)", 160),
                 number("TON1", "Тегло на автомобила по талон (т.) (9)", "0.000", 160),
                 number("TON2", "Тегло на автомобила при приемане (т.) (10)", "0.000", 160),
                 col("NAME", "Юридическо лице / едноличен търговец / физическо лице (11)", 180),
                 col("EIK", "ЕИК  (12)", 90),
                 periodSum("Сума"),
                 col("PAYCUR", "Валута", 60)};
    for (GridColumn& c : d.columns) c = wrapped(c);
    return d;
}

}  // namespace

TparamsMPSList::TparamsMPSList(Tdm& dm, QWidget* parent)
    : TparamsListWindow(dm, mpsList(), parent) {}

TparamsEEOList::TparamsEEOList(Tdm& dm, QWidget* parent)
    : TparamsListWindow(dm, eeoList(), parent) {}

TparamsRazkomDt::TparamsRazkomDt(Tdm& dm, QWidget* parent)
    : TparamsListWindow(dm, razkomDt(), parent) {}

TparamsMPSspisizdudo::TparamsMPSspisizdudo(Tdm& dm, int mainSiteId, QWidget* parent)
    : TparamsListWindow(dm, issuedCertificates(), parent), mainSiteId_(mainSiteId) {}

void TparamsMPSspisizdudo::writeWorkbook(const QString& path, const SheetTable& table) {
    writeRegisterWorkbook(path, table, loadRegisterHeader(dm(), mainSiteId_), sumNote());
}
