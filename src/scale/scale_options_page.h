#pragma once

#include <QWidget>
#include <memory>

#include "scale/scale_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace scale {

class ScaleReader;

// "Везна": this seat's scale in the settings file, and "Проба", which
// reads the port as set on the page and shows each frame as it arrives.
class ScaleOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit ScaleOptionsPage(const QString& settingsFile, QWidget* parent = nullptr);
    ~ScaleOptionsPage() override;

    ScaleSettings settings() const;  // as on the page
    void save();                     // into the settings file; the seat reads it again

    QComboBox *boxPort, *boxBaud, *boxDataBits, *boxParity, *boxStopBits, *boxProtocol, *boxUnit;
    QCheckBox *cxChecksum, *cxManual;
    QLineEdit* boxPattern;
    QPushButton* btnTry;
    QPlainTextEdit* memoFrames;

private:
    void load();
    void toggleTrial();
    void stopTrial();
    QString settingsFile_;
    std::unique_ptr<ScaleReader> trial_;
};

}  // namespace scale
