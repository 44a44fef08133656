#pragma once

#include <memory>

#include <QString>
#include <QtGlobal>
#include <functional>

class Tdm;

// The size of a generated database.
// Documents and lines left at 0 follow the years (or days): a yard of 10 000
// documents and 100 000 lines a year, so an older database is a larger one.
struct GeneratorOptions {
    qint64 documents = 0;  // purchases and sales, those made from vehicles included
    qint64 lines = 0;      // their lines
    int articles = 5'000;
    int sites = 3;
    int years = 10;  // ending today
    // When set, the data spans these last days instead of the years: with the
    // sizes given, one busy site fills the window's list period.
    int days = 0;
    quint64 seed = 20'240'521;
    // Makes the empty database; unset, db/create-db does and the kept
    // openings are built after the fill. One of another shape gets neither.
    std::function<void(const QString& path)> createEmpty;

    static constexpr qint64 kDocumentsAYear = 10'000, kLinesAYear = 100'000;
    qint64 documentCount() const { return documents ? documents : ofSpan(kDocumentsAYear); }
    qint64 lineCount() const { return lines ? lines : ofSpan(kLinesAYear); }
    qint64 ofSpan(qint64 aYear) const { return days ? aYear * days / 365 : aYear * years; }
};

struct GeneratorCounts {
    qint64 documents = 0, lines = 0, articles = 0, groups = 0, vehicles = 0, protocolLines = 0,
           weee = 0, cashOrders = 0;
};

// Creates PATH (with db/create-db, no demo data, unless told) and fills it with realistic
// data of the given size. Throws std::runtime_error or fb::DbError.
GeneratorCounts generateDatabase(const QString& path, const GeneratorOptions& options,
                                 const std::function<void(const QString&)>& progress = {});

// The database the benchmarks run on: ZELVANT_BENCH_DB, else a small one
// (10 000 documents) generated into the given folder.
QString benchDatabasePath(const QString& folder);
// A database opened; nullptr, with `program`'s message on standard error, when it cannot be.
std::unique_ptr<Tdm> openBenchDatabase(const QString& path, const char* program);

// The select of rows 1..count (up to 10 000) of a generated data set without
// tables: `fields` is its select list over R, the row's number.
QString generatedRows(const QString& fields, int count);

// The select list over R of the rows of the document list (its data set's
// fields): sellers, companies with their representative, invoices, notes,
// annulled documents.
QString documentListFields();
