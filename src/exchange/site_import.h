#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "exchange/exchange_format.h"
#include "exchange/site_export.h"

class Prompter;
class Tdm;

// Merges an exchange file into this database: the site's documents of the
// file's period are marked deleted and the file's documents and lines take
// their place, all in one unit of work. A file that is not sound in every
// record changes nothing, and the message names its first bad line.
class SiteImport {
public:
    enum class Status { Done, Declined, Refused };
    struct Outcome {
        Status status = Status::Refused;
        QString message;  // to show the operator
        qint64 documents = 0, lines = 0, linesWithoutDocument = 0, articlesCreated = 0;
    };

    // Progress goes out at most ten times a second.
    SiteImport(Tdm& dm, Prompter& prompter, ExchangeProgress progress = {});

    // Reads the file, checks its version and header and finds its site among
    // ours; the refusal when the import cannot go on.
    std::optional<Outcome> load(const QString& path);
    // The parts of load and merge that need no database: the header of the
    // file's bytes, and every record against the target's column types (the
    // first fault's message, empty when the file is sound).
    std::optional<Outcome> readHeader(QByteArray data);
    QString checkRecords(const exchange::ColumnTypes& types);
    QDate from() const { return from_; }
    QDate to() const { return to_; }
    QString siteName() const { return siteName_; }  // as the file writes it
    qint64 siteId() const { return siteId_; }       // ours
    qint64 documentCount() const { return docCount_; }

    // Checks every record, asks the operator, then replaces and inserts.
    Outcome merge();

private:
    struct Record;
    class Writer;
    QString walk(const std::function<QString(const Record&)>& visit) const;
    std::optional<Outcome> findSite();
    QString check();
    bool inPeriod(const QDate& day) const;
    QString outsidePeriod(QByteArrayView date) const;
    Outcome apply();

    Tdm& dm_;
    Prompter& prompter_;
    ExchangeProgress progress_;
    QByteArray data_;
    QDate from_, to_;
    QString siteName_, siteShown_;
    qint64 siteId_ = 0, docCount_ = 0, lineCount_ = 0;
    std::array<exchange::ColumnType, exchange::kDocColumns.size()> docTypes_;
    std::array<exchange::ColumnType, exchange::kItemColumns.size()> itemTypes_;
};
