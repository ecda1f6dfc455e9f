/*
 * Installs itself as the prompt handler when built and puts the previous one back when destroyed,
 * so nested instances must end in reverse order. Questions take their answers from a queue, first
 * in, first out; warnings use none.
 */
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

FakePrompts::FakePrompts() : m_previous(SetPromptHandler(this)) {}

FakePrompts::~FakePrompts() { SetPromptHandler(m_previous); }

void FakePrompts::Warning(const std::string& text, const std::string& caption) {
    shown.push_back({"warning", text, caption});
}

int FakePrompts::YesNo(const std::string& text) {
    shown.push_back({"yesno", text, "Quarlint"});
    return Next();
}

int FakePrompts::YesNoDefaultNo(const std::string& text) {
    shown.push_back({"yesno", text, "Quarlint", true});
    return Next();
}

int FakePrompts::YesNoCancel(const std::string& text) {
    shown.push_back({"yesnocancel", text, "Quarlint"});
    return Next();
}

// Callers record the question first, because the failure message reads shown.back().
int FakePrompts::Next() {
    if (m_answers.empty()) {
        ADD_FAILURE() << "a question was asked with no scripted answer: " << shown.back().text;
        return kAnswerCancel;
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
