#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

#include "core/value_ranges.h"

class Tdm;

// An editable data set on the seat's transaction, in the manner the screens
// expect: a select with :NAMED parameters, a refresh by ID, insert, modify
// and delete statements (delete may be an UPDATE that sets a flag), computed
// fields, a current row and the states browse / edit / insert.
// In the write statements :FIELD is the new value and :OLD_FIELD the old one.
// An update or delete that changes no row throws fb::ConcurrentChange: the
// statements check that the row is still as read (see buildWriteStatements),
// and the data set stays in edit state with the values typed.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class KeyFrom { Post, Append };  // when the generator draws a new row's ID

    // A read-only view of one row, handed to the computed-field function.
    class Record {
    public:
        Record(const DataSet& ds, const QVector<QVariant>& values) : ds_(ds), values_(values) {}
        QVariant operator[](const QString& field) const;

    private:
        const DataSet& ds_;
        const QVector<QVariant>& values_;
    };
    using CalcFunction = std::function<QVariant(const Record&)>;

    explicit DataSet(Tdm& dm, QObject* parent = nullptr);
    Tdm& dm() const { return dm_; }

    void setSelectSql(const QString& sql) { selectSql_ = sql; }
    QString selectSql() const { return selectSql_; }
    void setRefreshSql(const QString& sql) { refreshSql_ = sql; }
    void setInsertSql(const QString& sql) { insertSql_ = sql; }
    void setModifySql(const QString& sql) { modifySql_ = sql; }
    void setDeleteSql(const QString& sql) { deleteSql_ = sql; }
    void setGenerator(const QString& generator, KeyFrom when = KeyFrom::Post);
    // Writes every selected column of one table: the insert and update
    // statements are built from the columns the select returns.
    void setUpdateTable(const QString& table, const QStringList& readOnly = {});
    void addCalcField(const QString& name, CalcFunction fn);
    // The table the rows are written to; its column types bound the editors.
    void setTable(const QString& table) { table_ = table; }
    QString table() const { return table_.isEmpty() ? updateTable_ : table_; }
    // Runs just before an insert or update is sent (defaults of empty fields).
    void setBeforePost(std::function<void(DataSet&)> fn) { beforePost_ = std::move(fn); }

    void setParam(const QString& name, const QVariant& value) { params_[name.toUpper()] = value; }
    QVariant param(const QString& name) const { return params_.value(name.toUpper()); }

    void open();  // a failed read keeps the rows shown before
    void close();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    int rowCount() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int currentRow() const { return current_; }
    void setCurrentRow(int row);  // posts nothing: an edit in progress is cancelled
    void first() { setCurrentRow(0); }
    void last() { setCurrentRow(rowCount() - 1); }
    bool locate(const QString& field, const QVariant& value);

    const QStringList& fieldNames() const { return fields_; }
    int fieldIndex(const QString& field) const { return fieldIndex_.value(field.toUpper(), -1); }
    bool hasField(const QString& field) const { return fieldIndex(field) >= 0; }
    QVariant value(const QString& field) const;  // of the current row (the edit buffer)
    QVariant valueAt(int row, const QString& field) const;
    void setValue(const QString& field, const QVariant& value);  // needs edit or insert state

    void append();  // a new row at the end, in insert state
    void edit();    // browse -> edit; nothing in edit or insert
    // Sends the insert or update, then re-reads the row. A write that went
    // through stays done when the re-read fails (the operator is told).
    void post();
    void cancel();      // drops the edit; a new row disappears
    void deleteRow();   // runs the delete statement for the current row
    void refreshRow();  // re-reads the current row by its ID

    // While disabled, views are not told of every change; enabling resets them.
    void disableControls() { ++disabled_; }
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

signals:
    // Each change of the rows is announced before it happens and reported
    // after it, as models must tell their views.
    void aboutToReset();
    void reset();  // opened, closed or re-enabled: views rebuild
    void currentChanged(int row);
    void rowChanged(int row);  // values of a row changed
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void stateChanged(DataSet::State state);
    void fieldChanged(const QString& field);  // a value of the current row was set

private:
    void setState(State s);
    void computeCalcFields(QVector<QVariant>& row) const;
    QVector<QVariant> readRow(const QString& sql, const QVariant& id) const;
    qint64 execWrite(const QString& sql);
    void refreshAfterWrite();
    QVariant nextKey();
    void buildWriteStatements();
    void checkRanges();
    bool quiet() const { return disabled_ > 0; }

    Tdm& dm_;
    QString selectSql_, refreshSql_, insertSql_, modifySql_, deleteSql_;
    QString generator_;
    QString updateTable_, table_;
    std::optional<ColumnTypes> columns_;  // of table(), read once
    QStringList readOnly_;
    KeyFrom keyFrom_ = KeyFrom::Post;
    QStringList calcNames_;
    QVector<CalcFunction> calcFns_;
    std::function<void(DataSet&)> beforePost_;
    QHash<QString, QVariant> params_;

    QStringList fields_;
    QHash<QString, int> fieldIndex_;
    int dbFieldCount_ = 0;
    QVector<QVector<QVariant>> rows_;
    QVector<QVariant> original_;  // the row as it was before edit
    int current_ = -1;
    State state_ = State::Inactive;
    int disabled_ = 0;
};
