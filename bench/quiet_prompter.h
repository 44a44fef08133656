#pragma once

#include "core/prompter.h"

// Nobody at the keyboard: every question gets the same answer and the wait
// window shows nothing.
class QuietPrompter : public Prompter {
public:
    explicit QuietPrompter(bool answer) : answer_(answer) {}
    void message(const QString&) override {}
    bool confirm(const QString&) override { return answer_; }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    void beep() override {}
    void showWait(const QString&, const QString&) override {}
    void hideWait() override {}

private:
    bool answer_;
};
