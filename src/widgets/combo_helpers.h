#pragma once

#include <QComboBox>

#include "core/data_module.h"

// Fills a site selector (or any list with IDs): each entry carries its ID.
void fillComboWithIds(QComboBox* box, const ListEntries& entries);
// A site filter: "(всички)" with ID 0 first and selected, then the sites.
void fillSiteFilter(QComboBox* box, Tdm& dm);
// The ID carried by the selected entry; 0 when nothing is selected.
qint64 ComboSelectedID(const QComboBox* box);
// A list the operator may also type into, at most maxLength characters.
QComboBox* editableCombo(QWidget* parent, const QStringList& items, int maxLength);
// Replaces the items of an editable list; the text shown stays, and nothing
// is written to a row bound to the box.
void refillKeepingText(QComboBox* box, const QStringList& items);
