#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include "core/main_data.h"
#include "shell/form_main.h"

// A named part of a window: its widgets and actions carry their component's name.
template <class T>
T* part(const QObject& owner, const char* name) {
    T* found = owner.findChild<T*>(QString::fromLatin1(name));
    if (!found) ADD_FAILURE() << "no part named " << name;
    return found;
}

// The main window with the data sets it shows, which outlive it.
struct MainWindowUnderTest {
    explicit MainWindowUnderTest(Tdm& dm) : data(dm), window(dm, data) {}
    MainData data;
    TmainForm window;
};
