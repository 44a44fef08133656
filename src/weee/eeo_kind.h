#pragma once

#include "widgets/doc_kind.h"

// "ИУЕЕО": the WEEE receptions, rows of EEO with DOCTYPE 3.
class EeoKind : public DocKind {
public:
    EeoKind();
};
