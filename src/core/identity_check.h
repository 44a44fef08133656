#pragma once

#include <QString>

// Civil number of a person (EGN): 10 digits, a real birth date and the check digit.
bool IsValidEGN(const QString& s);

// Company number (EIK/BULSTAT) of 9 or 13 digits, or the VAT number "BG" + that number.
bool IsValidCompanyNumber(const QString& s);
