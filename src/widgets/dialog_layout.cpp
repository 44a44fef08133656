#include "widgets/dialog_layout.h"

#include <QDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QTabWidget>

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

QHBoxLayout* sideBySide(QWidget* a, QWidget* b) {
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch();
    return row;
}

QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, QWidget* leading,
                         const QList<QPushButton*>& before) {
    ok = new QPushButton("ОК", dialog);
    ok->setDefault(true);
    cancel = new QPushButton("Отказ", dialog);
    auto* row = new QHBoxLayout;
    if (leading) row->addWidget(leading);
    row->addStretch();
    for (QPushButton* b : before) row->addWidget(b);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void layOutTabbedForm(QDialog* dialog, QLayout* header, QTabWidget* tabs, QLayout* buttons) {
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(header);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
}
