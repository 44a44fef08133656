#include "exchange/site_export.h"

#include <QSaveFile>

#include "core/data_module.h"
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

}  // namespace
}  // namespace exchange

using namespace exchange;

SiteExport::SiteExport(Tdm& dm, ExchangeProgress progress)
    : dm_(dm), progress_(std::move(progress)) {}

QByteArray SiteExport::build(qint64 siteId, const QString& siteName, const QDate& from,
                             const QDate& to) {
    documents_ = lines_ = 0;
    QByteArray body;
    auto records = [&](const QString& sql, const char* keyword, qint64& count,
                       const auto& columnName) {
        fb::Statement q(dm_.tr(), sql);
        q.bindAll({siteId, from, to});
        q.open();
        while (q.fetch()) {
            body += keyword;
            body += "\r\n";
            for (int i = 0; i < q.columnCount(); ++i)
                appendLine(body, SqlFieldValue(q.value(i), columnName(i)));
            if (++count % kProgressEvery == 0 && progress_)
                progress_(QStringLiteral("%1 %2").arg(keyword).arg(q.value(0).toLongLong()), count,
                          0);
        }
    };
    const ColumnTypes types = loadColumnTypes(dm_, {"DOC", "ITEM"});
    records(docSelect(types), "doc", documents_,
            [](int i) { return QString::fromLatin1(kDocColumns[i]); });
    records(itemSelect(types), "item", lines_,
            [](int i) { return QString::fromLatin1(kItemColumns[i].column); });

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
