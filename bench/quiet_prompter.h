#pragma once

#include "core/prompter.h"

// Nobody at the keyboard: every question gets the same answer and the wait
// window shows nothing.
class QuietPrompter : public HeadlessPrompter {
public:
    explicit QuietPrompter(bool answer) : answer_(answer) {}
    void message(const QString&) override {}
    bool confirm(const QString&) override { return answer_; }

private:
    bool answer_;
};
