#pragma once

#include <QDialog>
#include <QVector>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RulesPage;
namespace scale {
class ScaleOptionsPage;
}
class Tdm;
namespace cfg {
struct Key;
struct ListSection;
}  // namespace cfg

// "Настройки": the company's own data, the short lists of the forms, the
// users and passwords of the login and the options of the main window.
// Every value is read when it opens and written back when it closes,
// whichever way it is closed.
class TformWhoAmI : public QDialog {
    Q_OBJECT
public:
    explicit TformWhoAmI(Tdm& dm, QWidget* parent = nullptr);

    QTabWidget* tabs;
    QVector<QLineEdit*> company;  // whoami 01 … 10, in screen order
    QComboBox* boxSkl;
    QLineEdit *boxSklName, *boxSklAdr;
    QVector<QVector<QLineEdit*>> lists;  // the five lists, ten positions each
    QCheckBox* cxDisabled;
    QVector<QLineEdit*> users, passwords;
    QLineEdit *boxDaysBack, *boxRpu;
    QLineEdit* boxEuroFrom;  // "Валута на отчитане: евро от дата"; empty keeps the leva
    QCheckBox* cxZuoCodes;
    RulesPage* rulesPage;                // the dated rules of the law
    scale::ScaleOptionsPage* scalePage;  // this seat's scale, kept in the settings file
    QPushButton *btnTemplate, *btnOK, *btnCancel;

    // A changed password box left by the operator: the new password is asked again.
    void confirmPassword(QLineEdit* box);
    // Writes every value back as one unit (what closing does); false when a
    // value was refused and the dialog stays open.
    bool saveAll();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadAll();
    void loadPasswords();
    // Runs one field's write; a refused value is reported under the field's caption.
    using FieldWriter =
        std::function<void(QWidget* box, const QString& caption, const std::function<void()>&)>;
    bool saveAsUnit(const std::function<void(const FieldWriter&)>& writeAll);
    void savePasswords(const FieldWriter& write);
    Tdm& dm_;
    bool loaded_ = false;  // a failed read is never written back
    bool saved_ = false;
};
