#include "core/counterparty.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <exception>

#include "core/data_module.h"
#include "core/identity_check.h"
#include "core/prompter.h"

namespace {

struct KindInfo {
    const char* kind;
    const char* caption;
    const char* table;
};

// The only source of table names put into SQL text.
constexpr KindInfo kKinds[] = {
    {"SCRAP", "СКРАП", "DOC"},
    {"IUMPS", "ИУМПС", "MPS"},
    {"IUEEO", "ИУЕЕО", "EEO"},
    {"KNIGA", "КАСА", "KK"},
};

const KindInfo* kindInfo(const QString& kind) {
    const QString k = kind.trimmed();
    for (const KindInfo& info : kKinds) {
        if (k == QLatin1String(info.kind)) return &info;
    }
    return nullptr;
}

QString asText(const QVariant& v) {
    if (v.isNull()) return QString();
    switch (v.typeId()) {
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        case QMetaType::QDateTime:
            return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
        default:
            return v.toString();
    }
}

}  // namespace

bool acceptEgnField(const QString& text) {
    return text == QLatin1String("0000000000") || text == QLatin1String("9999999999") ||
           IsValidEGN(text);
}

bool acceptCompanyNumberField(const QString& text) {
    return text.isEmpty() || text == QLatin1String("000000000") ||
           text == QLatin1String("999999999") || IsValidCompanyNumber(text);
}

QString searchKindCaption(const QString& kind) {
    const KindInfo* info = kindInfo(kind);
    return info ? QString::fromUtf8(info->caption) : kind;
}

QString searchKindTable(const QString& kind) {
    const KindInfo* info = kindInfo(kind);
    return info ? QString::fromLatin1(info->table) : QString();
}

QString cleanIdCardDate(const QString& text) {
    static const QRegularExpression year(QStringLiteral("г\\."),
                                         QRegularExpression::CaseInsensitiveOption);
    QString s = text;
    s.remove(year);
    return s.trimmed();
}

std::optional<CounterpartyFound> readCounterparty(Tdm& dm, const QString& kind, qint64 maxId) {
    const KindInfo* info = kindInfo(kind);
    if (!info || maxId == 0) return std::nullopt;
    const QString table = QString::fromLatin1(info->table);

    // One column at a time, so that one failing read spoils only its own field.
    auto read = [&](const char* column) -> QString {
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE ID=?").arg(QLatin1String(column), table);
        try {
            return asText(dm.GetQueryResult(sql, false, {maxId}));
        } catch (const std::exception&) {
            return QString();
        }
    };

    CounterpartyFound f;
    f.xName = read("CNAME");
    f.xAdr = read("CADR");
    f.xEGN = read("CEGN");
    f.xIDNum = read("CIDCARDNUM");
    f.xIDDate = read("CIDCARDDATE");
    f.xIDRpu = read("CIDCARDRPU");
    // Purchases and sales keep the company number in CINZDDS.
    f.xINZDDS = read(table == QLatin1String("DOC") ? "CINZDDS" : "CFINZDDS");
    f.xFirma = read("CFIRMA");
    f.xCFMOL = read("CFMOL");
    f.xCFADR = read("CFADR");
    f.xIsFirma = read("CISFIRMA");

    if (!f.xEGN.isEmpty() && !IsValidEGN(f.xEGN)) {
        prompter().warning(QStringLiteral("Невалиден ЕГН ") + f.xEGN);
        f.xEGN = QStringLiteral("0000000000");
    }
    if (!f.xINZDDS.isEmpty() && !IsValidCompanyNumber(f.xINZDDS)) {
        prompter().warning(QStringLiteral("Невалиден ИНЗДДС ") + f.xINZDDS);
        f.xINZDDS = QStringLiteral("000000000");
    }
    f.xREGDDS = f.xINZDDS.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    f.xIDDate = cleanIdCardDate(f.xIDDate);
    return f;
}
