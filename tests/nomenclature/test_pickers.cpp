#include <QPushButton>
#include <QSignalSpy>

#include "nomenclature/sel_Nar.h"
#include "nomenclature/sel_Nom.h"
#include "nomenclature_fixture.h"
#include "widgets/tree_list.h"

using PickerTest = NomenclatureTest;

namespace {

qint64 narId(const TselNar& p, const QString& code) {
    for (int r = 0; r < p.nomenclatureTree->rowCount(); ++r)
        if (p.nomenclatureTree->valueAt(r, "CODE").toString() == code)
            return p.nomenclatureTree->valueAt(r, "ID").toLongLong();
    return 0;
}

}  // namespace

TEST_F(PickerTest, WasteCodeOpensOnTheHostsCodeAndAParentCodeIsNoChoice) {
    TselNar picker(*dm);
    picker.code1 = "17 04 01";
    picker.show();
    EXPECT_EQ(picker.cxTreeLeft->focusedId(), narId(picker, "17 04 01"));
    EXPECT_EQ(picker.id, narId(picker, "17 04 01"));
    EXPECT_EQ(picker.pid, narId(picker, "17 04"));
    EXPECT_EQ(picker.text1, "Мед, бронз, месинг");
    picker.btnOK->click();
    EXPECT_EQ(picker.result(), TselNar::Ok);
    EXPECT_EQ(picker.code1, "17 04 01");

    picker.show();
    picker.cxTreeLeft->focusId(narId(picker, "17 04"));
    EXPECT_EQ(picker.id, -1);
    EXPECT_EQ(picker.pid, -1);
    EXPECT_TRUE(picker.code1.isEmpty());
    EXPECT_TRUE(picker.text1.isEmpty());
}

TEST_F(PickerTest, ArticleFollowsArticlesOnlyAndHidesDeletedOnes) {
    ASSERT_TRUE(dm->ExecQuery("UPDATE PL SET VOID=1 WHERE ID=?", false, {iron}));
    TselNom picker(*dm);
    EXPECT_EQ(picker.cxTreeLeft->imageIndex(iron), -1);
    picker.show();  // id 0: no article in particular
    EXPECT_EQ(picker.id, 0);
    picker.cxTreeLeft->focusId(colour);
    EXPECT_EQ(picker.id, 0);
    picker.hide();

    picker.id = aluminium;
    picker.show();
    EXPECT_EQ(picker.cxTreeLeft->focusedId(), aluminium);
    picker.cxTreeLeft->focusId(empty);  // an empty group is no article either
    EXPECT_EQ(picker.id, aluminium);
    picker.cxTreeLeft->focusId(copper);
    EXPECT_EQ(picker.id, copper);
}

TEST_F(PickerTest, DropDownReportsEachButtonThroughFinished) {
    TselNom picker(*dm);
    const std::pair<QPushButton*, int> buttons[] = {{picker.btnOK, TselNom::Ok},
                                                    {picker.btnCancel, TselNom::Cancel},
                                                    {picker.btnClear, TselNom::Clear}};
    for (const auto& [button, result] : buttons) {
        QSignalSpy finished(&picker, &QDialog::finished);
        picker.showAsDropDown(QRect(100, 100, 200, 20));
        EXPECT_TRUE(picker.isVisible());
        button->click();
        EXPECT_FALSE(picker.isVisible());
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), result);
    }
}
