#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/app_globals.h"
#include "core/firebird/statement.h"
#include "core/firebird/win1251.h"
#include "exchange/site_export.h"
#include "exchange/site_import.h"
#include "scripted_prompter.h"
#include "test_db.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Two databases: the source site's and the target's, whose site is spelt in
// another letter case.
class ExchangeTest : public ::testing::Test {
protected:
    static constexpr qint64 kSourceSite = 1, kTargetSite = 3;
    inline static const QString kSourceName = "Варна - Запад", kTargetName = "ВАРНА - ЗАПАД";

    ExchangeTest() {
        initGlobals(dir.filePath("zelvant"), {});
        insertRow(*source, "SKL", {{"ID", kSourceSite}, {"NAM", kSourceName}});
        insertRow(*source, "SKL", {{"ID", 2}, {"NAM", "Девня"}});
        insertRow(*target, "SKL", {{"ID", 2}, {"NAM", "Девня"}});
        insertRow(*target, "SKL", {{"ID", kTargetSite}, {"NAM", kTargetName}});
    }

    QByteArray exportSite(const QDate& from, const QDate& to, qint64 site = kSourceSite,
                          const QString& name = kSourceName) {
        return SiteExport(*source).build(site, name, from, to);
    }
    QString writeFile(const QByteArray& content) {
        const QString path = dir.filePath("export.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // Imports into the target as the operator answering Yes.
    SiteImport::Outcome importFile(const QByteArray& content) {
        prompts.confirmAnswers = {true};
        SiteImport importer(*target, prompts);
        if (auto refusal = importer.load(writeFile(content))) return *refusal;
        return importer.merge();
    }

    static qint64 addDoc(Tdm& dm, qint64 site, int type, qint64 number, const QDate& date,
                         QVariantMap more = {}) {
        more.insert({{"SKLID", site}, {"DOCTYPE", type}, {"DOCNUM", number}, {"DOCDATE", date}});
        return insertRow(dm, "DOC", more);
    }
    static qint64 addArticle(Tdm& dm, const QString& name) {
        static const QString group = "Черни метали";
        QVariant pid = dm.GetQueryResult("SELECT ID FROM PL WHERE TEXT = ?", false, {group});
        if (pid.isNull())
            pid = insertRow(dm, "PL", {{"PID", 0}, {"NN", 0}, {"LVL", 1}, {"TEXT", group}});
        return insertRow(dm, "PL",
                         {{"PID", pid},
                          {"NN", 0},
                          {"LVL", 3},
                          {"TEXT", name},
                          {"CODE1", "17 04 05"},
                          {"TEXT1", "Желязо и стомана"},
                          {"MR", "КГ"},
                          {"P1", 0.45}});
    }
    static qint64 addLine(Tdm& dm, qint64 doc, qint64 article, double qty, double prc,
                          const QVariantMap& more = {}) {
        QVariantMap values{{"DOCID", doc}, {"PLID", article}, {"ALT", "ред"},    {"QTY", qty},
                           {"PRC", prc},   {"RAT", 1.0},      {"TOT", qty * prc}};
        values.insert(more);
        return insertRow(dm, "ITEM", values);
    }

    // Every row of the tables an import touches, to show that nothing moved.
    static QStringList snapshot(Tdm& dm) {
        QStringList rows;
        for (const char* table : {"DOC", "ITEM", "PL"}) {
            fb::Statement q(dm.tr(), QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
            q.open();
            while (q.fetch()) {
                QStringList values{table};
                for (const QVariant& v : q.row()) values << (v.isNull() ? "<null>" : v.toString());
                rows << values.join('|');
            }
        }
        return rows;
    }
    static QVariant one(Tdm& dm, const QString& sql, const QVariantList& params = {}) {
        return dm.GetQueryResult(sql, false, params);
    }

    // Lines of a file as text; the file's own line ends are CR LF.
    static QByteArray fileOf(const QStringList& lines) {
        QByteArray out;
        for (const QString& line : lines) out += fb::toWin1251(line) + "\r\n";
        return out;
    }
    static QStringList linesOf(const QByteArray& file) {
        QStringList lines = fb::fromWin1251(file).split("\r\n");
        EXPECT_EQ(lines.takeLast(), QString());  // the last line ends with CR LF too
        return lines;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompts;
    TestDb sourceDb, targetDb;
    std::unique_ptr<Tdm> source = sourceDb.connect(), target = targetDb.connect();
};
