/*
 * Stores window geometry and column widths in an INI file named by the global settings, and brings
 * them back. Window keys combine "windows/" with the window's name; column keys come from
 * columnKey, which reading, writing and the existence check share. Without a settings file,
 * nothing is stored and the columns get computed widths.
 */
#include "widgets/seat_sizes.h"

#include <QEvent>
#include <QHeaderView>
#include <QSettings>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "core/app_globals.h"

namespace seatsizes {

namespace {

// Null means that no settings file is set, so callers test the pointer before use.
std::unique_ptr<QSettings> seatSettings() {
    const QString file = globals().settingsFileName;
    if (file.isEmpty()) return nullptr;
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// The field is upper-cased so that its spelling does not matter: view "tree" with field "Name"
// gives "columns/tree.NAME".
QString columnKey(const QString& name, const QString& field) {
    return QStringLiteral("columns/%1.%2").arg(name, field.toUpper());
}

// Restores the window at its first show and keeps its size when it hides.
class WindowSizeKeeper : public QObject {
public:
    WindowSizeKeeper(QWidget* window, QString name) : QObject(window), name_(std::move(name)) {
        window->installEventFilter(this);
    }
    // A hide before the first show must not overwrite the kept geometry, hence the restored_ test.
    // Returning false lets the window handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && !restored_) {
            restored_ = true;
            if (auto s = seatSettings()) {
                const QByteArray kept = s->value("windows/" + name_).toByteArray();
                if (!kept.isEmpty()) window->restoreGeometry(kept);
            }
        } else if (event->type() == QEvent::Hide && restored_) {
            if (auto s = seatSettings()) s->setValue("windows/" + name_, window->saveGeometry());
        }
        return false;
    }

private:
    QString name_;
    bool restored_ = false;
};

}  // namespace

void fitColumns(QTreeView* view, const QString& name, const QVector<GridColumn>& columns,
                int extraPerCaption, int widest) {
    const std::unique_ptr<QSettings> s = name.isEmpty() ? nullptr : seatSettings();
    QHeaderView* header = view->header();
    for (int c = 0; c < columns.size() && c < header->count(); ++c) {
        if (view->isColumnHidden(c)) continue;
        const QVariant kept = s ? s->value(columnKey(name, columns[c].field)) : QVariant();
        if (kept.isValid()) {
            header->resizeSection(c, kept.toInt());
            continue;
        }
        const int caption = header->sectionSizeHint(c) + extraPerCaption;
        // QTreeView makes this method protected, while the base class has it public, hence the
        // cast.
        const int values = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c);
        // The limit applies to the content, not to the designed width. With widest 420, a designed
        // width of 100 and values needing 600 give 420, but a designed width of 500 stays 500.
        header->resizeSection(
            c, std::max(columns[c].width, std::min(widest, std::max(caption, values))));
    }
}

void keepColumnWidth(const QString& name, const QString& field, int width) {
    if (name.isEmpty()) return;
    if (auto s = seatSettings()) s->setValue(columnKey(name, field), width);
}

bool hasKeptWidth(const QString& name, const QString& field) {
    if (name.isEmpty()) return false;
    const auto s = seatSettings();
    return s && s->contains(columnKey(name, field));
}

// The keeper is a child of the window and is deleted with it.
void keepWindowSize(QWidget* window, const QString& name) {
    new WindowSizeKeeper(window, name);
}

}  // namespace seatsizes
