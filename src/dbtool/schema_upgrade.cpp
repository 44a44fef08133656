#include "dbtool/schema_upgrade.h"

#include <QFile>
#include <QRegularExpression>

#include "core/data_module.h"
#include "core/firebird/statement.h"
#include "core/schema_version.h"
#include "dbtool/sql_script.h"

const QVector<UpgradeStep>& upgradeSteps() {
    static const QVector<UpgradeStep> steps = {
        // With an index on the lines' article the optimizer walks every line
        // in article order for the stock reports.
        {1,
         {"EXECUTE BLOCK AS BEGIN "
          "IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_ITEM_PLID')) THEN "
          "EXECUTE STATEMENT 'DROP INDEX IX_ITEM_PLID'; END"}},
    };
    return steps;
}

namespace {

const QRegularExpression::PatternOption kNoCase = QRegularExpression::CaseInsensitiveOption;

// The column definitions of a CREATE TABLE, by column name.
QVector<std::pair<QString, QString>> columnDefinitions(const QString& sql) {
    QVector<std::pair<QString, QString>> out;
    const int open = sql.indexOf('('), close = sql.lastIndexOf(')');
    const QString body = sql.mid(open + 1, close - open - 1);
    int depth = 0, start = 0;
    auto take = [&](int end) {
        const QString item = body.mid(start, end - start).trimmed();
        const QString name = item.section(QRegularExpression("\\s+"), 0, 0).toUpper();
        if (!item.isEmpty() && name != "CONSTRAINT") out.push_back({name, item});
    };
    for (int i = 0; i < body.size(); ++i) {
        if (body[i] == '(') ++depth;
        if (body[i] == ')') --depth;
        if (body[i] == ',' && depth == 0) {
            take(i);
            start = i + 1;
        }
    }
    take(body.size());
    return out;
}

}  // namespace

SchemaUpgrade::SchemaUpgrade(Tdm& dm, const QString& scriptsFolder, Say say)
    : dm_(dm), folder_(scriptsFolder), say_(std::move(say)) {}

void SchemaUpgrade::run() {
    const int from = databaseSchemaVersion(dm_);
    // reference.sql is left out: the waste codes are the yard's own (NAR is in every shape).
    for (const char* file : {"schema.sql", "derived.sql", "procedures.sql"})
        runScript(folder_ + '/' + file);
    runSteps(from);
    alignGenerators();
    say_(QStringLiteral("Производните данни наново: салда по години, ключове на контрагентите"));
    execute("EXECUTE PROCEDURE OPENING_REBUILD");
    execute("EXECUTE PROCEDURE CPARTY_REBUILD");
    execute(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (%1)")
                .arg(programSchemaVersion()));
}

void SchemaUpgrade::runScript(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Няма файл %1").arg(file).toStdString());
    say_(QStringLiteral("Скрипт %1").arg(file));
    for (const ScriptStatement& s : splitScript(QString::fromUtf8(f.readAll()))) {
        try {
            runStatement(s.text);
        } catch (const fb::DbError& e) {
            throw std::runtime_error(QStringLiteral("%1, ред %2: %3")
                                         .arg(file)
                                         .arg(s.line)
                                         .arg(e.message())
                                         .toStdString());
        }
    }
}

void SchemaUpgrade::runStatement(const QString& sql) {
    static const QRegularExpression table("^CREATE\\s+(GLOBAL\\s+TEMPORARY\\s+)?TABLE\\s+(\\w+)",
                                          kNoCase);
    static const QRegularExpression index(
        "^CREATE\\s+(UNIQUE\\s+)?((ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+(\\w+)", kNoCase);
    static const QRegularExpression sequence("^CREATE\\s+(SEQUENCE|GENERATOR)\\s+(\\w+)", kNoCase);
    static const QRegularExpression code("^CREATE\\s+(TRIGGER|PROCEDURE|FUNCTION)\\b", kNoCase);
    static const QRegularExpression createOrAlter("^CREATE\\s+OR\\s+ALTER\\b", kNoCase);
    static const QRegularExpression insert("^INSERT\\s+INTO\\s+(\\w+)", kNoCase);
    static const QRegularExpression commit("^COMMIT$", kNoCase);
    QRegularExpressionMatch m;
    if ((m = table.match(sql)).hasMatch()) {
        ensureTable(m.captured(2).toUpper(), sql);
    } else if ((m = index.match(sql)).hasMatch()) {
        if (!exists("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", m.captured(4)))
            execute(sql);
    } else if ((m = sequence.match(sql)).hasMatch()) {
        if (!exists("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?", m.captured(2)))
            execute(sql);
    } else if (code.match(sql).hasMatch()) {
        execute(QString(sql).replace(0, 6, QStringLiteral("CREATE OR ALTER")));
    } else if (createOrAlter.match(sql).hasMatch()) {
        execute(sql);
    } else if ((m = insert.match(sql)).hasMatch()) {
        if (created_.contains(m.captured(1).toUpper())) execute(sql);
    } else if (!commit.match(sql).hasMatch()) {
        // Anything else could change rows the yard has: it belongs in a step.
        throw std::runtime_error(
            QStringLiteral("Непозната команда в скрипта: %1").arg(sql.left(60)).toStdString());
    }
}

void SchemaUpgrade::ensureTable(const QString& name, const QString& sql) {
    if (!exists("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", name)) {
        say_(QStringLiteral("Нова таблица %1").arg(name));
        execute(sql);
        created_ << name;
        return;
    }
    for (const auto& [column, definition] : columnDefinitions(sql)) {
        if (exists(
                QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                               "AND RDB$FIELD_NAME = ?")
                    .arg(name),
                column))
            continue;
        say_(QStringLiteral("Нова колона %1.%2").arg(name, column));
        execute(QStringLiteral("ALTER TABLE %1 ADD %2").arg(name, definition));
    }
}

void SchemaUpgrade::runSteps(int fromVersion) {
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.version <= fromVersion || step.version > programSchemaVersion()) continue;
        say_(QStringLiteral("Стъпка към версия %1").arg(step.version));
        for (const QString& sql : step.statements) execute(sql);
    }
}

// A generator made now, or one the old program left behind its table, would
// give keys already in use.
void SchemaUpgrade::alignGenerators() {
    const QStringList pairs = dm_.GetQueryResultSL(
        "SELECT TRIM(G.RDB$GENERATOR_NAME) || ' ' || TRIM(R.RDB$RELATION_NAME) "
        "FROM RDB$GENERATORS G JOIN RDB$RELATIONS R "
        "ON G.RDB$GENERATOR_NAME = 'GEN_' || TRIM(R.RDB$RELATION_NAME) || '_ID' "
        "WHERE EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS F WHERE F.RDB$RELATION_NAME = "
        "R.RDB$RELATION_NAME AND F.RDB$FIELD_NAME = 'ID')",
        true);
    for (const QString& pair : pairs) {
        const QString generator = pair.section(' ', 0, 0), table = pair.section(' ', 1, 1);
        const qint64 top =
            dm_.GetQueryResult(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(table),
                               false)
                .toLongLong();
        const qint64 now =
            dm_.GetQueryResult(
                   QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator), false)
                .toLongLong();
        if (now >= top) continue;
        say_(QStringLiteral("Генератор %1 след ключовете на %2 (%3)")
                 .arg(generator, table)
                 .arg(top));
        execute(QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(generator).arg(top));
    }
}

void SchemaUpgrade::execute(const QString& sql) {
    // Each on its own: the next statement may use what this one made.
    executeRaw(dm_.tr(), sql);
    dm_.tr().commit();
}

bool SchemaUpgrade::exists(const QString& query, const QString& name) {
    return dm_.GetQueryResult(query, false, {name.toUpper()}).isValid();
}
