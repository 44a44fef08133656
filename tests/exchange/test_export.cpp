#include "core/firebird/db_error.h"
#include "exchange_fixture.h"

namespace {

const QDate kMarch1(2014, 3, 1), kMarch5(2014, 3, 5), kMarch31(2014, 3, 31);

}  // namespace

// One deleted, annulled document with a void line, every kind of value in it,
// and the rows around it that must stay home: the file to the letter.
TEST_F(ExchangeTest, ExportWritesTheFileToTheLetter) {
    const qint64 article = addArticle(*source, "Желязо – тежко");
    const qint64 doc = addDoc(*source, kSourceSite, 0, 7, kMarch5,
                              {{"DOCTEXT", "  O'Brien\tx\r\ny  "},
                               {"NOTE", ""},
                               {"CNAME", QVariant()},
                               {"DOCVOID", 1},
                               {"ANUL", 1},
                               {"DOFF", QDateTime(kMarch5, QTime(14, 30))},
                               {"DINV", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
                               {"NINV", qlonglong(1234567890123)},
                               {"PAYSUM", 1.5e20},
                               {"PAID", 0.000001},
                               {"TAXRATE", 20.0},
                               {"CREGDDS", "1"},
                               {"CREATOR", "ИВАН"},
                               {"CREATED", QDateTime(kMarch5, QTime(8, 0))},
                               {"EDITOR", "МАРИЯ"},
                               {"EDITED", QDateTime(kMarch5.addDays(1), QTime(9, 0))},
                               {"MPSID", 12}});
    const qint64 line = addLine(*source, doc, article, 1234.5, 0.37,
                                {{"VOID", 1},
                                 {"ALT", "Желязо – тежко"},
                                 {"CREATOR", "ИВАН"},
                                 {"CREATED", QDateTime(kMarch5, QTime(8, 1))},
                                 {"EDITOR", "ИВАН"},
                                 {"EDITED", QDateTime(kMarch5, QTime(8, 1))}});
    addLine(*source, doc, 999999, 1, 1);  // its article is gone: it stays home
    addDoc(*source, 2, 0, 8, kMarch5);
    addDoc(*source, kSourceSite, 0, 9, kMarch31.addDays(1));

    QStringList expected{"005", "41699", "41729", "Варна - Запад", "1", "1", "doc"};
    QMap<QString, QString> values{{"ID", QString::number(doc)},
                                  {"SKLID", "1"},
                                  {"DOCNUM", "7"},
                                  {"DOCDATE", "'05.03.2014'"},
                                  {"DOCTYPE", "0"},
                                  {"DOCTEXT", "'O\"Brien        x  y'"},
                                  {"DOCVOID", "1"},
                                  {"NINV", "1234567890123"},
                                  {"DOFF", "'05.03.2014'"},
                                  {"NOTE", "''"},
                                  {"PAYSUM", "1.5E20"},
                                  {"PAID", "1E-6"},
                                  {"FPRINTED", "0"},
                                  {"CIDCARDNUM", "''"},
                                  {"CIDCARDRPU", "''"},
                                  {"CADR", "''"},
                                  {"TAXRATE", "20"},
                                  {"CREGDDS", "'1'"},
                                  {"ANUL", "1"},
                                  {"CREATOR", "'ИВАН'"},
                                  {"CREATED", "'05.03.2014'"},
                                  {"EDITOR", "'МАРИЯ'"},
                                  {"EDITED", "'06.03.2014'"},
                                  {"MPSID", "12"}};
    for (const char* column : exchange::kDocColumns) expected << values.value(column, "null");
    expected << "item" << QString::number(line) << QString::number(doc) << QString::number(article)
             << "1"
             << "7"
             << "'05.03.2014'"
             << "'Желязо – тежко'"
             << "1234.5"
             << "0.37"
             << "1"
             << "456.765"
             << "'ИВАН'"
             << "'05.03.2014'"
             << "'ИВАН'"
             << "'05.03.2014'"
             << "'Желязо – тежко'"
             << "'17 04 05'"
             << "'Желязо и стомана'"
             << "'КГ'";
    const QByteArray file = exportSite(kMarch1, kMarch31);
    EXPECT_EQ(linesOf(file), expected);
    EXPECT_EQ(file, fileOf(expected));  // Windows-1251, CR LF after every line
    EXPECT_TRUE(file.contains("'\xC6\xE5\xEB\xFF\xE7\xEE \x96 \xF2\xE5\xE6\xEA\xEE'"));
}

TEST_F(ExchangeTest, AnEmptyPeriodIsSixLinesAndItsImportOnlyDeletes) {
    addDoc(*source, kSourceSite, 0, 1, kMarch1.addDays(-1));
    const QByteArray file = exportSite(kMarch1, kMarch31);
    EXPECT_EQ(linesOf(file), (QStringList{"005", "41699", "41729", "Варна - Запад", "0", "0"}));

    const qint64 inPeriod = addDoc(*target, kTargetSite, 0, 1, kMarch5);
    const qint64 before = addDoc(*target, kTargetSite, 0, 2, kMarch1.addDays(-1));
    const qint64 otherSite = addDoc(*target, 2, 0, 3, kMarch5);
    // The stamp is the local wall clock without a zone: compared as such, so
    // the hour repeated when the clocks go back cannot put it before the start.
    auto wallClock = [] {
        const QDateTime now = QDateTime::currentDateTime();
        return QDateTime(now.date(), now.time(), Qt::UTC);
    };
    const QDateTime started = wallClock().addSecs(-1);
    const SiteImport::Outcome outcome = importFile(file);
    const QDateTime finished = wallClock().addSecs(1);
    EXPECT_EQ(outcome.status, SiteImport::Status::Done);
    EXPECT_EQ(outcome.message, "Обработката приключи");
    EXPECT_EQ(prompts.questions, (QStringList{"Да обединя ли данните от обект Варна - Запад за "
                                              "периода от 01.03.2014 до 31.03.2014"}));
    auto docvoid = [&](qint64 id) {
        return one(*target, "SELECT DOCVOID FROM DOC WHERE ID = ?", {id}).toInt();
    };
    EXPECT_EQ(docvoid(inPeriod), 1);
    EXPECT_EQ(docvoid(before), 0);
    EXPECT_EQ(docvoid(otherSite), 0);
    QDateTime note = QDateTime::fromString(
        one(*target, "SELECT NOTE FROM DOC WHERE ID = ?", {inPeriod}).toString(),
        "yyyy-MM-dd HH:mm:ss");
    note.setTimeSpec(Qt::UTC);
    EXPECT_GE(note, started);
    EXPECT_LE(note, finished);
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM DOC").toInt(), 3);
}

// A value the file cannot carry as it stands refuses the export whole, naming
// where it is: a byte an outside tool wrote that Windows-1251 lacks, or a text
// whose tabs, written as eight blanks each, outgrow the column on the way back.
TEST_F(ExchangeTest, AValueTheFileCannotCarryRefusesTheExportNamingIt) {
    const qint64 doc = addDoc(*source, kSourceSite, 0, 7, kMarch5);
    const qint64 article = addArticle(*source, "Желязо");
    const qint64 line = addLine(*source, doc, article, 1, 2);
    struct Case {
        const char* name;
        QString sql;
        QVariantList params;
        QString message;
    };
    const QString docText = QString(125, 'a') + '\t' + QString(126, 'a');
    const QList<Case> cases = {
        {"byte 0x98",
         "UPDATE DOC SET DOCTEXT = CAST(x'4198' AS VARCHAR(2) CHARACTER SET WIN1251)",
         {},
         "Не мога да запиша документ № 7 от 05.03.2014 във файла: в полето DOCTEXT стои байт 0x98"},
        {"tab past the column",
         "UPDATE DOC SET DOCTEXT = ?",
         {docText},
         "документ № 7 от 05.03.2014 във файла: в полето DOCTEXT текстът с табулациите, писани "
         "като по осем интервала, става 259 знака, а колоната побира 256"},
        {"byte 0x98 in a line",
         "UPDATE ITEM SET ALT = CAST(x'98' AS VARCHAR(1) CHARACTER SET WIN1251)",
         {},
         QStringLiteral("ред %1 на документ № 7 от 05.03.2014 във файла: в полето ALT").arg(line)},
    };
    for (const Case& c : cases) {
        source->run("UPDATE DOC SET DOCTEXT = NULL");
        source->run("UPDATE ITEM SET ALT = NULL");
        source->run(c.sql, c.params);
        try {
            exportSite(kMarch1, kMarch31);
            ADD_FAILURE() << c.name;
        } catch (const fb::ValueRefused& e) {
            EXPECT_TRUE(e.message().contains(c.message))
                << c.name << ": " << e.message().toStdString();
        }
    }
}
