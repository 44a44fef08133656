#pragma once

class DocKind;

// The print dialog ("Печат на документи [ПОКУПКИ ОЧЦМ]" or "[ПРОДАЖБИ ОЧЦМ]")
// and the print items of popDoc for the purchase or sale kind.
void addDocPrinting(DocKind& kind);
