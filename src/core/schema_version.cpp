#include "core/schema_version.h"

#include "core/data_module.h"

int programSchemaVersion() {
    return ZELVANT_SCHEMA_VERSION;
}

int databaseSchemaVersion(Tdm& dm) {
    const bool hasTable =
        dm.GetQueryResult(
              "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SCHEMA_VERSION'",
              false)
            .toInt() > 0;
    if (!hasTable) return 0;
    return dm.GetQueryResult("SELECT COALESCE(MAX(VERSION), 0) FROM SCHEMA_VERSION", false).toInt();
}

QString schemaVersionRefusal(int databaseVersion, const QString& databaseName) {
    const int needed = programSchemaVersion();
    if (databaseVersion < needed)
        return QStringLiteral(
                   "Базата данни е от по-стара версия (%1), а програмата работи с версия "
                   "%2.\nОбновете я, докато никой не работи с нея, с командата:\n"
                   "zelvant-db upgrade %3")
            .arg(databaseVersion)
            .arg(needed)
            .arg(databaseName);
    if (databaseVersion > needed)
        return QStringLiteral(
                   "Базата данни е от по-нова версия (%1) от тази, с която работи "
                   "програмата (%2).\nИнсталирайте по-новата версия на програмата.")
            .arg(databaseVersion)
            .arg(needed);
    return {};
}
