#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "shell/qt_prompter.h"
#include "shell/translations.h"

TEST(QtDialogs, QuestionButtonsAreBulgarian) {
    installBulgarianTranslations();
    QMessageBox box(QMessageBox::Question, "Zelvant", "Да изтрия ли реда?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.show();
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) texts << b->text().remove('&');
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Да", "Не", "Отказ"}));
}

TEST(QtDialogs, InputShowsALongNameWhole) {
    const QString name =
        "Отпадъци от черни и цветни метали от разкомплектоване на излезли от употреба МПС";
    int boxWidth = 0, textWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* box = dialog->findChild<QLineEdit*>();
        boxWidth = box->width();
        textWidth = box->fontMetrics().horizontalAdvance(name);
        dialog->accept();
    });
    QtPrompter prompter;
    EXPECT_EQ(prompter.input("Редактиране на група", "Въведете наименование", name, false), name);
    EXPECT_GT(boxWidth, textWidth);
}

// Refusals and errors carry the warning sign; other messages the information sign.
TEST(QtDialogs, RefusalsShowTheWarningSign) {
    const std::pair<bool, QMessageBox::Icon> cases[] = {{true, QMessageBox::Warning},
                                                        {false, QMessageBox::Information}};
    for (const auto& [refusal, icon] : cases) {
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->icon();
            box->accept();
        });
        QtPrompter prompter;
        if (refusal)
            prompter.warning("Можете да изтривате само празни групи");
        else
            prompter.message("Паролата ще е в сила при следващото влизане в програмата");
        EXPECT_EQ(shown, icon);
    }
}
