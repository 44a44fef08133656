#include "exchange/site_export.h"

#include <QSaveFile>

#include "core/data_module.h"
#include "core/firebird/db_error.h"
#include "core/firebird/statement.h"
#include "core/firebird/win1251.h"
#include "core/sql_literals.h"
#include "exchange/exchange_format.h"

namespace exchange {
namespace {

constexpr qint64 kProgressEvery = 500;

// The file carries days only, so date-times are read as their day.
QString column(const ColumnTypes& types, const QString& table, const QString& alias,
               const char* name) {
    const QString c = alias + QLatin1String(name);
    if (types.value(table + '.' + QLatin1String(name)).kind != ColumnType::Timestamp) return c;
    return QStringLiteral("CAST(%1 AS DATE) AS %2").arg(c, QLatin1String(name));
}

QString docSelect(const ColumnTypes& types) {
    QStringList columns;
    for (const char* c : kDocColumns) columns << column(types, "DOC", {}, c);
    return "SELECT " + columns.join(", ") +
           " FROM DOC WHERE SKLID = ? AND DOCDATE BETWEEN ? AND ? ORDER BY ID";
}

QString itemSelect(const ColumnTypes& types) {
    QStringList columns;
    for (const ItemColumn& c : kItemColumns)
        columns << column(types, c.table, QString(QLatin1Char(c.table[0])) + '.', c.column);
    // A line whose article is gone does not travel.
    return "SELECT " + columns.join(", ") +
           " FROM ITEM I JOIN DOC D ON D.ID = I.DOCID JOIN PL P ON P.ID = I.PLID"
           " WHERE D.SKLID = ? AND D.DOCDATE BETWEEN ? AND ? ORDER BY I.ID";
}

void appendLine(QByteArray& out, const QString& text) {
    out += fb::toWin1251(text);
    out += "\r\n";
}

// Why a value cannot travel as its literal: a character Windows-1251 lacks
// (an outside tool may have stored one), or a text that the tabs' eight
// blanks made longer than the column the import puts it back into.
QString refusalOf(const QString& literal, const ColumnType& type) {
    // Byte 0x98 is the only one read back as U+FFFD.
    if (literal.contains(QChar::ReplacementCharacter))
        return QStringLiteral("стои байт 0x98, който не е знак от Windows-1251");
    const QString character = fb::unmappableIn(literal);
    if (!character.isEmpty())
        return QStringLiteral("стои символът %1, който Windows-1251 не познава").arg(character);
    const qsizetype length = literal.size() - 2;  // within its quotes
    if (type.kind == ColumnType::Text && type.length > 0 && literal.startsWith('\'') &&
        length > type.length)
        return QStringLiteral(
                   "текстът с табулациите, писани като по осем интервала, става %1 "
                   "знака, а колоната побира %2")
            .arg(length)
            .arg(type.length);
    return {};
}

// The record a refused value belongs to, as the operator finds it.
QString recordOf(const fb::Statement& q, bool isDoc) {
    const int number = isDoc ? 2 : ItemDocNum, date = isDoc ? 3 : ItemDocDate;
    const QString doc =
        QStringLiteral("документ № %1 от %2")
            .arg(q.value(number).toString(), q.value(date).toDate().toString("dd.MM.yyyy"));
    return isDoc ? doc : QStringLiteral("ред %1 на %2").arg(q.value(0).toString(), doc);
}

}  // namespace
}  // namespace exchange

using namespace exchange;

SiteExport::SiteExport(Tdm& dm, ExchangeProgress progress)
    : dm_(dm), progress_(std::move(progress)) {}

QByteArray SiteExport::build(qint64 siteId, const QString& siteName, const QDate& from,
                             const QDate& to) {
    documents_ = lines_ = 0;
    QByteArray body;
    const ColumnTypes types = loadColumnTypes(dm_, {"DOC", "ITEM", "PL"});
    auto records = [&](const QString& sql, const char* keyword, qint64& count,
                       const auto& columnOf) {
        const bool isDoc = qstrcmp(keyword, "doc") == 0;
        fb::Statement q(dm_.tr(), sql);
        q.bindAll({siteId, from, to});
        q.open();
        while (q.fetch()) {
            body += keyword;
            body += "\r\n";
            for (int i = 0; i < q.columnCount(); ++i) {
                const auto [table, name] = columnOf(i);
                const QString literal = SqlFieldValue(q.value(i), name);
                const QString refusal = refusalOf(literal, types.value(table + '.' + name));
                if (!refusal.isEmpty())
                    throw fb::ValueRefused(
                        QStringLiteral("Не мога да запиша %1 във файла: в полето %2 %3.\n"
                                       "Файлът не е записан.")
                            .arg(recordOf(q, isDoc), name, refusal));
                appendLine(body, literal);
            }
            if (++count % kProgressEvery == 0 && progress_)
                progress_(QStringLiteral("%1 %2").arg(keyword).arg(q.value(0).toLongLong()), count,
                          0);
        }
    };
    records(docSelect(types), "doc", documents_, [](int i) {
        return std::pair(QStringLiteral("DOC"), QString::fromLatin1(kDocColumns[i]));
    });
    records(itemSelect(types), "item", lines_, [](int i) {
        return std::pair(QString::fromLatin1(kItemColumns[i].table),
                         QString::fromLatin1(kItemColumns[i].column));
    });

    QByteArray file;
    file.reserve(body.size() + 128);
    for (const QString& line : {QString::fromLatin1(kVersion), QString::number(dayNumber(from)),
                                QString::number(dayNumber(to)), siteName,
                                QString::number(documents_), QString::number(lines_)})
        appendLine(file, line);
    file += body;
    return file;
}

QString saveExchangeFile(const QString& path, const QByteArray& content) {
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && f.commit()) return {};
    return QStringLiteral("Не мога да запиша файла %1: %2").arg(path, f.errorString());
}

QString exportDoneMessage(qint64 documents) {
    return QStringLiteral("Записани са %1 документа.").arg(documents);
}
