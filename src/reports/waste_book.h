#pragma once

#include <QString>

#include "reports/quick_periods.h"

class DataSet;
class Tdm;
struct RegisterHeader;

// The waste record book and the annual summary: quantities of waste per
// code (PL.CODE1) in tonnes, counted by the rules of the stock reports
// (live lines of live, not annulled purchases and sales), so the book of a
// period agrees with "Наличности /количества/" of the same period and site.
// Only articles measured in kilograms or tonnes can be put in tonnes; the
// others are named in a note.
namespace waste {

// A month (1..12) of a year, or the whole year for month 0.
Period bookPeriod(int year, int month);
// "м. март 2025 г." or "2025 г.".
QString periodText(int year, int month);
// What a row of the book records, by its section.
QString movementText(int section);

// The tonnes of one unit of the article measured in `unit` (SQL), NULL when
// the unit is neither kilograms nor tonnes.
QString tonnesPerUnit(const QString& unit);

// The rows of the book, ordered by code, then section, then counterparty:
// CODE1, CODENAME (the name in NAR, else the article's), SECTION (0 no
// movement, 1 received from persons, 2 from a company, 3 handed over),
// PARTY, EIK, DOCS, QTY_IN, QTY_OUT, and the code's START_T and END_T.
// Parameters PDATE1, PDATE2, PSKLID (0: all sites).
QString bookSql();

// The annual summary, one row per site and code: SKLID, SKLNAM, CODE1,
// CODENAME, START_T, PERSONS_T, FIRMS_T, IN_T, OUT_T, END_T. Parameters as
// the book's; with PSKLID 0 every site has rows of its own.
QString summarySql();

// "Артикул (мярка): приети 12, предадени 3; ..." for the articles of other
// units moved in the period; empty when there are none.
QString otherUnitsNote(Tdm& dm, const Period& period, qint64 site);

// The book and the summary as workbooks: the company block and the title,
// then the table; numbers in tonnes with three decimals.
void writeBookWorkbook(const QString& path, const DataSet& rows, const RegisterHeader& header,
                       const QString& title, const QString& note);
void writeSummaryWorkbook(const QString& path, const DataSet& rows, const RegisterHeader& header,
                          const QString& title, const QString& note);

}  // namespace waste
