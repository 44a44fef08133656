#pragma once

#include <QtGlobal>
#include <functional>

class DataSet;
class Tdm;
class TreeList;

// Opens the article editor on an article (0 for a new one) in a group and
// gives the key of the last PL row it inserted (0 when none).
using ArticleEditor = std::function<qint64(qint64 articleId, qint64 groupId)>;

// The commands of the nomenclature tree: add an article, edit a group's name
// or an article, delete a group or an article. The tree is reopened after
// each of them, whatever happened.
class NomenclatureCommands {
public:
    NomenclatureCommands(Tdm& dm, DataSet& nomenclatureTree, TreeList& tree, ArticleEditor editor)
        : dm_(dm), nomenclatureTree_(nomenclatureTree), tree_(tree), editor_(std::move(editor)) {}

    void mnuNomAddClick();
    void mnuNomEditClick();
    void mnuNomDelClick();

    // The settings file beside the program bars this seat from deleting.
    static bool deleteBarred();

private:
    void reopen(qint64 focus);

    Tdm& dm_;
    DataSet& nomenclatureTree_;
    TreeList& tree_;
    ArticleEditor editor_;
};
