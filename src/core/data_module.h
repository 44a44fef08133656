#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/db_session.h"

enum class NumberSeries;
// An entry of a list read by rows with IDs: the text shown and the ID it carries.
struct ListEntry {
    QString text;
    qint64 id = 0;
    bool operator==(const ListEntry&) const = default;
};
using ListEntries = QList<ListEntry>;

// The data module: the one connection and the one transaction of this seat
// (DbSession), the query helpers, and the operations over the settings kept in
// CONFIG (ConfigTable), the numbering (numbering.h) and the lookups (lookups.h)
// with the defaults their callers expect. Values travel as bound parameters
// ("?" in the SQL text, in order).
class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;  // commits at the end of the run (rolls back if that fails)

    // A database was opened for this run; cleared when the login is given up,
    // so that the end of the run commits nothing.
    bool sessionOpen = false;

    fb::Attachment& db() { return session_.db(); }
    fb::Transaction& tr() { return session_.tr(); }
    // Publishes this seat's work; inside a UnitOfWork it waits for the
    // outermost unit's commit.
    void commitRetaining();
    // At a safe point (a list reload: no form open, no command running) the
    // transaction is committed for good and the next statement starts a new
    // one. Commit retaining alone keeps the server's oldest snapshot where
    // the transaction began, and old record versions pile up all day.
    void freshTransaction();

    // Why the last tryOpenDatabase failed: the server's words, never the password.
    bool tryOpenDatabase(const QString& name);
    QString lastOpenError() const { return lastOpenError_; }

    // Runs one statement and gives the rows it changed; errors raise.
    qint64 run(const QString& sql, const QVariantList& params = {});

    // Bookkeeping of UnitOfWork.
    int enterUnit() { return session_.enterUnit(); }
    void leaveUnit() { session_.leaveUnit(); }
    int unitDepth() const { return session_.unitDepth(); }
    qint64 nextSavepointNumber() { return session_.nextSavepointNumber(); }

    QVariant GetQueryResult(const QString& sql, bool commit, const QVariantList& params = {});
    QStringList GetQueryResultSL(const QString& sql, bool byRows, const QVariantList& params = {});
    ListEntries GetQueryResultSLWithIds(const QString& sql, const QVariantList& params = {});
    bool ExecQuery(const QString& sql, bool commit, const QVariantList& params = {});
    // Runs an INSERT ... RETURNING ID and gives the new row's key (0 on failure).
    qint64 InsertReturningId(const QString& sql, const QVariantList& params = {});
    void WriteLog(const QString& text);

    // The settings operations turn errors into "<err>" / 0 / false; cfgRead and
    // cfgStore raise them, for callers that must not go on after a failure.
    QString cfgLoadStr(const QString& section, const QString& key, const QString& def);
    int cfgLoadInt(const QString& section, const QString& key, int def);
    bool cfgSaveStr(const QString& section, const QString& key, const QString& value);
    QString cfgRead(const QString& section, const QString& key, const QString& def);
    void cfgStore(const QString& section, const QString& key, const QString& value);
    // A stored integer: blank or not a number reads 0.
    static int settingInt(const QString& text);
    bool cfgSaveInt(const QString& section, const QString& key, int value);

    qint64 getLatestNDoc(int sklId, int docType);
    qint64 getLatestMPSNum(int sklId, int docType);
    qint64 getLatestEEONum(int sklId, int docType);
    qint64 getLatestKKNum(int sklId, int docType);
    std::optional<ListEntries> get_skl_list();
    double get_usd_ratio(const QDate& date);
    double get_eur_ratio(const QDate& date);
    double get_sell_price_bgl(qint64 articleId);

    // Raises DbError when the user list cannot be read.
    bool checkUsernamePassword(const QString& user, const QString& password);
    // The operator the audit columns name from now on in this session
    // (empty: the database account).
    void setAuditUser(const QString& user);

    // The database account: ISC_USER / ISC_PASSWORD, else the settings file,
    // else the server's usual administrator account.
    static fb::ConnectParams connectParams(const QString& database);

private:
    qint64 latest(NumberSeries series, int sklId, int docType);
    double ratio(const char* column, const QDate& date);

    DbSession session_;
    QString lastOpenError_;
};

// Rounds to five decimals, a tie going to the even digit.
double roundPrice5(double value);
