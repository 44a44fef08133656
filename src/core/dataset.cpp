#include "core/dataset.h"

#include <algorithm>

#include "core/data_module.h"
#include "core/firebird/db_error.h"
#include "core/firebird/statement.h"
#include "core/prompter.h"

namespace {
const QString kKey = QStringLiteral("ID");
const QString kEdited = QStringLiteral("EDITED");
// Kept by the database's triggers; never written by a data set.
const QStringList kAudit = {"CREATOR", "CREATED", "EDITOR", kEdited};

fb::DbError stateError(const char* what) {
    return fb::DbError(
        QStringLiteral("Наборът от данни не е в режим на %1.").arg(QString::fromUtf8(what)));
}
}  // namespace

QVariant DataSet::Record::operator[](const QString& field) const {
    const int i = ds_.fieldIndex(field);
    return i < 0 ? QVariant() : values_.value(i);
}

DataSet::DataSet(Tdm& dm, QObject* parent) : QObject(parent), dm_(dm) {}

void DataSet::setGenerator(const QString& generator, KeyFrom when) {
    generator_ = generator;
    keyFrom_ = when;
}

void DataSet::setUpdateTable(const QString& table, const QStringList& readOnly) {
    updateTable_ = table;
    readOnly_ = readOnly;
}

// The update goes through only while the row is as this seat read it: by
// EDITED where the table keeps it (moved by every update), else by the old
// value of every column written. Nothing updated means another seat changed it.
void DataSet::buildWriteStatements() {
    QStringList cols, values, sets, unchanged;
    for (int i = 0; i < dbFieldCount_; ++i) {
        const QString& f = fields_[i];
        if (readOnly_.contains(f) || kAudit.contains(f)) continue;
        cols << f;
        values << ':' + f;
        if (f == kKey) continue;
        sets << f + "=:" + f;
        unchanged << f + " IS NOT DISTINCT FROM :OLD_" + f;
    }
    if (hasField(kEdited)) unchanged = QStringList{"EDITED IS NOT DISTINCT FROM :OLD_EDITED"};
    insertSql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(updateTable_, cols.join(", "), values.join(", "));
    modifySql_ = QStringLiteral("UPDATE %1 SET %2 WHERE ID=:OLD_ID AND %3")
                     .arg(updateTable_, sets.join(", "), unchanged.join(" AND "));
}

void DataSet::addCalcField(const QString& name, CalcFunction fn) {
    calcNames_ << name.toUpper();
    calcFns_ << std::move(fn);
}

void DataSet::setState(State s) {
    if (state_ == s) return;
    state_ = s;
    emit stateChanged(s);
}

void DataSet::computeCalcFields(QVector<QVariant>& row) const {
    for (int i = 0; i < calcFns_.size(); ++i) row[dbFieldCount_ + i] = QVariant();
    for (int i = 0; i < calcFns_.size(); ++i)
        row[dbFieldCount_ + i] = calcFns_[i](Record(*this, row));
}

// Fills a statement's parameters: a field of the row, OLD_ + field for the
// value before the edit, otherwise a parameter of the data set.
static void bindStatement(fb::Statement& q, const DataSet& ds, const QVector<QVariant>& row,
                          const QVector<QVariant>& original,
                          const QHash<QString, QVariant>& params) {
    const QStringList& names = q.parameterNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (name.startsWith("OLD_") && ds.hasField(name.mid(4)))
            q.bind(i, original.value(ds.fieldIndex(name.mid(4))));
        else if (ds.hasField(name))
            q.bind(i, row.value(ds.fieldIndex(name)));
        else
            q.bind(i, params.value(name));
    }
}

// The rows are read into a buffer of their own and replace the shown ones
// only when the whole read went through: a failed reload keeps what was there.
void DataSet::open() {
    fb::Statement q(dm_.tr(), selectSql_);
    bindStatement(q, *this, {}, {}, params_);
    q.open();
    QVector<QVector<QVariant>> rows;
    while (q.fetch()) rows.append(q.row());

    if (!quiet()) emit aboutToReset();
    fields_ = q.columnNames();
    dbFieldCount_ = fields_.size();
    fields_ += calcNames_;
    fieldIndex_.clear();
    for (int i = 0; i < fields_.size(); ++i) fieldIndex_.insert(fields_[i], i);
    if (!updateTable_.isEmpty()) buildWriteStatements();
    for (QVector<QVariant>& row : rows) {
        row.resize(fields_.size());
        computeCalcFields(row);
    }
    rows_ = std::move(rows);
    original_.clear();
    current_ = rows_.isEmpty() ? -1 : 0;
    setState(State::Browse);
    if (!quiet()) {
        emit reset();
        emit currentChanged(current_);
    }
}

void DataSet::close() {
    if (state_ == State::Inactive) return;
    if (!quiet()) emit aboutToReset();
    rows_.clear();
    original_.clear();
    current_ = -1;
    setState(State::Inactive);
    if (!quiet()) emit reset();
}

void DataSet::enableControls() {
    if (disabled_ > 0 && --disabled_ == 0) {
        emit aboutToReset();
        emit reset();
        emit currentChanged(current_);
    }
}

void DataSet::setCurrentRow(int row) {
    if (isEditing()) cancel();
    const int target = rows_.isEmpty() ? -1 : std::clamp(row, 0, int(rows_.size()) - 1);
    if (target == current_) return;
    current_ = target;
    if (!quiet()) emit currentChanged(current_);
}

bool DataSet::locate(const QString& field, const QVariant& value) {
    const int f = fieldIndex(field);
    if (f < 0) return false;
    for (int r = 0; r < rows_.size(); ++r) {
        const QVariant& v = rows_[r][f];
        if (!v.isNull() && v.toString() == value.toString()) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

QVariant DataSet::value(const QString& field) const {
    return valueAt(current_, field);
}

QVariant DataSet::valueAt(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (row < 0 || row >= rows_.size() || f < 0) return QVariant();
    return rows_[row][f];
}

void DataSet::setValue(const QString& field, const QVariant& value) {
    if (!isEditing()) throw stateError("редактиране");
    const int f = fieldIndex(field);
    if (f < 0) throw fb::DbError(QStringLiteral("Няма поле %1.").arg(field));
    QVector<QVariant>& row = rows_[current_];
    if (row[f] == value && row[f].isNull() == value.isNull()) return;
    row[f] = value;
    computeCalcFields(row);
    if (!quiet()) emit rowChanged(current_);
    emit fieldChanged(fields_[f]);
}

QVariant DataSet::nextKey() {
    return dm_.GetQueryResult(
        QStringLiteral("SELECT GEN_ID(%1,1) FROM RDB$DATABASE").arg(generator_), false);
}

void DataSet::append() {
    if (!isActive()) throw stateError("преглед");
    if (isEditing()) cancel();
    QVector<QVariant> row(fields_.size());
    original_ = row;
    if (!quiet()) emit rowAboutToBeInserted(rows_.size());
    rows_.append(row);
    current_ = rows_.size() - 1;
    setState(State::Insert);
    if (!generator_.isEmpty() && keyFrom_ == KeyFrom::Append && hasField(kKey))
        rows_[current_][fieldIndex(kKey)] = nextKey();
    computeCalcFields(rows_[current_]);
    if (!quiet()) {
        emit rowInserted(current_);
        emit currentChanged(current_);
    }
}

void DataSet::edit() {
    if (isEditing()) return;
    if (state_ != State::Browse || current_ < 0) throw stateError("преглед");
    original_ = rows_[current_];
    setState(State::Edit);
}

qint64 DataSet::execWrite(const QString& sql) {
    fb::Statement q(dm_.tr(), sql);
    bindStatement(q, *this, rows_[current_], original_, params_);
    q.execute();
    return q.affectedRows();
}

QVector<QVariant> DataSet::readRow(const QString& sql, const QVariant& id) const {
    fb::Statement q(dm_.tr(), sql);
    QVector<QVariant> probe(fields_.size());
    if (hasField(kKey)) probe[fieldIndex(kKey)] = id;
    bindStatement(q, *this, probe, probe, params_);
    q.open();
    if (!q.fetch()) return {};
    QVector<QVariant> row(fields_.size());
    for (int i = 0; i < q.columnCount(); ++i) {
        const int f = fieldIndex(q.columnName(i));
        if (f >= 0) row[f] = q.value(i);
    }
    computeCalcFields(row);
    return row;
}

// A number its column cannot hold is refused before it is sent, in the
// operator's words: a computed sum may outgrow its column, and the server
// would answer in English or keep a value that breaks the sums made of it.
// Values read from the database and left alone are not judged again.
void DataSet::checkRanges() {
    const QString t = table().toUpper();
    if (t.isEmpty()) return;
    if (!columns_) columns_ = columnTypesOf(dm_, t);
    const QVector<QVariant>& row = rows_[current_];
    for (int i = 0; i < dbFieldCount_; ++i) {
        const QVariant& v = row[i];
        const bool unchanged = i < original_.size() && !original_[i].isNull() && v == original_[i];
        if (v.isNull() || unchanged) continue;
        const ColumnType type = columns_->value(t + '.' + fields_[i]);
        if (type.kind != ColumnType::Integer && type.kind != ColumnType::Float) continue;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && !holds(type, d))
            throw fb::ValueRefused(
                QStringLiteral("%1 не може да бъде %2: полето приема числа %3.")
                    .arg(fields_[i], QString::number(d, 'g', 15), rangeText(type)));
    }
}

void DataSet::post() {
    if (!isEditing()) return;
    if (beforePost_) beforePost_(*this);
    checkRanges();
    const State editing = state_;
    const bool inserting = state_ == State::Insert;
    if (inserting && !generator_.isEmpty() && hasField(kKey) && value(kKey).isNull())
        rows_[current_][fieldIndex(kKey)] = nextKey();
    if (execWrite(inserting ? insertSql_ : modifySql_) == 0 && !inserting)
        throw fb::ConcurrentChange();
    setState(State::Browse);
    try {
        refreshAfterWrite();
    } catch (const fb::ConnectionLost&) {
        // The transaction went with the connection, and the write with it:
        // the operator's values stay for another try.
        setState(editing);
        throw;
    }
    original_.clear();
    if (!quiet()) emit rowChanged(current_);
}

// The write went through; a failed re-read does not undo it. One more try,
// then the operator is told the row shows what was typed.
void DataSet::refreshAfterWrite() {
    for (int attempt = 1;; ++attempt) {
        try {
            refreshRow();
            return;
        } catch (const fb::ConnectionLost&) {
            throw;
        } catch (const fb::DbError& e) {
            if (attempt < 2) continue;
            prompter().warning(QStringLiteral("Записът е направен, но не можа да бъде прочетен "
                                              "отново:\n%1\nПрезаредете списъка, преди да го "
                                              "промените пак.")
                                   .arg(e.message()));
            return;
        }
    }
}

void DataSet::cancel() {
    if (!isEditing()) return;
    if (state_ == State::Insert) {
        const int removed = current_;
        if (!quiet()) emit rowAboutToBeRemoved(removed);
        rows_.remove(removed);
        current_ = std::min(removed, int(rows_.size()) - 1);
        setState(State::Browse);
        if (!quiet()) {
            emit rowRemoved(removed);
            emit currentChanged(current_);
        }
    } else {
        rows_[current_] = original_;
        setState(State::Browse);
        if (!quiet()) emit rowChanged(current_);
    }
    original_.clear();
}

void DataSet::deleteRow() {
    if (isEditing()) cancel();
    if (current_ < 0) return;
    original_ = rows_[current_];
    const qint64 deleted = execWrite(deleteSql_);
    original_.clear();
    if (deleted == 0) throw fb::ConcurrentChange();
    const int removed = current_;
    if (!quiet()) emit rowAboutToBeRemoved(removed);
    rows_.remove(removed);
    current_ = std::min(removed, int(rows_.size()) - 1);
    if (!quiet()) {
        emit rowRemoved(removed);
        emit currentChanged(current_);
    }
}

void DataSet::refreshRow() {
    if (current_ < 0 || refreshSql_.isEmpty() || isEditing()) return;
    QVector<QVariant> fresh = readRow(refreshSql_, value(kKey));
    if (fresh.isEmpty()) return;  // gone meanwhile: keep what we showed
    rows_[current_] = std::move(fresh);
    if (!quiet()) emit rowChanged(current_);
}
