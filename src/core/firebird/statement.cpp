#include "core/firebird/statement.h"

#include <firebird/Interface.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>

#include "core/firebird/connection.h"
#include "core/firebird/status.h"
#include "core/firebird/win1251.h"

using namespace Firebird;

namespace fb {
namespace {

constexpr unsigned kWin1251 = 52;
// Firebird counts dates from 17 November 1858.
constexpr qint64 kDateBase = 2400001;
constexpr qint64 kTimeUnitsPerMs = 10;

ISC_DATE encodeDate(const QDate& d) {
    return ISC_DATE(d.toJulianDay() - kDateBase);
}
QDate decodeDate(ISC_DATE d) {
    return QDate::fromJulianDay(qint64(d) + kDateBase);
}
ISC_TIME encodeTime(const QTime& t) {
    return ISC_TIME(t.msecsSinceStartOfDay() * kTimeUnitsPerMs);
}
QTime decodeTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / kTimeUnitsPerMs));
}

// An empty date or time travels as NULL.
bool isNullValue(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::QDate:
            return !v.toDate().isValid();
        case QMetaType::QDateTime:
            return !v.toDateTime().isValid();
        case QMetaType::QTime:
            return !v.toTime().isValid();
        default:
            return v.isNull();
    }
}

template <typename T>
T load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
void store(char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

ParsedSql parseNamedParameters(const QString& sql) {
    ParsedSql out;
    out.sql.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            const int end = sql.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end + 1;
            out.sql += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const int end = sql.indexOf('\n', i);
            const int stop = end < 0 ? n : end;
            out.sql += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out.sql += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '?') {
            out.sql += c;
            out.names << QString();
        } else if (c == ':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_')) ++j;
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += '?';
            i = j - 1;
        } else {
            out.sql += c;
        }
    }
    return out;
}

struct Statement::Input {
    Ref<IMessageMetadata> meta;
    QByteArray buffer;
};

namespace {

// Firebird's VARCHAR carries a 16-bit length and holds at most this many bytes.
constexpr int kMaxVarchar = 32765;

// Text of a column in a one-byte character set: its length is its size in characters.
bool isSingleByte(unsigned charSet) {
    return charSet == 0 || charSet == 1 || charSet == kWin1251;
}

}  // namespace

Statement::Statement(Transaction& transaction, const QString& sql) : transaction_(transaction) {
    const ParsedSql parsed = parseNamedParameters(sql);
    names_ = parsed.names;
    params_.resize(names_.size());
    const QByteArray text = toWin1251(parsed.sql);
    transaction_.call([&] {
        Status st;
        // The transaction first: after a lost connection it attaches again.
        ITransaction* tr = transaction_.handle();
        generation_ = transaction_.attachment().generation();
        stmt_.reset(transaction_.attachment().handle()->prepare(
            st.w(), tr, text.size(), text.constData(), SQL_DIALECT_V6,
            IStatement::PREPARE_PREFETCH_METADATA));
        const unsigned type = stmt_->getType(st.w());
        isSelect_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        inMeta_.reset(stmt_->getInputMetadata(st.w()));
        declared_.resize(int(inMeta_->getCount(st.w())));
        for (int i = 0; i < declared_.size(); ++i)
            declared_[i] = {inMeta_->getType(st.w(), i) & ~1u, inMeta_->getLength(st.w(), i),
                            inMeta_->getCharSet(st.w(), i)};
        outMeta_.reset(stmt_->getOutputMetadata(st.w()));
        const unsigned count = outMeta_->getCount(st.w());
        for (unsigned i = 0; i < count; ++i) {
            columns_ << QString::fromUtf8(outMeta_->getAlias(st.w(), i)).toUpper();
            outColumns_.append({outMeta_->getType(st.w(), i) & ~1u, outMeta_->getOffset(st.w(), i),
                                outMeta_->getNullOffset(st.w(), i), outMeta_->getLength(st.w(), i),
                                outMeta_->getScale(st.w(), i)});
        }
        outBuffer_.resize(int(outMeta_->getMessageLength(st.w())));
    });
    row_.resize(columns_.size());
}

Statement::~Statement() {
    close();
    if (!current()) abandon(stmt_);
}

bool Statement::current() const {
    const Attachment& a = transaction_.attachment();
    return a.isOpen() && a.generation() == generation_;
}

void Statement::bind(int index, const QVariant& value) {
    params_[index] = value;
}

void Statement::bind(const QString& name, const QVariant& value) {
    const QString key = name.toUpper();
    bool found = false;
    for (int i = 0; i < names_.size(); ++i) {
        if (names_[i] != key) continue;
        params_[i] = value;
        found = true;
    }
    if (!found) throw DbError(QStringLiteral("Заявката няма параметър %1.").arg(key));
}

void Statement::bindAll(const QVariantList& values) {
    if (values.size() != params_.size())
        throw DbError(QStringLiteral("Заявката очаква %1 параметъра, подадени са %2.")
                          .arg(params_.size())
                          .arg(values.size()));
    for (int i = 0; i < values.size(); ++i) params_[i] = values[i];
}

QString Statement::parameterLabel(int index) const {
    return names_.value(index).isEmpty() ? QStringLiteral("№ %1").arg(index + 1)
                                         : "„" + names_[index] + "“";
}

static unsigned typeOf(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Bool:
            return SQL_BOOLEAN;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return SQL_INT64;
        case QMetaType::Double:
        case QMetaType::Float:
            return SQL_DOUBLE;
        case QMetaType::QDate:
            return SQL_TYPE_DATE;
        case QMetaType::QDateTime:
            return SQL_TIMESTAMP;
        case QMetaType::QTime:
            return SQL_TYPE_TIME;
        default:
            return SQL_VARYING;
    }
}

static unsigned lengthOf(unsigned type, const QByteArray& text) {
    switch (type) {
        case SQL_BOOLEAN:
            return 1;
        case SQL_INT64:
        case SQL_DOUBLE:
        case SQL_TIMESTAMP:
            return 8;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
            return 4;
        default:
            return unsigned(std::max<qsizetype>(text.size(), 1));
    }
}

// Describes every parameter by the value we have, so the server converts it to
// the column's type; text goes as VARCHAR of its own length. Values that could
// not arrive whole are refused here, naming the parameter.
void Statement::buildInput(Input& in) const {
    const int count = params_.size();
    QVector<QByteArray> texts(count);
    QVector<unsigned> types(count, 0);
    for (int i = 0; i < count; ++i) {
        const QVariant& v = params_[i];
        if (isNullValue(v)) continue;
        types[i] = typeOf(v);
        if (types[i] == SQL_DOUBLE && !std::isfinite(v.toDouble()))
            throw ValueRefused(
                QStringLiteral("Полето %1 не съдържа допустимо число.").arg(parameterLabel(i)));
        if (types[i] != SQL_VARYING) continue;
        texts[i] = toWin1251(v.toString());
        const Declared d = declared_.value(i);
        const bool text = d.type == SQL_VARYING || d.type == SQL_TEXT;
        const int limit = text && isSingleByte(d.charSet) ? int(d.length) : kMaxVarchar;
        if (texts[i].size() > limit)
            throw ValueRefused(QStringLiteral("Текстът в поле %1 е дълъг %2 знака, а полето "
                                              "побира най-много %3.")
                                   .arg(parameterLabel(i))
                                   .arg(texts[i].size())
                                   .arg(limit));
    }
    guarded([&] {
        Status st;
        Ref<IMetadataBuilder> builder(inMeta_->getBuilder(st.w()));
        for (int i = 0; i < count; ++i) {
            if (!types[i]) continue;  // NULL: the declared type stays, only the flag is set
            builder->setType(st.w(), i, types[i] | 1);
            builder->setSubType(st.w(), i, 0);
            builder->setScale(st.w(), i, 0);
            builder->setLength(st.w(), i, lengthOf(types[i], texts[i]));
            if (types[i] == SQL_VARYING) builder->setCharSet(st.w(), i, kWin1251);
        }
        in.meta.reset(builder->getMetadata(st.w()));
        in.buffer = QByteArray(int(in.meta->getMessageLength(st.w())), '\0');
        char* buf = in.buffer.data();
        for (int i = 0; i < count; ++i) {
            char* nullFlag = buf + in.meta->getNullOffset(st.w(), i);
            if (!types[i]) {
                store<short>(nullFlag, -1);
                continue;
            }
            store<short>(nullFlag, 0);
            char* p = buf + in.meta->getOffset(st.w(), i);
            const QVariant& v = params_[i];
            switch (types[i]) {
                case SQL_BOOLEAN:
                    store<FB_BOOLEAN>(p, v.toBool() ? FB_TRUE : FB_FALSE);
                    break;
                case SQL_INT64:
                    store<ISC_INT64>(p, v.toLongLong());
                    break;
                case SQL_DOUBLE:
                    store<double>(p, v.toDouble());
                    break;
                case SQL_TYPE_DATE:
                    store<ISC_DATE>(p, encodeDate(v.toDate()));
                    break;
                case SQL_TYPE_TIME:
                    store<ISC_TIME>(p, encodeTime(v.toTime()));
                    break;
                case SQL_TIMESTAMP: {
                    const QDateTime dt = v.toDateTime();
                    ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
                    store<ISC_TIMESTAMP>(p, ts);
                    break;
                }
                default:
                    store<ISC_USHORT>(p, ISC_USHORT(texts[i].size()));
                    std::memcpy(p + 2, texts[i].constData(), texts[i].size());
            }
        }
    });
}

void Statement::execute() {
    close();
    Input in;
    buildInput(in);
    affected_ = 0;
    transaction_.call([&] {
        Status st;
        const bool returns = !columns_.isEmpty() && !isSelect_;
        stmt_->execute(st.w(), transaction_.handle(), in.meta.get(), in.buffer.data(),
                       returns ? outMeta_.get() : nullptr, returns ? outBuffer_.data() : nullptr);
        affected_ = qint64(stmt_->getAffectedRecords(st.w()));
        if (returns) readRow();
        hasRow_ = returns;
    });
}

void Statement::open() {
    close();
    Input in;
    buildInput(in);
    transaction_.call([&] {
        Status st;
        cursor_.reset(stmt_->openCursor(st.w(), transaction_.handle(), in.meta.get(),
                                        in.buffer.data(), outMeta_.get(), 0));
    });
    transaction_.cursorOpened();
}

bool Statement::fetch() {
    if (!cursor_) return false;
    return transaction_.call([&] {
        Status st;
        hasRow_ = cursor_->fetchNext(st.w(), outBuffer_.data()) == IStatus::RESULT_OK;
        if (hasRow_) readRow();
        return hasRow_;
    });
}

void Statement::close() {
    hasRow_ = false;
    if (!cursor_) return;
    // After a lost connection the client library must not be asked to close
    // it (it aborts the program): let go of it.
    if (current())
        cursor_.reset();
    else
        abandon(cursor_);
    transaction_.cursorClosed();
}

QVariant Statement::value(const QString& name) const {
    const int i = columnIndex(name);
    return i < 0 ? QVariant() : row_[i];
}

void Statement::readRow() {
    // The rows a caller kept share the last one: a new row costs less than a copy.
    if (!row_.isDetached()) row_ = QVector<QVariant>(columns_.size());
    const char* buf = outBuffer_.constData();
    for (int i = 0; i < columns_.size(); ++i) {
        const OutColumn& c = outColumns_[i];
        if (load<short>(buf + c.nullOffset)) {
            row_[i] = QVariant();
            continue;
        }
        const char* p = buf + c.offset;
        const int scale = c.scale;
        // Dividing by a power of ten gives the nearest double (12.34, not 12.340000000000002).
        const double divisor = std::pow(10.0, -scale);
        switch (c.type) {
            case SQL_VARYING:
                row_[i] = fromWin1251(p + 2, load<ISC_USHORT>(p));
                break;
            case SQL_TEXT:
                row_[i] = fromWin1251(p, int(c.length));
                break;
            case SQL_SHORT:
                row_[i] = scale ? QVariant(load<ISC_SHORT>(p) / divisor)
                                : QVariant(int(load<ISC_SHORT>(p)));
                break;
            case SQL_LONG:
                row_[i] = scale ? QVariant(load<ISC_LONG>(p) / divisor)
                                : QVariant(int(load<ISC_LONG>(p)));
                break;
            case SQL_INT64:
                row_[i] = scale ? QVariant(double(load<ISC_INT64>(p)) / divisor)
                                : QVariant(qlonglong(load<ISC_INT64>(p)));
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                row_[i] = load<double>(p);
                break;
            case SQL_FLOAT:
                row_[i] = double(load<float>(p));
                break;
            case SQL_TYPE_DATE:
                row_[i] = decodeDate(load<ISC_DATE>(p));
                break;
            case SQL_TYPE_TIME:
                row_[i] = decodeTime(load<ISC_TIME>(p));
                break;
            case SQL_TIMESTAMP: {
                const auto ts = load<ISC_TIMESTAMP>(p);
                row_[i] = QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
                break;
            }
            case SQL_BOOLEAN:
                row_[i] = load<FB_BOOLEAN>(p) != FB_FALSE;
                break;
            default:
                throw DbError(QStringLiteral("Неподдържан тип на колона %1.").arg(columns_[i]));
        }
    }
}

}  // namespace fb
