#pragma once

#include "nomenclature/tree_picker.h"

// Picks an article of the nomenclature. The host sets id to its current
// article before showing; after "OK" id is the chosen article. Focusing a
// group leaves id as it was.
class TselNom : public TreePicker {
    Q_OBJECT
public:
    explicit TselNom(Tdm& dm, QWidget* parent = nullptr);

    qint64 id = 0;

protected:
    void prepare() override;
    void focusedChanged() override;
};
