#include "core/data_module.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTextStream>
#include <cmath>

#include "core/app_globals.h"
#include "core/config_table.h"
#include "core/firebird/db_error.h"
#include "core/firebird/statement.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/password_hash.h"
#include "core/settings_table.h"

Tdm::Tdm(QObject* parent) : QObject(parent) {}

Tdm::~Tdm() {
    if (sessionOpen) session_.finish();
}

void Tdm::commitRetaining() {
    session_.commitRetaining();
}

void Tdm::freshTransaction() {
    session_.freshTransaction();
}

fb::ConnectParams Tdm::connectParams(const QString& database) {
    QSettings ini(globals().settingsFileName, QSettings::IniFormat);
    auto pick = [&](const char* env, const char* key, const char* def) {
        const QString v = qEnvironmentVariable(env);
        if (!v.isEmpty()) return v;
        return ini.value(key, QString::fromLatin1(def)).toString();
    };
    return {database, pick("ISC_USER", "database/user", "SYSDBA"),
            pick("ISC_PASSWORD", "database/password", "masterkey")};
}

bool Tdm::tryOpenDatabase(const QString& name) {
    lastOpenError_.clear();
    const fb::ConnectParams params = connectParams(name);
    try {
        session_.open(params);
    } catch (const fb::ConnectionLost& e) {
        lastOpenError_ = e.reason();
    } catch (const fb::DbError& e) {
        lastOpenError_ = e.message();
    }
    if (!lastOpenError_.isEmpty()) {
        if (!params.password.isEmpty()) lastOpenError_.replace(params.password, "***");
        return false;
    }
    globals().databaseName = name;
    sessionOpen = true;
    return true;
}

QVariant Tdm::GetQueryResult(const QString& sql, bool commit, const QVariantList& params) {
    if (commit) commitRetaining();
    struct CommitAfter {
        Tdm& dm;
        bool commit;
        ~CommitAfter() {
            if (!commit) return;
            try {
                dm.commitRetaining();
            } catch (const fb::DbError&) {
            }
        }
    } after{*this, commit};
    fb::Statement q(tr(), sql);
    q.bindAll(params);
    q.open();
    return q.fetch() && q.columnCount() > 0 ? q.value(0) : QVariant();
}

QStringList Tdm::GetQueryResultSL(const QString& sql, bool byRows, const QVariantList& params) {
    commitRetaining();
    QStringList out;
    {
        fb::Statement q(tr(), sql);
        q.bindAll(params);
        q.open();
        if (!byRows) {
            if (q.fetch())
                for (const QVariant& v : q.row()) out << v.toString();
        } else {
            while (q.fetch()) out << q.value(0).toString();
        }
    }
    commitRetaining();
    return out;
}

ListEntries Tdm::GetQueryResultSLWithIds(const QString& sql, const QVariantList& params) {
    commitRetaining();
    ListEntries out;
    {
        fb::Statement q(tr(), sql);
        q.bindAll(params);
        q.open();
        while (q.fetch()) out.append({q.value(1).toString(), q.value(0).toLongLong()});
    }
    commitRetaining();
    return out;
}

bool Tdm::ExecQuery(const QString& sql, bool commit, const QVariantList& params) {
    bool ok = true;
    try {
        if (commit) commitRetaining();
        fb::Statement q(tr(), sql);
        q.bindAll(params);
        q.execute();
    } catch (const fb::DbError&) {
        ok = false;
    }
    try {
        if (commit) commitRetaining();
    } catch (const fb::DbError&) {
        ok = false;
    }
    // Values are bound, so the text logged never holds one (nor a password).
    if (!ok) WriteLog(sql);
    return ok;
}

qint64 Tdm::run(const QString& sql, const QVariantList& params) {
    fb::Statement q(tr(), sql);
    q.bindAll(params);
    q.execute();
    return q.affectedRows();
}

qint64 Tdm::InsertReturningId(const QString& sql, const QVariantList& params) {
    fb::Statement q(tr(), sql);
    q.bindAll(params);
    q.execute();
    return q.hasRow() ? q.value(0).toLongLong() : 0;
}

void Tdm::WriteLog(const QString& text) {
    QFile f(globals().logFileName);
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&f);
    // ISO time stamps sort and read the same on every seat, whatever its region.
    out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << ' '
        << text << '\n';
}

QString Tdm::cfgRead(const QString& section, const QString& key, const QString& def) {
    return ConfigTable(*this).read(section, key, def);
}

int Tdm::settingInt(const QString& text) {
    return ConfigTable::toInt(text);
}

QString Tdm::cfgLoadStr(const QString& section, const QString& key, const QString& def) {
    try {
        return cfgRead(section, key, def);
    } catch (const fb::DbError&) {
        return QStringLiteral("<err>");
    }
}

int Tdm::cfgLoadInt(const QString& section, const QString& key, int def) {
    return settingInt(cfgLoadStr(section, key, QString::number(def)));
}

void Tdm::cfgStore(const QString& section, const QString& key, const QString& value) {
    ConfigTable(*this).store(section, key, value);
}

bool Tdm::cfgSaveStr(const QString& section, const QString& key, const QString& value) {
    try {
        cfgStore(section, key, value);
        return true;
    } catch (const fb::DbError& e) {
        WriteLog("Cannot save setting " + section + "/" + key + ": " + e.message());
        return false;
    }
}

bool Tdm::cfgSaveInt(const QString& section, const QString& key, int value) {
    return cfgSaveStr(section, key, QString::number(value));
}

qint64 Tdm::latest(NumberSeries series, int sklId, int docType) {
    try {
        return latestNumber(*this, series, sklId, docType);
    } catch (const fb::DbError&) {
        return 0;
    }
}

qint64 Tdm::getLatestNDoc(int sklId, int docType) {
    return latest(NumberSeries::Doc, sklId, docType);
}
qint64 Tdm::getLatestMPSNum(int sklId, int docType) {
    return latest(NumberSeries::Mps, sklId, docType);
}
qint64 Tdm::getLatestEEONum(int sklId, int docType) {
    return latest(NumberSeries::Eeo, sklId, docType);
}
qint64 Tdm::getLatestKKNum(int sklId, int docType) {
    return latest(NumberSeries::Kk, sklId, docType);
}

std::optional<ListEntries> Tdm::get_skl_list() {
    try {
        return lookups::sites(*this);
    } catch (const fb::DbError&) {
        return std::nullopt;
    }
}

double Tdm::ratio(const char* column, const QDate& date) {
    try {
        return lookups::ratio(*this, column, date);
    } catch (const fb::DbError&) {
        return 0;
    }
}

double Tdm::get_usd_ratio(const QDate& date) {
    return ratio("RUSD", date);
}
double Tdm::get_eur_ratio(const QDate& date) {
    return ratio("REUR", date);
}

double roundPrice5(double value) {
    const double scaled = value * 100000.0;
    const double lower = std::floor(scaled);
    // A tie within the noise of binary fractions goes to the even digit.
    if (std::fabs(scaled - lower - 0.5) < 1e-7)
        return (std::fmod(lower, 2.0) == 0 ? lower : lower + 1) / 100000.0;
    return std::round(scaled) / 100000.0;
}

double Tdm::get_sell_price_bgl(qint64 articleId) {
    return lookups::sellPriceBgl(*this, articleId);
}

bool Tdm::checkUsernamePassword(const QString& user, const QString& password) {
    // Read errors raise: an unreadable user list never lets anyone in.
    bool result = settingInt(cfgRead("security", "disabled", "1")) == 1;
    for (const auto& [userKey, passKey] : cfg::loginPairs()) {
        if (cfgRead("security", userKey.key, userKey.defaultValue) != user) continue;
        const QString stored = cfgRead("security", passKey.key, passKey.defaultValue);
        if (!verifyPassword(stored, password)) continue;
        result = true;
        // A password kept plain from an older database is hashed once it is proven.
        if (!stored.isEmpty() && !isPasswordHash(stored) &&
            cfgSaveStr("security", passKey.key, hashPassword(password))) {
            try {
                commitRetaining();
            } catch (const fb::DbError& e) {
                WriteLog(e.message());  // stays plain until the next login
            }
        }
    }
    return result;
}

void Tdm::setAuditUser(const QString& user) {
    const QString name = user.trimmed();
    try {
        GetQueryResult(
            "SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZELVANT_USER', ?) "
            "FROM RDB$DATABASE",
            false, {name.isEmpty() ? QVariant() : QVariant(name)});
    } catch (const fb::DbError& e) {
        WriteLog(e.message());  // the audit falls back to the database account
    }
}
