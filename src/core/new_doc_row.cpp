#include "core/new_doc_row.h"

#include <QDate>

#include "core/currency.h"
#include "core/dataset.h"
#include "core/dated_rules.h"
#include "core/settings_table.h"

namespace {

// Every column is inserted, so the column defaults never apply: a row
// without DOCVOID 0 would drop out of its list and of the numbering.
FieldValues common(Tdm& dm, int site, int type, qint64 number) {
    return {
        {"DOCTYPE", type},  {"DOCVOID", 0},      {"DOCDATE", QDate::currentDate()},
        {"DOCNUM", number}, {"FPRINTED", 0},     {"CIDCARDRPU", cfg::load(dm, cfg::idCardIssuer)},
        {"SKLID", site},    {"PAYWAY", "В БРОЙ"}};
}

// The sign of the currency the new row is kept in ("лв.", "EUR").
QVariant todaysCurrency(Tdm& dm) {
    return currency::account(dm).on(QDate::currentDate()).sign();
}

}  // namespace

FieldValues newDocRow(Tdm& dm, int site, int type, qint64 number) {
    FieldValues v = common(dm, site, type, number);
    // A purchase is a person's until a company or VAT registration is chosen.
    const int rate = type == 0 ? rules::withholdingRate(dm, QDate::currentDate()) : 20;
    v << qMakePair(QStringLiteral("TAXRATE"), QVariant(rate))
      << qMakePair(QStringLiteral("CREGDDS"), QVariant("0"));
    return v;
}

FieldValues newMpsRow(Tdm& dm, int site, qint64 number) {
    FieldValues v = common(dm, site, 2, number);
    v << qMakePair(QStringLiteral("TAXRATE"), QVariant(cfg::loadInt(dm, cfg::taxVehicles)))
      << qMakePair(QStringLiteral("PAYCUR"), todaysCurrency(dm));
    return v;
}

FieldValues newEeoRow(Tdm& dm, int site, qint64 number) {
    FieldValues v = common(dm, site, 3, number);
    v << qMakePair(QStringLiteral("TAXRATE"), QVariant(cfg::loadInt(dm, cfg::taxWeee)))
      << qMakePair(QStringLiteral("PAYCUR"), todaysCurrency(dm))
      << qMakePair(QStringLiteral("VIDSDELKA"), QVariant("ПРОДАЖБА"));
    return v;
}

FieldValues newKkRow(Tdm& dm, int site, int type, qint64 number) {
    FieldValues v = common(dm, site, type, number);
    v << qMakePair(QStringLiteral("TAXRATE"), QVariant(cfg::loadInt(dm, cfg::taxCash)))
      << qMakePair(QStringLiteral("PAYCUR"), todaysCurrency(dm))
      << qMakePair(QStringLiteral("ANUL"), QVariant(0));
    return v;
}

void setValues(DataSet& ds, const FieldValues& values) {
    for (const auto& [field, value] : values) ds.setValue(field, value);
}
