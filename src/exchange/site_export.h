#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

class Tdm;

// Progress of a long exchange: what is being done, how far, of how much (0: not known).
using ExchangeProgress = std::function<void(const QString& text, qint64 done, qint64 total)>;

// Writes one site's purchase and sale documents of a period, deleted and
// annulled ones included, with their lines, as an exchange file.
class SiteExport {
public:
    explicit SiteExport(Tdm& dm, ExchangeProgress progress = {});

    // The whole file, built in memory. Database errors raise (fb::DbError).
    QByteArray build(qint64 siteId, const QString& siteName, const QDate& from, const QDate& to);
    qint64 documents() const { return documents_; }
    qint64 lines() const { return lines_; }

private:
    Tdm& dm_;
    ExchangeProgress progress_;
    qint64 documents_ = 0, lines_ = 0;
};

// Writes a file whole; the reason in Bulgarian when it could not.
QString saveExchangeFile(const QString& path, const QByteArray& content);
// "Записани са N документа."
QString exportDoneMessage(qint64 documents);
