#pragma once

#include <QString>

#include "nomenclature/tree_picker.h"

// Picks a code of the waste classification (NAR). The host sets code1 to its
// current code before showing; the focused code (a leaf) fills the four
// values, anything else leaves id and pid -1 and the texts empty.
class TselNar : public TreePicker {
    Q_OBJECT
public:
    explicit TselNar(Tdm& dm, QWidget* parent = nullptr);

    qint64 id = -1, pid = -1;
    QString code1, text1;

protected:
    void prepare() override;
    void focusedChanged() override;
};
