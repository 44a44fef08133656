#include "widgets/dialog_layout.h"

#include <QDialog>
#include <QFormLayout>
#include <QPushButton>

void layOutDialog(QDialog* dialog, const QList<QPair<QString, QWidget*>>& rows,
                  const QList<QPushButton*>& buttons) {
    auto* form = new QFormLayout;
    for (const auto& [label, widget] : rows) form->addRow(label, widget);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(row);
}
