/*
 * Builds the form for the seat's scale settings, fills it from the settings file and writes it
 * back on save. One snapshot of the form, taken by settings(), serves both saving and the trial,
 * so a trial runs on values that are not saved yet. The trial has its own reader, whose signals
 * append lines to the log. Because a serial port has one user at a time, the trial and the seat's
 * reader take turns: starting a trial drops the seat's reader, and saving ends the trial first.
 */
#include "scale/scale_options_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTime>
#include <QVBoxLayout>

#include "scale/scale_reader.h"
#include "scale/seat_scale.h"
#include "scale/weight_take.h"

namespace scale {

namespace {

// The text is what the operator sees; the value beside it is what load looks up and settings reads
// back, so the labels can change without touching saved files.
QComboBox* choices(QWidget* parent, const QList<std::pair<QString, QVariant>>& items) {
    auto* box = new QComboBox(parent);
    for (const auto& [text, value] : items) box->addItem(text, value);
    return box;
}

// Matches by the stored value, not the label. findData gives -1 for a value the list lacks, and
// the box then keeps its present choice.
void select(QComboBox* box, const QVariant& value) {
    const int at = box->findData(value);
    if (at >= 0) box->setCurrentIndex(at);
}

constexpr int kShownFrames = 200;

}  // namespace

ScaleOptionsPage::ScaleOptionsPage(const QString& settingsFile, QWidget* parent)
    : QWidget(parent), settingsFile_(settingsFile) {
    boxPort = new QComboBox(this);
    // Editable, so that a port missing from the list, such as one not plugged in now or a by-id
    // link, can be typed, and so that the box can be left empty.
    boxPort->setEditable(true);
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        boxPort->addItem(p.systemLocation());
    boxBaud = choices(this, {{"1200", 1200},
                             {"2400", 2400},
                             {"4800", 4800},
                             {"9600", 9600},
                             {"19200", 19200},
                             {"38400", 38400},
                             {"57600", 57600},
                             {"115200", 115200}});
    boxDataBits = choices(this, {{"7", 7}, {"8", 8}});
    boxParity = choices(this, {{"няма", "none"}, {"четна", "even"}, {"нечетна", "odd"}});
    boxStopBits = choices(this, {{"1", 1}, {"2", 2}});
    boxProtocol = choices(this, {{"Toledo, непрекъснат изход", protocolKey(Protocol::Toledo)},
                                 {"SMA, заявка <LF>W<CR>", protocolKey(Protocol::Sma)},
                                 {"Текстов ред по шаблон", protocolKey(Protocol::TextLine)}});
    cxChecksum = new QCheckBox("Кадърът на Toledo завършва с контролна сума", this);
    boxPattern = new QLineEdit(this);
    boxPattern->setPlaceholderText(kDefaultLinePattern);
    boxUnit = choices(this, {{"кг", "kg"}, {"т", "t"}, {"lb", "lb"}, {"г", "g"}});
    cxManual = new QCheckBox("Разрешено ръчно въвеждане на тегло", this);
    btnTry = new QPushButton("Проба", this);
    memoFrames = new QPlainTextEdit(this);
    memoFrames->setReadOnly(true);
    memoFrames->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The log drops its oldest lines beyond this number, so a scale that sends without pause does
    // not fill the memory.
    memoFrames->setMaximumBlockCount(kShownFrames);

    auto* form = new QFormLayout;
    form->addRow("Порт (празно: без везна)", boxPort);
    form->addRow("Скорост, бода", boxBaud);
    form->addRow("Битове данни", boxDataBits);
    form->addRow("Четност", boxParity);
    form->addRow("Стоп битове", boxStopBits);
    form->addRow("Протокол", boxProtocol);
    form->addRow(QString(), cxChecksum);
    form->addRow("Шаблон на реда", boxPattern);
    form->addRow("Мярка на реда без мярка", boxUnit);
    form->addRow(QString(), cxManual);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(btnTry, 0, Qt::AlignLeft);
    layout->addWidget(memoFrames, 1);
    connect(btnTry, &QPushButton::clicked, this, &ScaleOptionsPage::toggleTrial);
    // Comes last because it writes into the boxes created above.
    load();
}

// Defined here, where ScaleReader is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ScaleOptionsPage::~ScaleOptionsPage() = default;

void ScaleOptionsPage::load() {
    const ScaleSettings s = readScaleSettings(settingsFile_);
    boxPort->setCurrentText(s.port);
    select(boxBaud, s.baudRate);
    select(boxDataBits, s.dataBits);
    select(boxParity, s.parity);
    select(boxStopBits, s.stopBits);
    select(boxProtocol, protocolKey(s.protocol));
    cxChecksum->setChecked(s.checksum);
    boxPattern->setText(s.pattern);
    // unitFromText accepts any case but the box holds lower-case values: "KG" must become "kg" to
    // be found. An unknown unit selects kilograms.
    select(boxUnit, unitFromText(s.unit) ? s.unit.toLower() : QString("kg"));
    cxManual->setChecked(s.manualEntry);
}

ScaleSettings ScaleOptionsPage::settings() const {
    ScaleSettings s;
    s.port = boxPort->currentText().trimmed();
    s.baudRate = boxBaud->currentData().toInt();
    s.dataBits = boxDataBits->currentData().toInt();
    s.parity = boxParity->currentData().toString();
    s.stopBits = boxStopBits->currentData().toInt();
    s.protocol = protocolFromKey(boxProtocol->currentData().toString());
    s.checksum = cxChecksum->isChecked();
    s.pattern = boxPattern->text();
    s.unit = boxUnit->currentData().toString();
    s.manualEntry = cxManual->isChecked();
    return s;
}

// The order matters: the trial lets go of the port, the file gets the new values, and only then is
// the seat's reader dropped, so that its next use reads the new file and finds the port free.
void ScaleOptionsPage::save() {
    stopTrial();
    writeScaleSettings(settingsFile_, settings());
    forgetSeatScale();
}

void ScaleOptionsPage::toggleTrial() {
    if (trial_) {
        stopTrial();
        return;
    }
    // Taken from the page, not from the file; later changes on the page do not reach a running
    // trial.
    const ScaleSettings s = settings();
    if (!s.configured()) {
        memoFrames->appendPlainText("Не е избран порт.");
        return;
    }
    // The port opens for one reader at a time: the seat's lets go of it.
    forgetSeatScale();
    memoFrames->clear();
    trial_ = std::make_unique<ScaleReader>(s);
    connect(trial_.get(), &ScaleReader::frameRead, this, [this](const Frame& f) {
        // liveText takes a whole status, so the reading is wrapped as a live one without problem
        // or time. The mid call cuts off as many characters as the label "ВЕЗНА: " has, since the
        // log line has its own layout. A frame that was not read shows its error instead.
        const QString read =
            f.reading ? liveText({true, *f.reading, {}, {}}).mid(QStringLiteral("ВЕЗНА: ").size())
                      : f.error;
        memoFrames->appendPlainText(
            QStringLiteral("%1  %2  →  %3")
                .arg(QTime::currentTime().toString("hh:mm:ss.zzz"), printable(f.raw), read));
    });
    connect(trial_.get(), &ScaleReader::lineLost, this,
            [this](const QString& why) { memoFrames->appendPlainText(why); });
    // Started after the connections: a bad pattern or a port that will not open is reported from
    // within start, and the message would otherwise be missed.
    trial_->start();
    btnTry->setText("Спри пробата");
}

void ScaleOptionsPage::stopTrial() {
    // Destroying the reader closes its port and ends its signals. With no trial running this does
    // nothing, so save can call it unconditionally.
    trial_.reset();
    btnTry->setText("Проба");
}

}  // namespace scale
