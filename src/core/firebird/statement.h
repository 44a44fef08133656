#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

#include "core/firebird/status.h"

namespace fb {

class Transaction;

// Splits SQL with :NAME parameters into positional form. Quoted text and
// comments are left alone; a plain ? stays a positional parameter named "".
struct ParsedSql {
    QString sql;
    QStringList names;
};
ParsedSql parseNamedParameters(const QString& sql);

// A prepared statement on the seat's transaction. Every value travels as a
// bound parameter; text is converted to Windows-1251 on the way. A value
// that cannot arrive whole (text longer than its column, NaN) is refused
// with ValueRefused before anything is sent.
class Statement {
public:
    Statement(Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QStringList& parameterNames() const { return names_; }
    void bind(int index, const QVariant& value);
    // Every occurrence of :NAME; an unknown name throws.
    void bind(const QString& name, const QVariant& value);
    void bindAll(const QVariantList& values);

    bool isSelect() const { return isSelect_; }

    // Runs a non-select statement; a RETURNING clause fills the current row.
    void execute();
    // Rows the last execute() inserted, updated or deleted.
    qint64 affectedRows() const { return affected_; }
    // Opens the cursor of a select statement; fetch() moves to each row in turn.
    void open();
    bool fetch();
    void close();

    int columnCount() const { return columns_.size(); }
    QString columnName(int i) const { return columns_[i]; }
    const QStringList& columnNames() const { return columns_; }
    int columnIndex(const QString& name) const { return columns_.indexOf(name.toUpper()); }
    QVariant value(int i) const { return row_.value(i); }
    QVariant value(const QString& name) const;
    const QVector<QVariant>& row() const { return row_; }
    bool hasRow() const { return hasRow_; }

    // What the server expects of one parameter.
    struct Declared {
        unsigned type = 0;  // SQL_VARYING, SQL_LONG, … without the nullable bit
        unsigned length = 0;
        unsigned charSet = 0;
    };
    struct Input;  // one execution's parameter message
    // Where a column lies in the output message, read once when prepared.
    struct OutColumn {
        unsigned type = 0;  // without the nullable bit
        unsigned offset = 0;
        unsigned nullOffset = 0;
        unsigned length = 0;
        int scale = 0;
    };

private:
    bool current() const;  // prepared on the attachment that is open now
    void readRow();
    void buildInput(Input& in) const;
    QString parameterLabel(int index) const;

    Transaction& transaction_;
    Ref<Firebird::IStatement> stmt_;
    Ref<Firebird::IResultSet> cursor_;
    Ref<Firebird::IMessageMetadata> inMeta_;
    Ref<Firebird::IMessageMetadata> outMeta_;
    QVector<Declared> declared_;
    QByteArray outBuffer_;
    qint64 affected_ = 0;
    QStringList names_;
    QVector<QVariant> params_;
    QStringList columns_;
    QVector<OutColumn> outColumns_;
    QVector<QVariant> row_;
    bool isSelect_ = false;
    bool hasRow_ = false;
    unsigned generation_ = 0;  // of the attachment it was prepared on
};

}  // namespace fb
