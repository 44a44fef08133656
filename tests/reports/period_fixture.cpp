#include "period_fixture.h"

#include <QProcess>

#include "reports/form_text.h"

namespace {

// One row in the seat's transaction; the reports read it from there.
qint64 insert(Tdm& dm, const QString& table, const QVariantMap& values) {
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << "?";
    return dm.InsertReturningId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ID")
                                    .arg(table, values.keys().join(", "), marks.join(", ")),
                                values.values());
}

}  // namespace

PeriodReportTest::PeriodReportTest() {
    installProgram(dir.path(), db.path());
    insert(*dm, "SKL", {{"ID", 1}, {"NAM", "Варна"}, {"ADR", "ул. Девня 12"}});
    insert(*dm, "SKL", {{"ID", 2}, {"NAM", "Девня"}, {"ADR", "Промишлена зона"}});
    const std::pair<const char*, const char*> profile[] = {
        {"01", "Метал Рециклинг ООД"}, {"02", "203040506"},    {"04", "Варна, бул. Владислав 1"},
        {"05", "Петър Стоянов"},       {"07", "Мария Колева"},
    };
    for (const auto& [key, value] : profile) dm->cfgSaveStr("whoami", key, value);
    article("Мед", "кг", "17 04 01");
    article("Месинг", "кг", "17 04 01");
    article("Желязо", "кг", "17 04 05");
    article("Акумулатори", "бр.", "16 06 01*");
}

qint64 PeriodReportTest::article(const QString& text, const QString& mr, const QString& code) {
    const qint64 id = insert(*dm, "PL",
                             {{"PID", 0},
                              {"LVL", 1},
                              {"TEXT", text},
                              {"MR", mr},
                              {"CODE1", code},
                              {"TEXT1", "Отпадъци " + code},
                              {"P1", 1.0}});
    articles[text] = id;
    return id;
}

qint64 PeriodReportTest::doc(int site, int type, qint64 number, const QDate& date,
                             const QString& person, const QList<Line>& lines,
                             const QVariantMap& more) {
    QVariantMap row{{"SKLID", site},   {"DOCTYPE", type},   {"DOCNUM", number},
                    {"DOCDATE", date}, {"CNAME", person},   {"CEGN", "7501020018"},
                    {"TAXRATE", 10.0}, {"PAYWAY", "В БРОЙ"}};
    for (auto it = more.cbegin(); it != more.cend(); ++it) row[it.key()] = it.value();
    const qint64 id = insert(*dm, "DOC", row);
    for (const Line& l : lines)
        insert(*dm, "ITEM",
               {{"DOCID", id},
                {"PLID", articles.value(l.article)},
                {"ALT", l.article},
                {"QTY", l.qty},
                {"PRC", l.prc},
                {"TOT", l.qty * l.prc}});
    return id;
}

qint64 PeriodReportTest::cashOrder(int site, int type, int number, const QDate& date,
                                   const QString& note, double sum, const QVariantMap& more) {
    // No currency mark: the order is in the currency of its date, whatever the setting.
    QVariantMap row{{"SKLID", site},      {"DOCTYPE", type},        {"DOCNUM", number},
                    {"DOCDATE", date},    {"NOTE", note},           {"PAYSUM", sum},
                    {"PAYWAY", "В БРОЙ"}, {"CNAME", "Иван Иванов"}, {"PAYCUR", QVariant()}};
    for (auto it = more.cbegin(); it != more.cend(); ++it) row[it.key()] = it.value();
    return insert(*dm, "KK", row);
}

qint64 PeriodReportTest::certificate(int number, const QDate& date, const QString& person,
                                     double paid, const QVariantMap& more) {
    QVariantMap row{{"SKLID", 1},         {"DOCTYPE", 2},    {"DOCNUM", number},
                    {"DOCDATE", date},    {"CNAME", person}, {"CEGN", "7501020018"},
                    {"REGNO", "В1234АВ"}, {"MARKA", "Опел"}, {"MODEL", "Астра"},
                    {"PAYSUM", paid},     {"TAXRATE", 10},   {"CISFIRMA", 0}};
    for (auto it = more.cbegin(); it != more.cend(); ++it) row[it.key()] = it.value();
    return insert(*dm, "MPS", row);
}

QString PeriodReportTest::runReport(TparamsReport& dialog, const QString& name) {
    const QString pdf = dir.filePath(name + ".pdf");
    QFile::remove(pdf);
    lastPageCount = 0;
    ModalScript script([&](QDialog& d) {
        if (auto* host = qobject_cast<TformText*>(&d)) {
            printer.saveAnswer = pdf;
            host->btnPDF->trigger();
            lastPageCount = host->engine.pageCount();
        }
        return 0;
    });
    dialog.btnOKClick();
    const QString look = QDir(ZELVANT_BUILD_DIR).filePath("report-" + name);
    QFile::remove(look + ".pdf");
    QFile::copy(pdf, look + ".pdf");
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-l", "2", pdf, look});
    return pdfText(pdf);
}
