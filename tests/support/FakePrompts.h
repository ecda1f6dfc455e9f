#pragma once

#include "platform/PromptHandler.h"

#include <deque>
#include <string>
#include <vector>

// A prompt handler with scripted answers that records every box it was asked to show. Installs
// itself for its lifetime. A question with no scripted answer left fails the test.
class FakePrompts final : public IPromptHandler {
public:
    struct Shown {
        std::string kind; // "warning", "yesno" or "yesnocancel"
        std::string text;
        std::string caption;
        bool defaultNo = false; // a Yes/No question with No as its default button
    };

    FakePrompts();
    ~FakePrompts() override;
    FakePrompts(const FakePrompts&) = delete;
    FakePrompts& operator=(const FakePrompts&) = delete;

    void Answer(int answer) { m_answers.push_back(answer); }

    void Warning(const std::string& text, const std::string& caption) override;
    int YesNo(const std::string& text) override;
    int YesNoDefaultNo(const std::string& text) override;
    int YesNoCancel(const std::string& text) override;

    std::vector<Shown> shown;

private:
    int Next();
    std::deque<int> m_answers;
    IPromptHandler* m_previous;
};
