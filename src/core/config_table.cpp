#include "core/config_table.h"

#include "core/data_module.h"
#include "core/sql_literals.h"

QString ConfigTable::read(const QString& section, const QString& key, const QString& def) {
    const QVariant id = dm_.GetQueryResult("SELECT ID FROM CONFIG WHERE SECTION=? AND KEYWORD=?",
                                           true, {SqlClean(section), SqlClean(key)});
    if (id.isNull()) return def;
    return dm_.GetQueryResult("SELECT VALUE1 FROM CONFIG WHERE ID=?", true, {id}).toString();
}

void ConfigTable::store(const QString& section, const QString& key, const QString& value) {
    // One statement, so a failure leaves neither a new empty key nor half a change.
    dm_.run(
        "UPDATE OR INSERT INTO CONFIG (SECTION,KEYWORD,VALUE1) VALUES (?,?,?) "
        "MATCHING (SECTION,KEYWORD)",
        {SqlClean(section), SqlClean(key), SqlClean(value)});
}

int ConfigTable::toInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}
