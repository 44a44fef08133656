#pragma once

#include <QDialog>

class DataSet;
class QPushButton;
class Tdm;
class TreeList;

// A small window that picks one leaf of a tree: shown modally, or as the
// drop-down of a grid cell or a box. Either way it closes through done(), so
// the host reads result() after exec() or hears finished(int) from the drop-down.
class TreePicker : public QDialog {
    Q_OBJECT
public:
    // "OK", "Cancel" and "Clear" (the host empties its value).
    enum Result { Cancel = QDialog::Rejected, Ok = QDialog::Accepted, Clear = 3 };

    // Shows the picker under a cell or box (global coordinates), not modally;
    // a click outside closes it as Cancel.
    void showAsDropDown(const QRect& below);
    ~TreePicker() override;

    DataSet* nomenclatureTree;
    TreeList* cxTreeLeft;
    QPushButton *btnOK, *btnCancel, *btnClear;

protected:
    TreePicker(Tdm& dm, const QString& caption, QWidget* parent);

    // Opens the query, expands the focused node and selects it; from then on
    // every change of the focused node reaches focusedChanged().
    void start();
    // Puts the host's starting value on the tree; runs each time the picker shows.
    virtual void prepare() = 0;
    virtual void focusedChanged() = 0;
    bool leafFocused() const;

    void showEvent(QShowEvent* e) override;
};
