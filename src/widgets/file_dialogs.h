#pragma once

#include <QString>

class QWidget;

// Qt's own file dialog, in Bulgarian throughout: the engine's translations
// leave its type column ("Folder") and its dates in English, so a proxy shows
// them here. Empty when cancelled.
QString chooseSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                           const QString& filter);
QString chooseExistingFolder(QWidget* parent, const QString& caption, const QString& start);
