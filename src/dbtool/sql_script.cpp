#include "dbtool/sql_script.h"

#include <QRegularExpression>

#include "core/firebird/connection.h"
#include "core/firebird/win1251.h"

QVector<ScriptStatement> splitScript(const QString& script) {
    QVector<ScriptStatement> out;
    QString term = QStringLiteral(";");
    QString current;
    int line = 1, startLine = 1;
    const int n = script.size();
    auto emitStatement = [&] {
        const QString text = current.trimmed();
        current.clear();
        if (text.isEmpty()) return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression setOther(
            QStringLiteral("^SET\\s+(NAMES|SQL\\s+DIALECT)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = setTerm.match(text);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        if (setOther.match(text).hasMatch()) return;
        out.push_back({text, startLine});
    };
    for (int i = 0; i < n;) {
        const QChar c = script[i];
        if (current.trimmed().isEmpty()) startLine = line;
        if (c == '\'' || c == '"') {  // quoted text or name, doubled quotes inside
            int j = i + 1;
            while (j < n && !(script[j] == c && (j + 1 >= n || script[j + 1] != c))) {
                if (script[j] == c) ++j;
                if (script[j] == '\n') ++line;
                ++j;
            }
            current += script.mid(i, j + 1 - i);
            i = j + 1;
        } else if (script.mid(i, 2) == "/*") {
            const int end = script.indexOf("*/", i + 2);
            const int stop = end < 0 ? n : end + 2;
            line += script.mid(i, stop - i).count('\n');
            current += ' ';
            i = stop;
        } else if (script.mid(i, 2) == "--") {
            const int end = script.indexOf('\n', i);
            i = end < 0 ? n : end;
        } else if (script.mid(i, term.size()) == term) {
            emitStatement();
            i += term.size();
        } else {
            if (c == '\n') ++line;
            current += c;
            ++i;
        }
    }
    emitStatement();
    return out;
}

void executeRaw(fb::Transaction& tr, const QString& sql) {
    const QByteArray text = fb::toWin1251(sql);
    tr.call([&] {
        fb::Status st;
        tr.attachment().handle()->execute(st.w(), tr.handle(), text.size(), text.constData(),
                                          SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
    });
}
