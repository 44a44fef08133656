#pragma once

#include <QString>
#include <QVariant>

class DataSet;

// The data sets of the vehicle, WEEE and cash tabs and of the nomenclature
// tree. The lists read :PSKLID, :PLODATE, :PHIDATE (and :PTYPE but the cash book).
void defineMpsDataSet(DataSet& ds);
void defineMpsDetDataSet(DataSet& ds);  // :PMPSID
void defineEeoDataSet(DataSet& ds);
void defineKkDataSet(DataSet& ds);
// All live PL rows with the computed _VALUTA and _SELL_PRICE.
void defineNomenclatureDataSet(DataSet& ds);

// The price of an article in its own currency and the currency's mark:
// P1, then P2, then P3, each when not 0 (a later one wins).
QVariant articleOwnPrice(const QVariant& p1, const QVariant& p2, const QVariant& p3);
QString articleCurrency(const QVariant& p1, const QVariant& p2, const QVariant& p3);
