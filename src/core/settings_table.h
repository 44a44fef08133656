#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class Tdm;

// Every setting the program keeps in CONFIG, with its default, in one place.
namespace cfg {

enum class Type { Text, Int };

struct Key {
    QString section;
    QString key;
    Type type;
    QString defaultValue;    // what the program assumes when the key is missing
    QString profileDefault;  // what the profile dialog shows when missing
};

QString load(Tdm& dm, const Key& k);
int loadInt(Tdm& dm, const Key& k);
bool save(Tdm& dm, const Key& k, const QString& value);
// The same raising DbError, for callers that must stop at the first failure.
QString read(Tdm& dm, const Key& k, const QString& def);
int readInt(Tdm& dm, const Key& k);
void store(Tdm& dm, const Key& k, const QString& value);

// Login users and passwords, by position 1..4.
const Key& user(int n);
const Key& pass(int n);
std::vector<std::pair<Key, Key>> loginPairs();

inline const Key securityDisabled{"security", "disabled", Type::Int, "1", "1"};
// Company profile ("whoami").
inline const Key companyName{"whoami", "01", Type::Text, "", ""};
inline const Key companyId{"whoami", "02", Type::Text, "", ""};
inline const Key companyVat{"whoami", "03", Type::Text, "", ""};
inline const Key companyAddress{"whoami", "04", Type::Text, "", ""};
inline const Key companyMunicipality{"whoami", "04a", Type::Text, "", ""};
inline const Key companySettlement{"whoami", "04b", Type::Text, "", ""};
inline const Key companyEkatte{"whoami", "04c", Type::Text, "", ""};
inline const Key companyMol{"whoami", "05", Type::Text, "", ""};
inline const Key permit{"whoami", "06", Type::Text, "", ""};
inline const Key permitIssuer{"whoami", "06a", Type::Text, "", ""};
inline const Key mainActivity{"whoami", "06b", Type::Text, "", ""};
inline const Key documentIssuer{"whoami", "07", Type::Text, "", ""};
inline const Key bank{"whoami", "08", Type::Text, "", ""};
inline const Key bankAccount{"whoami", "09", Type::Text, "", ""};
inline const Key bankCode{"whoami", "10", Type::Text, "", ""};
inline const Key defaultSite{"whoami", "11", Type::Int, "0", "0"};
// Main window.
inline const Key workAreaColor{"main", "color", Type::Int, "0", "0"};
inline const Key showWasteCodes{"main", "zuocodes", Type::Int, "0", "0"};
inline const Key daysBack{"main", "daysback", Type::Int, "100", "100"};
// Defaults of new documents.
inline const Key idCardIssuer{"default", "RPU", Type::Text, "", "МВР"};
inline const Key taxCash{"tax", "KK", Type::Int, "0", "0"};
inline const Key taxWeee{"tax", "EEO", Type::Int, "0", "0"};
inline const Key taxVehicles{"tax", "mps", Type::Int, "0", "0"};
// Currency of account: euro from this date ("dd.mm.yyyy"); empty keeps the leva.
inline const Key euroFrom{"main", "eurofrom", Type::Text, "01.01.2026", "01.01.2026"};

const std::vector<const Key*>& allKeys();

// Ten-entry lists, keys "0".."9".
struct ListSection {
    QString section;
    QString formPattern;     // default in the document forms ("%1" = position 1..10)
    QString profilePattern;  // default in the profile dialog
};

inline const ListSection wasteKinds{"ВИД_ОТПАДЪЦИ", "", "Вид отпадъци %1"};
inline const ListSection origins{"ПРОИЗХОД", "", "Произход %1"};
inline const ListSection staff{"ПЕРСОНАЛ", "", "Служител %1"};
inline const ListSection incomes{"ПРИХОДИ", "Приход %1", "Приход %1"};
inline const ListSection expenses{"РАЗХОДИ", "Разход %1", "Разход %1"};

const std::vector<const ListSection*>& allLists();

enum class ListUse { Form, Profile };
QStringList loadList(Tdm& dm, const ListSection& list, ListUse use);
// The profile dialog's reading and writing, raising DbError.
QStringList readProfileList(Tdm& dm, const ListSection& list);
void storeListEntry(Tdm& dm, const ListSection& list, int position, const QString& value);

// Keys of the settings file beside the program, section "main".
inline const QString iniUserName = QStringLiteral("main/username");
inline const QString iniNoNomenclatureDelete = QStringLiteral("main/zornik");

}  // namespace cfg
