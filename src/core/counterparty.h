#pragma once

#include <QString>
#include <optional>

class Tdm;

// The identity of a counterparty as the latest document of one kind holds it,
// ready to be copied into the document being edited. All texts; empty when
// the document has no value (or its read failed).
struct CounterpartyFound {
    QString xName, xAdr, xEGN, xIDNum;
    QString xIDDate;  // "dd.mm.yyyy" or empty
    QString xIDRpu, xINZDDS, xFirma, xCFMOL, xCFADR;
    QString xIsFirma;  // CISFIRMA as text: "1", "0" or empty
    QString xREGDDS;   // "1" when xINZDDS is not empty, else "0"
};

// What the document forms accept in their civil-number box: the placeholders
// "0000000000" and "9999999999" or a valid EGN; an empty box is refused.
bool acceptEgnField(const QString& text);

// What the forms accept in their company-number box: empty, the placeholders
// "000000000" and "999999999" or a valid company or VAT number.
bool acceptCompanyNumberField(const QString& text);

// The kinds of documents the SEARCH procedure names, as the operator reads
// them: "SCRAP" "СКРАП", "IUMPS" "ИУМПС", "IUEEO" "ИУЕЕО", "KNIGA" "КАСА".
// An unknown kind is shown as it is.
QString searchKindCaption(const QString& kind);

// The table a kind's MAXID points into; empty for an unknown kind.
QString searchKindTable(const QString& kind);

// An identity card's issue date as it is copied: every "г." (any letter case)
// removed and the blanks around trimmed.
QString cleanIdCardDate(const QString& text);

// Reads the counterparty of the document MAXID of the given kind, one column
// at a time, and settles its numbers: an invalid EGN or company number is
// reported to the operator and replaced by its all-zero placeholder.
// nullopt for an unknown kind or a MAXID of 0.
std::optional<CounterpartyFound> readCounterparty(Tdm& dm, const QString& kind, qint64 maxId);
