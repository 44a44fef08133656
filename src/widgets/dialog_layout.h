#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

// The plain dialog: labelled rows, and under them the buttons at the right.
void layOutDialog(QDialog* dialog, const QList<QPair<QString, QWidget*>>& rows,
                  const QList<QPushButton*>& buttons);
