/*
 * Fills combo boxes from code with their signals blocked, so a refill is not taken for a choice by
 * the operator.
 */
#include "widgets/combo_helpers.h"

#include <QLineEdit>

void fillComboWithIds(QComboBox* box, const ListEntries& entries) {
    const QSignalBlocker block(box);
    box->clear();
    for (const ListEntry& e : entries) box->addItem(e.text, e.id);
    // Adding to an empty box selects its first entry, so the selection has to be taken away again.
    box->setCurrentIndex(-1);
}

void fillSiteFilter(QComboBox* box, Tdm& dm) {
    ListEntries entries{{QStringLiteral("(всички)"), 0}};
    // When the list cannot be had, the filter still offers its first entry.
    entries += dm.get_skl_list().value_or(ListEntries{});
    fillComboWithIds(box, entries);
    const QSignalBlocker block(box);
    box->setCurrentIndex(0);
}

qint64 ComboSelectedID(const QComboBox* box) {
    return box->currentIndex() < 0 ? 0 : box->currentData().toLongLong();
}

void refillKeepingText(QComboBox* box, const QStringList& items) {
    const QSignalBlocker block(box);
    // Read before clear(), which empties the text too.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentText(text);
}

QComboBox* editableCombo(QWidget* parent, const QStringList& items, int maxLength) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(items);
    box->lineEdit()->setMaxLength(maxLength);
    return box;
}
