#pragma once

#include "widgets/doc_kind.h"

// "ИУМПС": the end-of-life vehicle certificates, rows of MPS with DOCTYPE 2.
// A certificate whose purchase document still exists cannot be deleted.
class MpsKind : public DocKind {
public:
    MpsKind();
    QString deleteRefusal(const DataSet& list) const override;
};
