#include "nomenclature/nomenclature_commands.h"

#include <QSettings>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/dataset.h"
#include "core/firebird/db_error.h"
#include "core/firebird/statement.h"
#include "core/prompter.h"
#include "core/settings_table.h"
#include "core/sql_literals.h"
#include "widgets/tree_list.h"

namespace {

// Reopens the tree when a command ends, also by a refusal or an error.
struct ReopenAtEnd {
    std::function<void()> fn;
    ~ReopenAtEnd() { fn(); }
};

void execCommitted(Tdm& dm, const QString& sql, const QVariantList& params) {
    {
        fb::Statement q(dm.tr(), sql);
        q.bindAll(params);
        q.execute();
    }
    dm.commitRetaining();
}

}  // namespace

bool NomenclatureCommands::deleteBarred() {
    return QSettings(globals().settingsFileName, QSettings::IniFormat)
               .value(cfg::iniNoNomenclatureDelete, 0)
               .toInt() == 1;
}

void NomenclatureCommands::reopen(qint64 focus) {
    try {
        nomenclatureTree_.open();
    } catch (const fb::DbError& e) {
        prompter().warning(e.message());
    }
    if (focus == 0 || !tree_.focusId(focus)) tree_.focusFirst();
}

void NomenclatureCommands::mnuNomAddClick() {
    const qint64 id = tree_.focusedId();
    if (id == 0) return;
    qint64 focus = id;
    ReopenAtEnd atEnd{[&] { this->reopen(focus); }};
    qint64 group = id;
    if (!tree_.focusedIsTopLevel()) {
        if (!nomenclatureTree_.locate("ID", id)) return;
        group = nomenclatureTree_.value("PID").toLongLong();
    }
    const qint64 inserted = editor_(0, group);
    if (inserted != 0) focus = inserted;
}

void NomenclatureCommands::mnuNomEditClick() {
    const qint64 id = tree_.focusedId();
    if (id == 0) return;
    ReopenAtEnd atEnd{[&] { this->reopen(id); }};
    if (!nomenclatureTree_.locate("ID", id)) return;
    if (!tree_.focusedIsTopLevel()) {
        editor_(id, nomenclatureTree_.value("PID").toLongLong());
        return;
    }
    const std::optional<QString> name =
        prompter().input("Редактиране на група", "Въведете наименование",
                         nomenclatureTree_.value("TEXT").toString());
    if (!name) return;
    try {
        execCommitted(dm_, "UPDATE PL SET TEXT=? WHERE ID=?", {SqlClean(*name), id});
    } catch (const fb::DbError& e) {
        prompter().warning(e.message());
    }
}

void NomenclatureCommands::mnuNomDelClick() {
    const qint64 id = tree_.focusedId();
    if (id == 0) return;
    qint64 focus = id;
    ReopenAtEnd atEnd{[&] { this->reopen(focus); }};
    if (tree_.focusedHasChildren()) {
        prompter().warning("Можете да изтривате само празни групи");
        return;
    }
    if (!prompter().confirm("Моля потвърдете изтриването на избрания елемент ?")) return;
    if (deleteBarred()) {
        prompter().warning("Тази функция е недостъпна за вас, съжалявам");
        return;
    }
    focus = tree_.idAbove();  // 0: the first node
    nomenclatureTree_.close();
    try {
        execCommitted(dm_, "UPDATE PL SET VOID=1 WHERE ID=?", {id});
    } catch (const fb::DbError& e) {
        focus = id;
        prompter().warning(e.message());
    }
}
