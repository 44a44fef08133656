#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class Tdm;

// "Authorization": opens the database named on the command line and checks
// the user against the user list kept in the database.
class TformLogin : public QDialog {
    Q_OBJECT
public:
    explicit TformLogin(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* boxDatabase;
    QLineEdit* boxUsername;
    QLineEdit* boxPassword;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool acceptsSchemaVersion(const QString& database);

    Tdm& dm_;
};
