/*
 * Makes the column definitions that the document lists are put together from. The builders rest on
 * each other: col sets the basics, hidden and moneyColumn refine it, and periodMoneyColumn
 * replaces the plain value and caption of a money column with callbacks that ask the data set.
 */
#include "widgets/grid_columns.h"

#include "core/currency_lists.h"
#include "core/dataset.h"

GridColumn col(const QString& field, const QString& caption, int width) {
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    return c;
}

GridColumn hidden(const QString& field, const QString& caption) {
    // Without a caption the field name stands in.
    GridColumn c = col(field, caption.isEmpty() ? field : caption);
    c.visible = false;
    return c;
}

GridColumn moneyColumn(const QString& field, const QString& caption, const QString& format,
                       GridColumn::Footer footer) {
    GridColumn c = col(field, caption, 90);
    c.format = format;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.footer = footer;
    c.footerFormat = "0.00";
    return c;
}

GridColumn periodMoneyColumn(const QString& field, const QString& title, const QString& levaCaption,
                             const QString& format, GridColumn::Footer footer) {
    GridColumn c = moneyColumn(field, levaCaption, format, footer);
    // The lambdas run long after this function has returned, so they keep their own copies of the
    // strings.
    c.value = [field](const DataSet& ds, int row) { return currency::listAmount(ds, row, field); };
    c.captionOf = [title, levaCaption](const DataSet& ds) {
        return currency::listCaption(ds, title, levaCaption);
    };
    return c;
}

QString printedText(const QVariant& fprinted, const QVariant& mpsId, const QVariant& eeoId,
                    const QVariant& nwar) {
    // Each mark brings its own leading space: printed 1, mpsId 5, eeoId 0 and nwar 2 give "* ИУМПС
    // АЧ". NULL converts to 0 and adds nothing.
    QString text = fprinted.toInt() == 1 ? QStringLiteral("*") : QString();
    if (mpsId.toLongLong() > 0) text += " ИУМПС";
    if (eeoId.toLongLong() > 0) text += " ИУЕЕО";
    if (nwar.toLongLong() > 0) text += " АЧ";
    return text;
}

QString yesNoText(const QVariant& flag) {
    return flag.toInt() == 1 ? "да" : "не";
}

GridColumn printedColumn(bool withMarks) {
    GridColumn c = col("FPRINTED", "Отпечатан", 90);
    c.text = [withMarks](const DataSet& ds, int row) {
        // MPSID, EEOID and NWAR are read only with marks, so a list lacking these fields passes
        // false.
        if (!withMarks) return printedText(ds.valueAt(row, "FPRINTED"));
        return printedText(ds.valueAt(row, "FPRINTED"), ds.valueAt(row, "MPSID"),
                           ds.valueAt(row, "EEOID"), ds.valueAt(row, "NWAR"));
    };
    return c;
}

GridColumn annulColumn(const QString& caption) {
    GridColumn c = col("ANUL", caption, 40);
    c.buttonOnly = true;
    // The cell shows no text of its own, so the filter needs one; a NULL flag converts to 0 and
    // reads "не".
    c.filterText = yesNoText;
    return c;
}
