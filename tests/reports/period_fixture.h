#pragma once

#include "report_support.h"
#include "reports/params_base.h"

// An empty database with two sites, a company profile and a few articles;
// the tests add the documents their report needs and print it to PDF.
class PeriodReportTest : public ::testing::Test {
protected:
    PeriodReportTest();

    struct Line {
        QString article;
        double qty, prc;
    };
    qint64 article(const QString& text, const QString& mr, const QString& code);
    // A purchase (type 0) or sale (type 1) with its lines; TOT = QTY × PRC.
    qint64 doc(int site, int type, qint64 number, const QDate& date, const QString& person,
               const QList<Line>& lines, const QVariantMap& more = {});
    qint64 cashOrder(int site, int type, int number, const QDate& date, const QString& note,
                     double sum, const QVariantMap& more = {});
    qint64 certificate(int number, const QDate& date, const QString& person, double paid,
                       const QVariantMap& more = {});

    // "ОК" of the dialog, the report exported to PDF from the report window;
    // gives the text of the PDF. The PDF and its first pages as pictures are
    // kept in the build folder under the name.
    QString runReport(TparamsReport& dialog, const QString& name);
    int lastPageCount = 0;

    QTemporaryDir dir;
    TestDb db{TestDb::Content::Empty};
    std::unique_ptr<Tdm> dm = db.connect();
    ScriptedPrompter prompts;
    ScriptedPrintUi printer{dir.path()};
    ReportContext context{1, {QDate(2025, 3, 1), QDate(2025, 3, 31)}};
    QHash<QString, qint64> articles;
};
