#include "shell/work_area_colors.h"

#include <QApplication>
#include <QPalette>

namespace {

constexpr int rgbValue(int r, int g, int b) {
    return (b << 16) | (g << 8) | r;
}

constexpr int kBtnFace = -16777201;
constexpr int kAppWorkspace = -16777204;
constexpr int kInactiveCaption = -16777213;
constexpr int kInfoBk = -16777192;
constexpr int kMoneyGreen = rgbValue(0xC0, 0xDC, 0xC0);

}  // namespace

const QVector<WorkAreaColor>& workAreaColors() {
    static const QVector<WorkAreaColor> colors = {
        {"clStandart", rgbValue(0xF0, 0xFB, 0xFF)},
        {"clSilver", rgbValue(0xC0, 0xC0, 0xC0)},
        {"clYellow", rgbValue(0xFF, 0xFF, 0x00)},
        {"clAqua", rgbValue(0x00, 0xFF, 0xFF)},
        {"clWhite", rgbValue(0xFF, 0xFF, 0xFF)},
        {"clMoneyGreen", kMoneyGreen},
        {"clSkyBlue", rgbValue(0xA6, 0xCA, 0xF0)},
        {"clCream", rgbValue(0xFF, 0xFB, 0xF0)},
        {"clBtnFace", kBtnFace},
        {"clAppWorkspace", kAppWorkspace},
        {"clInactiveCaption", kInactiveCaption},
        {"clInfoBk", kInfoBk},
    };
    return colors;
}

QColor colorFromValue(int value) {
    const QPalette palette = QApplication::palette();
    switch (value) {
        case 0:
            return colorFromValue(kMoneyGreen);
        case kBtnFace:
            return palette.color(QPalette::Button);
        case kAppWorkspace:
            return palette.color(QPalette::Dark);
        case kInactiveCaption:
            return palette.color(QPalette::Inactive, QPalette::Highlight);
        case kInfoBk:
            return palette.color(QPalette::ToolTipBase);
        default:
            return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    }
}
