#include <QProcess>

#include "exchange_fixture.h"

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

ToolRun runTool(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QDir(ZELVANT_BUILD_DIR).filePath("bin/zelvant-exchange"), args);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

// The tool runs as its own process, so the test lets go of the databases first
// (the embedded engine gives a file to one process at a time).
class ExchangeToolTest : public ExchangeTest {
protected:
    void letGo() {
        source.reset();
        target.reset();
    }
    void takeBack() {
        source = sourceDb.connect();
        target = targetDb.connect();
    }
};

TEST_F(ExchangeToolTest, ExportWritesTheSameFileAsTheDialog) {
    const QDate march5(2014, 3, 5);
    addLine(*source, addDoc(*source, kSourceSite, 0, 1, march5), addArticle(*source, "Желязо"), 1,
            2);
    addDoc(*source, kSourceSite, 1, 1, march5);
    const QString file = dir.filePath("site1.txt");
    letGo();
    EXPECT_EQ(runTool({}).exitCode, 2);
    EXPECT_EQ(runTool({"export", sourceDb.path(), "1", "05.03.2014", "2014-03-31", file}).exitCode,
              2);
    EXPECT_EQ(runTool({"import", sourceDb.path()}).exitCode, 2);
    const ToolRun unknown =
        runTool({"export", sourceDb.path(), "9", "2014-03-01", "2014-03-31", file});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.startsWith("Няма склад с номер 9.\n"));
    const ToolRun ok = runTool({"export", sourceDb.path(), "1", "2014-03-01", "2014-03-31", file});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, "Записани са 2 документа.\n");
    takeBack();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), exportSite(QDate(2014, 3, 1), QDate(2014, 3, 31)));
}

TEST_F(ExchangeToolTest, ImportAsksUnlessToldYesAndRefusesABadFileWhole) {
    const QDate march5(2014, 3, 5);
    addDoc(*source, kSourceSite, 0, 1, march5);
    addDoc(*target, kTargetSite, 0, 1, march5);
    const QByteArray good = exportSite(QDate(2014, 3, 1), QDate(2014, 3, 31));
    QStringList lines = linesOf(good);
    lines[4] = "2";
    const QString bad = dir.filePath("bad.txt");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fileOf(lines));
    f.close();
    const QString path = writeFile(good);
    const QStringList before = snapshot(*target);
    letGo();

    const ToolRun refused = runTool({"import", targetDb.path(), bad, "--yes"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith("Грешка на ред 5 от файла: заглавието обявява 2 документа"))
        << refused.err.toStdString();
    const ToolRun declined = runTool({"import", targetDb.path(), path}, "н\n");
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains("Нищо не е променено.")) << declined.err.toStdString();
    takeBack();
    EXPECT_EQ(snapshot(*target), before);
    letGo();

    const ToolRun asked = runTool({"import", targetDb.path(), path}, "д\n");
    EXPECT_EQ(asked.exitCode, 0) << asked.err.toStdString();
    EXPECT_TRUE(
        asked.err.startsWith("Да обединя ли данните от обект Варна - Запад за периода от "
                             "01.03.2014 до 31.03.2014? [д/Н]"));
    EXPECT_TRUE(asked.out.startsWith("Обработката приключи\nДокументи: 1, редове: 0"));
    const ToolRun yes = runTool({"import", targetDb.path(), path, "--yes"});
    EXPECT_EQ(yes.exitCode, 0) << yes.err.toStdString();
    takeBack();
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM DOC WHERE DOCVOID = 0").toInt(), 1);
    EXPECT_EQ(one(*target, "SELECT COUNT(*) FROM DOC").toInt(), 3);
}

// A database another process holds: the engine's own reason follows the message.
TEST_F(ExchangeToolTest, ADatabaseHeldElsewhereIsRefusedWithTheEnginesReason) {
    const ToolRun held = runTool(
        {"export", sourceDb.path(), "1", "2014-03-01", "2014-03-31", dir.filePath("held.txt")});
    EXPECT_EQ(held.exitCode, 1);
    const QStringList lines = held.err.trimmed().split('\n');
    ASSERT_GE(lines.size(), 2) << held.err.toStdString();
    EXPECT_EQ(lines[0], "Не мога да отворя базата данни " + sourceDb.path());
    EXPECT_FALSE(lines[1].trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("held.txt")));
}
