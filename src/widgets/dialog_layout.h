#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QDialog;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QTabWidget;
class QWidget;

// The plain dialog: labelled rows, and under them the buttons at the right.
void layOutDialog(QDialog* dialog, const QList<QPair<QString, QWidget*>>& rows,
                  const QList<QPushButton*>& buttons);

// Two boxes on one form row, kept at their own width.
QHBoxLayout* sideBySide(QWidget* a, QWidget* b);

// "ОК" (the default) and "Отказ" at the right of a row, `before` them; `leading` (the search
// button) at the left. The caller wires what they do.
QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel,
                         QWidget* leading = nullptr, const QList<QPushButton*>& before = {});

// The tabbed document form: its header, the tabs taking the height, the buttons under them.
void layOutTabbedForm(QDialog* dialog, QLayout* header, QTabWidget* tabs, QLayout* buttons);
