#pragma once

#include <QString>
#include <QVector>

// One statement of an isql script, without its terminator and comments.
struct ScriptStatement {
    QString text;
    int line = 0;  // where it starts in the file
};

// Splits a script the way isql reads it: SET TERM changes the terminator;
// SET NAMES and SET SQL DIALECT are the connection's business and dropped.
QVector<ScriptStatement> splitScript(const QString& script);

// Runs one statement as it is (no parameters: PSQL bodies use :NAME for
// their variables) on the transaction.
namespace fb {
class Transaction;
}
void executeRaw(fb::Transaction& tr, const QString& sql);
