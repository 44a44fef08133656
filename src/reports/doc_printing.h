#pragma once

#include <initializer_list>
#include <utility>

class DocKind;
class DocTab;

// The print dialog ("Печат на документи [ПОКУПКИ ОЧЦМ]" or "[ПРОДАЖБИ ОЧЦМ]")
// and the print items of popDoc for the purchase or sale kind.
void addDocPrinting(DocKind& kind);

// Print items of a context menu that are reached through the print dialog
// only: present under their names, hidden and disabled.
void addHiddenPrintCommands(DocTab& tab,
                            std::initializer_list<std::pair<const char*, const char*>> items);
