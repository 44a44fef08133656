#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

#include "core/value_ranges.h"

// The exchange file between sites: Windows-1251 text, CR LF after every line,
// a six-line header and then records of one keyword line and one line per value,
// each value written as an SQL literal.
namespace exchange {

inline constexpr char kVersion[] = "005";
inline constexpr char kFileName[] = "export.txt";
inline constexpr int kHeaderLines = 6;

// The values of a document record, in file order (the keyword "doc" comes first).
inline constexpr std::array<const char*, 60> kDocColumns = {
    "ID",          "SKLID",      "DOCNUM",   "DOCDATE",  "DOCTYPE",  "DOCTEXT", "DOCVOID",
    "FOFFER",      "FSALE",      "FSTOCK",   "CUSTID",   "NOFF",     "NINV",    "NWAR",
    "NPRO",        "DOFF",       "DINV",     "DWAR",     "DPRO",     "NOTE",    "PAYCURR",
    "PAYSUM",      "PAID",       "FPRINTED", "PAYWAY",   "CNAME",    "CEGN",    "CIDCARDNUM",
    "CIDCARDDATE", "CIDCARDRPU", "CADR",     "TAXRATE",  "CINZDDS",  "CFIRMA",  "CREGDDS",
    "NCER",        "DCER",       "TCER",     "DOG1",     "DOG2",     "NDEK",    "DDEK",
    "TDEK",        "NTOV",       "DTOV",     "TTOV",     "PROIZHOD", "OBRAB1",  "OBRAB2",
    "OSNOVANIE",   "CFMOL",      "CFADR",    "CISFIRMA", "ANUL",     "CREATOR", "CREATED",
    "EDITOR",      "EDITED",     "MPSID",    "EEOID"};

// A column of a line record: the table it is read from and written back to.
struct ItemColumn {
    const char* table;
    const char* column;
};
// The values of a line record, in file order (the keyword "item" comes first).
inline constexpr std::array<ItemColumn, 19> kItemColumns = {{{"ITEM", "ID"},
                                                             {"ITEM", "DOCID"},
                                                             {"ITEM", "PLID"},
                                                             {"ITEM", "VOID"},
                                                             {"DOC", "DOCNUM"},
                                                             {"DOC", "DOCDATE"},
                                                             {"ITEM", "ALT"},
                                                             {"ITEM", "QTY"},
                                                             {"ITEM", "PRC"},
                                                             {"ITEM", "RAT"},
                                                             {"ITEM", "TOT"},
                                                             {"ITEM", "CREATOR"},
                                                             {"ITEM", "CREATED"},
                                                             {"ITEM", "EDITOR"},
                                                             {"ITEM", "EDITED"},
                                                             {"PL", "TEXT"},
                                                             {"PL", "CODE1"},
                                                             {"PL", "TEXT1"},
                                                             {"PL", "MR"}}};
// Positions of the line record's values that the import reads by name.
enum ItemValue {
    ItemId = 0,
    ItemDocId,
    ItemPlId,
    ItemVoid,
    ItemDocNum,
    ItemDocDate,
    ItemAlt,
    ItemQty,
    ItemPrc,
    ItemRat,
    ItemTot,
    ItemCreator,
    ItemCreated,
    ItemEditor,
    ItemEdited,
    ItemPlText,
    ItemPlCode1,
    ItemPlText1,
    ItemPlMr
};

// Days since 30.12.1899, as the header writes the period.
qint64 dayNumber(const QDate& date);
QDate dateOfDayNumber(qint64 days);

using ::ColumnType;
using ::ColumnTypes;
using ::loadColumnTypes;

// One value decoded from its literal form, or why it is not one for its column.
struct Decoded {
    QVariant value;
    QString error;  // empty when decoded
};
Decoded decodeLiteral(QByteArrayView literal, const ColumnType& type);

// A value of the file as a message shows it: its first few dozen characters,
// control characters as "?".
QString shownText(QByteArrayView bytes);

// Windows-1251 has no character for byte 0x98.
bool holdsWin1251(QByteArrayView bytes);
QString textOf(QByteArrayView bytes);

// Walks the lines of the file in order; CR LF, LF and CR all end a line.
class LineCursor {
public:
    explicit LineCursor(const QByteArray& data) : data_(data) {}
    bool atEnd() const { return pos_ >= data_.size(); }
    int lineIndex() const { return index_; }  // of the line next() gives next, from 0
    QByteArrayView next();

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
    int index_ = 0;
};

}  // namespace exchange
