#pragma once

#include <QStringList>
#include <deque>

#include "core/prompter.h"

// Answers questions from a queue and records everything that was shown.
class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter() { setPrompter(this); }
    ~ScriptedPrompter() override { setPrompter(nullptr); }

    std::deque<bool> confirmAnswers;                  // missing answers mean "No"
    std::deque<std::optional<QString>> inputAnswers;  // missing answers mean cancel
    std::deque<std::optional<QString>> folderAnswers;

    QStringList messages, questions, inputs, waits;
    QStringList warnings;  // the messages shown as refusals or errors
    int beeps = 0;
    bool waitShown = false;

    void message(const QString& text) override { messages << text; }
    void warning(const QString& text) override {
        messages << text;
        warnings << text;
    }
    bool confirm(const QString& text) override {
        questions << text;
        return pop(confirmAnswers, false);
    }
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString&,
                                 bool) override {
        inputs << caption + '|' + prompt;
        return pop(inputAnswers, std::optional<QString>());
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override {
        return pop(folderAnswers, std::optional<QString>());
    }
    void beep() override { ++beeps; }
    void showWait(const QString& message, const QString&) override {
        waits << message;
        waitShown = true;
    }
    void hideWait() override { waitShown = false; }

private:
    template <typename T>
    static T pop(std::deque<T>& q, T fallback) {
        if (q.empty()) return fallback;
        T v = std::move(q.front());
        q.pop_front();
        return v;
    }
};
