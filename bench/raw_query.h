#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class Tdm;

// Runs SQL (named or "?" parameters, "?" taking the values "0", "1", ...)
// through the Firebird object API alone on the seat's transaction and gives
// the number of rows: the engine's cost with nothing of ours on top.
qint64 runRaw(Tdm& dm, const QString& sql, const QHash<QString, QVariant>& values);
