#pragma once

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

// Types a text into a focused box as the keyboard does; QTest::keyClicks
// knows only ASCII.
inline void typeText(QWidget* box, const QString& text) {
    box->setFocus();
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
    }
}

// Picks an entry of a combo box as the operator does from its list.
inline void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
}
