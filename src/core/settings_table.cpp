/*
 * Reads and writes the CONFIG settings through Tdm, with section, key name and default taken from
 * a Key or ListSection. Two families stand side by side: load, loadInt, save and loadList use the
 * cfgLoad and cfgSave calls, while read, readInt, store, readProfileList and storeListEntry use
 * cfgRead and cfgStore and raise DbError. allKeys and allLists gather pointers to the definitions
 * for callers that walk through them.
 */
#include "core/settings_table.h"

#include "core/data_module.h"

namespace cfg {
namespace {

// Unset user names read "admin" at login; the profile dialog proposes "admin", "user".
const Key kUsers[4] = {{"security", "user1", Type::Text, "admin", "admin"},
                       {"security", "user2", Type::Text, "admin", "user"},
                       {"security", "user3", Type::Text, "admin", ""},
                       {"security", "user4", Type::Text, "admin", ""}};
const Key kPasswords[4] = {{"security", "pass1", Type::Text, "", ""},
                           {"security", "pass2", Type::Text, "", ""},
                           {"security", "pass3", Type::Text, "", ""},
                           {"security", "pass4", Type::Text, "", ""}};

// An empty pattern means no default and skips arg(), which warns about a text without "%1".
// "Приход %1" at position 3 gives "Приход 3".
QString fill(const QString& pattern, int position) {
    return pattern.isEmpty() ? QString() : pattern.arg(position);
}

}  // namespace

// n must lie in 1..4, as it indexes the array directly: user(1) is kUsers[0].
const Key& user(int n) {
    return kUsers[n - 1];
}
const Key& pass(int n) {
    return kPasswords[n - 1];
}

// Pairs users and passwords by position, as copies, so changing the result leaves the tables
// alone.
std::vector<std::pair<Key, Key>> loginPairs() {
    std::vector<std::pair<Key, Key>> out;
    for (int i = 0; i < 4; ++i) out.emplace_back(kUsers[i], kPasswords[i]);
    return out;
}

QString load(Tdm& dm, const Key& k) {
    return dm.cfgLoadStr(k.section, k.key, k.defaultValue);
}

// The default is kept as text and converted here: daysBack gives 100, and a text that is no number
// gives 0.
int loadInt(Tdm& dm, const Key& k) {
    return dm.cfgLoadInt(k.section, k.key, k.defaultValue.toInt());
}

bool save(Tdm& dm, const Key& k, const QString& value) {
    return dm.cfgSaveStr(k.section, k.key, value);
}

// The default is the caller's, not k.defaultValue, so a caller can pass k.profileDefault instead.
QString read(Tdm& dm, const Key& k, const QString& def) {
    return dm.cfgRead(k.section, k.key, def);
}

// The default goes in as text, so it passes through the same settingInt conversion as a stored
// value.
int readInt(Tdm& dm, const Key& k) {
    return Tdm::settingInt(dm.cfgRead(k.section, k.key, k.defaultValue));
}

void store(Tdm& dm, const Key& k, const QString& value) {
    dm.cfgStore(k.section, k.key, value);
}

const std::vector<const Key*>& allKeys() {
    // Built at the first call and kept; the pointers stay good because they refer to
    // namespace-level constants. A key added to the header must be added here too.
    static const std::vector<const Key*> keys = [] {
        std::vector<const Key*> v{&securityDisabled};
        // The comma keeps both calls in the loop body, giving user1, pass1, user2, pass2 and so
        // on.
        for (int i = 0; i < 4; ++i) v.push_back(&kUsers[i]), v.push_back(&kPasswords[i]);
        for (const Key* k : {&companyName,    &companyId,           &companyVat,
                             &companyAddress, &companyMunicipality, &companySettlement,
                             &companyEkatte,  &companyMol,          &permit,
                             &permitIssuer,   &mainActivity,        &documentIssuer,
                             &bank,           &bankAccount,         &bankCode,
                             &defaultSite,    &workAreaColor,       &showWasteCodes,
                             &daysBack,       &idCardIssuer,        &taxCash,
                             &taxWeee,        &taxVehicles,         &euroFrom})
            v.push_back(k);
        return v;
    }();
    return keys;
}

const std::vector<const ListSection*>& allLists() {
    static const std::vector<const ListSection*> lists{&wasteKinds, &origins, &staff, &incomes,
                                                       &expenses};
    return lists;
}

QStringList loadList(Tdm& dm, const ListSection& list, ListUse use) {
    QStringList out;
    // The stored keys run from 0 to 9 but the defaults count from 1: key "0" of incomes falls back
    // to "Приход 1". For wasteKinds the form default is empty, the profile one is not.
    const QString& pattern = use == ListUse::Form ? list.formPattern : list.profilePattern;
    for (int i = 0; i < 10; ++i)
        out << dm.cfgLoadStr(list.section, QString::number(i), fill(pattern, i + 1));
    return out;
}

QStringList readProfileList(Tdm& dm, const ListSection& list) {
    QStringList out;
    for (int i = 0; i < 10; ++i)
        out << dm.cfgRead(list.section, QString::number(i), fill(list.profilePattern, i + 1));
    return out;
}

// position is the stored key, 0..9, not the 1..10 of the patterns; 0 writes the entry that
// loadList returns first.
void storeListEntry(Tdm& dm, const ListSection& list, int position, const QString& value) {
    dm.cfgStore(list.section, QString::number(position), value);
}

}  // namespace cfg
