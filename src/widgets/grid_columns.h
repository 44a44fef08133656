#pragma once

#include "widgets/grid_view.h"

// Building blocks of the document lists.
GridColumn col(const QString& field, const QString& caption, int width = 80);
GridColumn hidden(const QString& field, const QString& caption = {});
GridColumn moneyColumn(const QString& field, const QString& caption, const QString& format,
                       GridColumn::Footer footer = GridColumn::Footer::None);
// An amount shown in the currency of the list's period, a record of the other currency
// converted once; captioned `levaCaption` in leva, else `title` and the currency.
GridColumn periodMoneyColumn(const QString& field, const QString& title, const QString& levaCaption,
                             const QString& format,
                             GridColumn::Footer footer = GridColumn::Footer::None);

// Text of the "Отпечатан" cell: "*" when printed, then the marks of a
// purchase made from a vehicle (" ИУМПС") or a WEEE reception (" ИУЕЕО")
// and of a sale with a spare-parts declaration (" АЧ").
QString printedText(const QVariant& fprinted, const QVariant& mpsId = {},
                    const QVariant& eeoId = {}, const QVariant& nwar = {});
QString yesNoText(const QVariant& flag);  // "да" for 1, "не" otherwise

GridColumn printedColumn(bool withMarks);
GridColumn annulColumn(const QString& caption);  // a button only; filter reads да/не
