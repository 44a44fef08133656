#include <QRegularExpression>

#include "core/firebird/db_error.h"
#include "core/sql_literals.h"
#include "exchange_fixture.h"
#include "generator.h"

namespace {

const QDate kMarch1(2014, 3, 1), kMarch5(2014, 3, 5), kMarch31(2014, 3, 31);

QString logText() {
    QFile f(globals().logFileName);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The rows of one query, each value in the form the file carries it.
QList<QStringList> literalRows(Tdm& dm, const QString& sql, const QVariantList& params) {
    fb::Statement q(dm.tr(), sql);
    q.bindAll(params);
    q.open();
    QList<QStringList> rows;
    while (q.fetch()) {
        QStringList row;
        for (int i = 0; i < q.columnCount(); ++i) row << SqlFieldValue(q.value(i), q.columnName(i));
        rows << row;
    }
    return rows;
}

}  // namespace

// A generated site goes over whole: every column of every document and line
// arrives as the file carries it, the lines with their own documents.
TEST_F(ExchangeTest, RoundTripOfAGeneratedSite) {
    GeneratorOptions options;
    options.documents = 400;
    options.lines = 2500;
    options.articles = 120;
    options.sites = 2;
    options.years = 1;
    const QString generated = dir.filePath("generated.fdb");
    generateDatabase(generated, options);
    source = std::make_unique<Tdm>();
    ASSERT_TRUE(source->tryOpenDatabase(generated));
    // The columns the generator leaves empty get values too.
    source->ExecQuery(
        "UPDATE DOC SET FOFFER = 1, FSALE = 0, FSTOCK = 2, CUSTID = ID, NOFF = ID * 3, "
        "NWAR = ID * 5, NPRO = ID * 7, DOFF = DOCDATE + 1, DWAR = DOCDATE + 2, DPRO = DINV, "
        "PAYSUM = ID / 7.0, PAID = ID / 13.0, CFINZDDS = '123456789', NCER = ID, "
        "DCER = DOCDATE, TCER = 'ПРОИЗХОД ''А''', NDEK = 4, DDEK = DOCDATE, TDEK = '', "
        "NTOV = 5, DTOV = DOCDATE, TTOV = '  ', OBRAB1 = 'X', OBRAB2 = 'Y', OSNOVANIE = 'чл. 5', "
        "EEOID = 77 WHERE MOD(ID, 3) = 0",
        true);
    const QString site =
        source->GetQueryResult("SELECT NAM FROM SKL WHERE ID = 1", false).toString();
    insertRow(*target, "SKL", {{"ID", 9}, {"NAM", site.toLower()}});
    const QDate from = source->GetQueryResult("SELECT MIN(DOCDATE) FROM DOC", false).toDate();
    const QDate to = QDate::currentDate();
    const qint64 before = one(*target, "SELECT COALESCE(MAX(ID), 0) FROM DOC").toLongLong();

    const QByteArray file = SiteExport(*source).build(1, site, from, to);
    const SiteImport::Outcome outcome = importFile(file);
    ASSERT_EQ(outcome.status, SiteImport::Status::Done) << outcome.message.toStdString();

    // Both sides of one query, each row's first value an ID to pair lines with documents.
    auto bothSides = [&](const QString& sql, int atLeast) {
        const QList<QStringList> s = literalRows(*source, sql, {1, from, to, 0});
        const QList<QStringList> t = literalRows(*target, sql, {9, from, to, before});
        EXPECT_GT(s.size(), atLeast);
        EXPECT_EQ(t.size(), s.size());
        return std::pair{s, t};
    };
    QStringList carried;
    for (int i = 2; i < int(exchange::kDocColumns.size()); ++i) carried << exchange::kDocColumns[i];
    auto [sourceDocs, targetDocs] = bothSides("SELECT ID, " + carried.join(", ") +
                                                  " FROM DOC WHERE SKLID = ? AND DOCDATE BETWEEN "
                                                  "? AND ? AND ID > ? ORDER BY ID",
                                              100);
    ASSERT_EQ(outcome.documents, targetDocs.size());
    QHash<QString, int> sourceIndex, targetIndex;  // a document's ID -> its place
    for (int i = 0; i < sourceDocs.size(); ++i) {
        sourceIndex[sourceDocs[i].takeFirst()] = i;
        targetIndex[targetDocs[i].takeFirst()] = i;
        ASSERT_EQ(targetDocs[i], sourceDocs[i]) << "document " << i;
    }
    auto [sourceLines, targetLines] = bothSides(
        "SELECT I.DOCID, I.VOID, I.ALT, I.QTY, I.PRC, I.RAT, I.TOT, I.CREATOR, I.CREATED, "
        "I.EDITOR, I.EDITED, P.TEXT, P.CODE1, P.TEXT1, P.MR FROM ITEM I JOIN DOC D ON D.ID = "
        "I.DOCID JOIN PL P ON P.ID = I.PLID WHERE D.SKLID = ? AND D.DOCDATE BETWEEN ? AND ? "
        "AND D.ID > ? ORDER BY I.ID",
        1000);
    ASSERT_EQ(outcome.lines, targetLines.size());
    for (int i = 0; i < sourceLines.size(); ++i) {
        const QString sourceDoc = sourceLines[i].takeFirst(),
                      targetDoc = targetLines[i].takeFirst();
        EXPECT_EQ(targetIndex.value(targetDoc), sourceIndex.value(sourceDoc)) << "line " << i;
        ASSERT_EQ(targetLines[i], sourceLines[i]) << "line " << i;
    }
    // Whole values go over unchanged, not merely in their written form.
    EXPECT_EQ(one(*target, "SELECT SUM(QTY) FROM ITEM").toDouble(),
              one(*source,
                  "SELECT SUM(I.QTY) FROM ITEM I JOIN DOC D ON D.ID = I.DOCID WHERE "
                  "D.SKLID = 1 AND D.DOCDATE BETWEEN ? AND ?",
                  {from, to})
                  .toDouble());

    // The same file again replaces what the first import brought, and finds its articles.
    const qint64 articles = one(*target, "SELECT COUNT(*) FROM PL").toLongLong();
    ASSERT_EQ(importFile(file).articlesCreated, 0);
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM PL").toLongLong(), articles);
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM DOC WHERE DOCVOID = 0 AND ID > ?", {before})
                  .toLongLong(),
              one(*source,
                  "SELECT COUNT(*) FROM DOC WHERE DOCVOID = 0 AND SKLID = 1 AND "
                  "DOCDATE BETWEEN ? AND ?",
                  {from, to})
                  .toLongLong());
}

TEST_F(ExchangeTest, ValuesArriveAsWrittenAndTheSiteIsOurs) {
    const qint64 doc = addDoc(*source, kSourceSite, 0, 7, kMarch5,
                              {{"DOCTEXT", "O'Brien"},
                               {"NOTE", ""},
                               {"CNAME", QVariant()},
                               {"DOFF", QDateTime(kMarch5, QTime(14, 30))},
                               {"PAYSUM", 99999999.99},  // the largest sum a document holds
                               {"CREATOR", "ИВАН"},
                               {"CREATED", QDateTime(kMarch5, QTime(8, 0))}});
    addLine(*source, doc, addArticle(*source, "Желязо"), 2, 0.000001);
    ASSERT_EQ(importFile(exportSite(kMarch1, kMarch31)).status, SiteImport::Status::Done);
    fb::Statement q(target->tr(),
                    "SELECT SKLID, DOCTEXT, NOTE, CNAME, DOFF, PAYSUM, CREATOR, CREATED, DOCVOID "
                    "FROM DOC");
    q.open();
    ASSERT_TRUE(q.fetch());
    EXPECT_EQ(q.value("SKLID").toInt(), kTargetSite);
    EXPECT_EQ(q.value("DOCTEXT").toString(), "O\"Brien");
    EXPECT_FALSE(q.value("NOTE").isNull());
    EXPECT_EQ(q.value("NOTE").toString(), "");
    EXPECT_TRUE(q.value("CNAME").isNull());
    EXPECT_EQ(q.value("DOFF").toDateTime(), QDateTime(kMarch5, QTime(0, 0)));
    EXPECT_EQ(q.value("PAYSUM").toDouble(), 99999999.99);
    EXPECT_EQ(q.value("CREATOR").toString(), "ИВАН");
    EXPECT_EQ(q.value("CREATED").toDateTime(), QDateTime(kMarch5, QTime(0, 0)));
    EXPECT_EQ(q.value("DOCVOID").toInt(), 0);
    EXPECT_EQ(one(*target, "SELECT PRC FROM ITEM").toDouble(), 0.000001);
}

TEST_F(ExchangeTest, AFileEndingOnDocumentsImportsThemAll) {
    for (int n = 1; n <= 3; ++n) addDoc(*source, kSourceSite, n % 2, n, kMarch5);
    const QByteArray file = exportSite(kMarch1, kMarch31);
    const QStringList lines = linesOf(file);
    ASSERT_EQ(lines.size(), 6 + 3 * 61);
    EXPECT_EQ(lines[lines.size() - 61], "doc");
    const SiteImport::Outcome outcome = importFile(file);
    EXPECT_EQ(outcome.status, SiteImport::Status::Done);
    EXPECT_EQ(outcome.documents, 3);
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM DOC WHERE SKLID = ?", {kTargetSite}).toInt(), 3);
}

TEST_F(ExchangeTest, ANewArticleIsCreatedOnceUnderTheGroupOfTheSite) {
    const qint64 known = addArticle(*target, "Мед");
    const qint64 doc = addDoc(*source, kSourceSite, 0, 1, kMarch5);
    addLine(*source, doc, addArticle(*source, "Месинг – пакетиран"), 10, 7.5);
    addLine(*source, doc, addArticle(*source, "Мед"), 1, 9);
    const qint64 doc2 = addDoc(*source, kSourceSite, 0, 2, kMarch5);
    addLine(*source, doc2,
            one(*source, "SELECT ID FROM PL WHERE TEXT = ?", {"Месинг – пакетиран"}).toLongLong(),
            20, 8);
    const QByteArray file = exportSite(kMarch1, kMarch31);

    SiteImport::Outcome outcome = importFile(file);
    ASSERT_EQ(outcome.status, SiteImport::Status::Done);
    EXPECT_EQ(outcome.articlesCreated, 1);
    const qint64 group = one(*target,
                             "SELECT ID FROM PL WHERE TEXT = ? AND LVL = 1 AND NN = 0 "
                             "AND PID = 0",
                             {"НОВИ Варна - Запад"})
                             .toLongLong();
    ASSERT_GT(group, 0);
    fb::Statement q(target->tr(),
                    "SELECT ID, PID, NN, LVL, CODE1, TEXT1, MR, P1 FROM PL WHERE TEXT = ?");
    q.bindAll({"Месинг – пакетиран"});
    q.open();
    ASSERT_TRUE(q.fetch());
    const qint64 created = q.value("ID").toLongLong();
    EXPECT_EQ(q.row().mid(1),
              (QVector<QVariant>{group, 0, 3, "17 04 05", "Желязо и стомана", "КГ", 7.5}));
    EXPECT_FALSE(q.fetch());
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM ITEM WHERE PLID = ?", {created}).toInt(), 2);
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM ITEM WHERE PLID = ?", {known}).toInt(), 1);
    EXPECT_EQ(logText().count("creating PL item Месинг – пакетиран"), 1);

    ASSERT_EQ(importFile(file).articlesCreated, 0);  // found by name the second time
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM PL WHERE LVL = 1").toInt(), 2);
}

TEST_F(ExchangeTest, APurchaseAndASaleWithOneNumberKeepTheirLines) {
    const qint64 article = addArticle(*source, "Желязо");
    const qint64 purchase = addDoc(*source, kSourceSite, 0, 5, kMarch5);
    const qint64 sale = addDoc(*source, kSourceSite, 1, 5, kMarch5);
    addLine(*source, purchase, article, 100, 0.4);
    addLine(*source, sale, article, 60, 0.6);
    addLine(*source, purchase, article, 50, 0.4);
    ASSERT_EQ(importFile(exportSite(kMarch1, kMarch31)).status, SiteImport::Status::Done);
    auto quantity = [&](int type) {
        return one(*target,
                   "SELECT SUM(I.QTY) FROM ITEM I JOIN DOC D ON D.ID = I.DOCID WHERE D.DOCTYPE = ?",
                   {type})
            .toDouble();
    };
    EXPECT_EQ(quantity(0), 150);
    EXPECT_EQ(quantity(1), 60);
}

TEST_F(ExchangeTest, ALineWithoutItsDocumentIsLoggedAndSkipped) {
    const qint64 doc = addDoc(*source, kSourceSite, 0, 41, kMarch5);
    addLine(*source, doc, addArticle(*source, "Желязо"), 1, 1);
    QStringList lines = linesOf(exportSite(kMarch1, kMarch31));
    lines[6 + 61 + 2] = "999999";  // the line's DOCID
    const SiteImport::Outcome outcome = importFile(fileOf(lines));
    EXPECT_EQ(outcome.status, SiteImport::Status::Done);
    EXPECT_EQ(outcome.linesWithoutDocument, 1);
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM ITEM").toInt(), 0);
    EXPECT_TRUE(logText().contains("not found doc 41 05.03.2014"));
}

TEST_F(ExchangeTest, AnsweringNoChangesNothing) {
    addDoc(*source, kSourceSite, 0, 1, kMarch5);
    addDoc(*target, kTargetSite, 0, 1, kMarch5);
    const QStringList before = snapshot(*target);
    SiteImport importer(*target, prompts);
    ASSERT_FALSE(importer.load(writeFile(exportSite(kMarch1, kMarch31))));
    EXPECT_EQ(importer.siteId(), kTargetSite);
    const SiteImport::Outcome outcome = importer.merge();  // no answer: No
    EXPECT_EQ(outcome.status, SiteImport::Status::Declined);
    EXPECT_EQ(outcome.message, "Обработката приключи");
    EXPECT_EQ(snapshot(*target), before);
}

// Every kind of broken file is refused whole, before anything changes, and the
// message names the line that is wrong.
TEST_F(ExchangeTest, MalformedFilesChangeNothingAndNameTheLine) {
    const qint64 article = addArticle(*source, "Желязо");
    for (int n = 1; n <= 2; ++n) {
        const qint64 doc = addDoc(*source, kSourceSite, 0, n, kMarch5, {{"CNAME", "Иван"}});
        addLine(*source, doc, article, n, 0.5);
        addLine(*source, doc, article, n, 0.6);
    }
    const QStringList good = linesOf(exportSite(kMarch1, kMarch31));
    ASSERT_EQ(good.size(), 6 + 2 * 61 + 4 * 20);
    addDoc(*target, kTargetSite, 0, 1, kMarch5);
    addLine(*target, addDoc(*target, kTargetSite, 1, 2, kMarch5), addArticle(*target, "Мед"), 1, 2);

    auto doc = [](int record, const char* column) {  // the line of a document's value
        int i = 0;
        while (qstrcmp(exchange::kDocColumns[i], column) != 0) ++i;
        return 6 + record * 61 + 1 + i;
    };
    const int firstItem = 6 + 2 * 61;
    struct Case {
        const char* name;
        std::function<void(QList<QByteArray>&)> spoil;
        QString message;  // the outcome's message holds this
    };
    auto setBytes = [](int line, const QByteArray& bytes) {
        return [=](QList<QByteArray>& l) { l[line] = bytes; };
    };
    auto set = [&](int line, const QString& text) { return setBytes(line, fb::toWin1251(text)); };
    auto onLine = [](int line) {
        return QStringLiteral("Грешка на ред %1 от файла").arg(line + 1);
    };
    const QList<Case> cases = {
        {"wrong version", set(0, "004"), "Несъвместима версия на данните"},
        {"no version", [](QList<QByteArray>& l) { l.clear(); }, "Несъвместима версия на данните"},
        {"unknown site", set(3, "Бургас"), "Грешка: Не намирам склад Бургас"},
        {"bad period", set(2, "31.03.2014"), onLine(2) + ": очаква се ден"},
        {"bad count", set(5, "много"), onLine(5) + ": очаква се брой записи"},
        {"header cut short", [](QList<QByteArray>& l) { l = l.mid(0, 4); },
         onLine(4) + ": заглавието на файла е непълно"},
        {"truncated record", [](QList<QByteArray>& l) { l.resize(l.size() - 5); },
         onLine(firstItem + 3 * 20) + ": записът „item“ е непълен"},
        {"record missing a line", [&](QList<QByteArray>& l) { l.removeAt(doc(0, "EEOID")); },
         onLine(6 + 60) + ": записът от ред 7 е непълен"},
        {"wrong document count", set(4, "3"),
         onLine(4) + ": заглавието обявява 3 документа, а във файла има 2"},
        {"wrong line count", set(5, "5"), onLine(5) + ": заглавието обявява 5 реда"},
        {"bad keyword", set(firstItem + 20, "itme"),
         QStringLiteral("Грешка: невалиден код itme на позиция %1").arg(firstItem + 20)},
        {"bad literal", set(doc(1, "CNAME"), "Иван"),
         onLine(doc(1, "CNAME")) + ": очаква се текст в апострофи"},
        {"bad number", set(firstItem + 1 + exchange::ItemQty, "1,5"),
         onLine(firstItem + 1 + exchange::ItemQty) + ": очаква се число"},
        {"bad date", set(doc(1, "DOCDATE"), "'31.02.2014'"),
         onLine(doc(1, "DOCDATE")) + ": няма такава дата"},
        {"number too big", set(doc(0, "DOCTYPE"), "70000"),
         onLine(doc(0, "DOCTYPE")) + ": числото „70000“ не се побира в колоната"},
        {"text too long", set(doc(0, "PAYCURR"), "'EURO'"),
         onLine(doc(0, "PAYCURR")) + ": текстът „EURO“ е по-дълъг от 3 знака"},
        {"text Windows-1251 cannot hold", setBytes(doc(1, "CNAME"), "'\xC8\x98'"),
         onLine(doc(1, "CNAME")) + ": байт 0x98 не е знак от Windows-1251 (DOC.CNAME)"},
        {"quantity past its range", set(firstItem + 1 + exchange::ItemQty, "1E300"),
         onLine(firstItem + 1 + exchange::ItemQty) +
             ": числото „1E300“ не се побира в колоната (от -9999999.999 до 9999999.999)"},
        {"document number past its range", set(doc(0, "DOCNUM"), "9223372036854775807"),
         onLine(doc(0, "DOCNUM")) + ": числото „9223372036854775807“ не се побира в колоната "
                                    "(от 0 до 999999999) (DOC.DOCNUM)"},
        {"two signs", set(doc(0, "DOCTYPE"), "+-1"),
         onLine(doc(0, "DOCTYPE")) + ": очаква се цяло число, а не „+-1“"},
        {"document outside the period", set(doc(1, "DOCDATE"), "'01.04.2014'"),
         onLine(doc(1, "DOCDATE")) + ": документът е с дата '01.04.2014' извън периода на "
                                     "файла, от 01.03.2014 до 31.03.2014 (DOC.DOCDATE)"},
        {"undated document", set(doc(0, "DOCDATE"), "null"),
         onLine(doc(0, "DOCDATE")) + ": документът е с дата null извън периода"},
        {"long bad keyword", setBytes(firstItem + 20, QByteArray(5'000'000, 'x')),
         "Грешка: невалиден код " + QString(40, 'x') + "… на позиция"},
        {"bad keyword with a NUL byte", setBytes(firstItem + 20, QByteArray("it\0em", 5)),
         QStringLiteral("Грешка: невалиден код it?em на позиция %1").arg(firstItem + 20)},
        {"long unknown site", set(3, QString(100'000, u'Б')),
         "Грешка: Не намирам склад " + QString(40, u'Б') + "…"},
    };
    const QStringList before = snapshot(*target);
    for (const Case& c : cases) {
        QList<QByteArray> lines;
        for (const QString& l : good) lines << fb::toWin1251(l);
        c.spoil(lines);
        QByteArray file;
        for (const QByteArray& l : lines) file += l + "\r\n";
        prompts.questions.clear();
        const SiteImport::Outcome outcome = importFile(file);
        EXPECT_EQ(outcome.status, SiteImport::Status::Refused) << c.name;
        EXPECT_TRUE(outcome.message.contains(c.message))
            << c.name << ": " << outcome.message.toStdString().substr(0, 300);
        EXPECT_LT(outcome.message.size(), 300) << c.name;
        EXPECT_TRUE(prompts.questions.isEmpty()) << c.name;  // refused before asking
        EXPECT_EQ(snapshot(*target), before) << c.name;
    }
}

// A failure the file cannot show (here a trigger) comes half-way through:
// the deletions and inserts before it go back too.
TEST_F(ExchangeTest, ADatabaseErrorHalfWayUndoesTheWholeImport) {
    const qint64 article = addArticle(*source, "Желязо");
    for (int n = 1; n <= 3; ++n)
        addLine(*source, addDoc(*source, kSourceSite, 0, n, kMarch5), article, n, 1,
                {{"ALT", n == 3 ? "ГРЕШКА" : "ред"}});
    addDoc(*target, kTargetSite, 0, 1, kMarch5);
    for (const char* ddl : {"CREATE EXCEPTION E_REFUSED 'Отказан ред'",
                            "CREATE TRIGGER ITEM_REFUSE FOR ITEM BEFORE INSERT AS BEGIN "
                            "IF (NEW.ALT = 'ГРЕШКА') THEN EXCEPTION E_REFUSED; END"}) {
        fb::Statement q(target->tr(), ddl);
        q.execute();
        target->commitRetaining();
    }
    const QStringList before = snapshot(*target);
    const SiteImport::Outcome outcome = importFile(exportSite(kMarch1, kMarch31));
    EXPECT_EQ(outcome.status, SiteImport::Status::Refused);
    const int lastItem = 6 + 3 * 61 + 2 * 20;
    EXPECT_TRUE(outcome.message.startsWith(
        QStringLiteral("Грешка на ред %1 от файла: базата данни не прие записа").arg(lastItem + 1)))
        << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.endsWith("Данните в базата не са променени."));
    EXPECT_EQ(snapshot(*target), before);
    target->commitRetaining();
    EXPECT_EQ(snapshot(*targetDb.connect()), before);  // what another seat sees
}

// A document imported back into its own database keeps the certificate link of
// the file; the certificate still names the original, now deleted: both are
// left as they are, and the message names the document to check.
TEST_F(ExchangeTest, LinkedDocumentsAreNamedAndTheirLinksLeftAlone) {
    const QDate march5(2014, 3, 5);
    const qint64 doc = addDoc(*source, kSourceSite, 0, 7, march5);
    const qint64 mps = insertRow(*source, "MPS",
                                 {{"SKLID", kSourceSite},
                                  {"DOCTYPE", 2},
                                  {"DOCNUM", 1},
                                  {"DOCDATE", march5},
                                  {"DOCID", doc}});
    ASSERT_TRUE(source->ExecQuery(
        QStringLiteral("UPDATE DOC SET MPSID = %1 WHERE ID = %2").arg(mps).arg(doc), true));
    addDoc(*source, kSourceSite, 0, 8, march5);
    const QByteArray file = exportSite(QDate(2014, 3, 1), QDate(2014, 3, 31));
    prompts.confirmAnswers = {true};
    SiteImport importer(*source, prompts);
    ASSERT_FALSE(importer.load(writeFile(file)));
    const SiteImport::Outcome outcome = importer.merge();
    ASSERT_EQ(outcome.status, SiteImport::Status::Done) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message,
              "Обработката приключи\nДокументи с връзка към удостоверение за ИУМПС или документ за "
              "ИУЕЕО от файла (връзките не са променени; проверете ги): № 7 от 05.03.2014");
    EXPECT_EQ(one(*source, "SELECT DOCID FROM MPS WHERE ID = ?", {mps}).toLongLong(), doc);
    EXPECT_EQ(one(*source, "SELECT DOCVOID FROM DOC WHERE ID = ?", {doc}).toInt(), 1);
    EXPECT_EQ(
        one(*source, "SELECT COUNT(*) FROM DOC WHERE DOCVOID = 0 AND MPSID = ?", {mps}).toInt(), 1);
}

// Of two articles with one name the first is the one a line takes.
TEST_F(ExchangeTest, ALineTakesTheFirstOfTwoArticlesWithItsName) {
    const QDate march5(2014, 3, 5);
    addLine(*source, addDoc(*source, kSourceSite, 0, 1, march5), addArticle(*source, "Желязо"), 2,
            0.4);
    const qint64 first = addArticle(*target, "Желязо");
    addArticle(*target, "Желязо");
    ASSERT_EQ(importFile(exportSite(QDate(2014, 3, 1), QDate(2014, 3, 31))).status,
              SiteImport::Status::Done);
    EXPECT_EQ(one(*target, "SELECT PLID FROM ITEM").toLongLong(), first);
}
