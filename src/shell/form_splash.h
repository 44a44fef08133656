#pragma once

#include <QDialog>

class QLabel;

// The small wait window: a picture and one message line under a caption,
// on top of the program's windows. At most one exists at a time.
class TformSplash : public QDialog {
    Q_OBJECT
public:
    static void ShowWait(const QString& message, const QString& caption);
    static void HideWait();
    static TformSplash* instance();

private:
    explicit TformSplash(const QString& caption);
    QLabel* message_;
};
