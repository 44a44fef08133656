#pragma once

#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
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
    QPushButton *btnTemplate, *btnOK, *btnCancel;

    // A changed password box left by the operator: the new password is asked again.
    void confirmPassword(QLineEdit* box);
    // Writes every value back (what closing does).
    void saveAll();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadAll();
    void loadPasswords();
    void savePasswords();
    void saveEuroFrom();
    Tdm& dm_;
    bool saved_ = false;
};
