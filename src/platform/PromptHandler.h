#pragma once

#include <string>

// Answer codes of the message boxes, as the callers compare them.
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The answer that the default button of a Yes/No question gives, the one Return presses. A
// question whose Yes destroys data (clearing the logger's memory, clearing or deleting data) takes
// No, so that a stray Return, or a question that opens under the user's typing, keeps the data.
enum class DefaultAnswer { Yes, No };

// What actually shows a message box: the Qt message boxes in the application, scripted answers in
// tests. Called on the UI thread only; the calls are modal and may run a nested event loop.
class IPromptHandler {
public:
    virtual ~IPromptHandler() = default;
    // A warning box with an OK button.
    virtual void Warning(const std::string& text, const std::string& caption) = 0;
    // A question with Yes and No, Yes the default button and Escape answering No; returns
    // kAnswerYes or kAnswerNo.
    virtual int YesNo(const std::string& text) = 0;
    // The same with No the default button. A handler that shows no box answers as YesNo does.
    virtual int YesNoDefaultNo(const std::string& text) { return YesNo(text); }
    // A question with Yes, No and Cancel; returns kAnswerYes, kAnswerNo or kAnswerCancel.
    virtual int YesNoCancel(const std::string& text) = 0;
};

// Installs the handler (not owned; nullptr removes it) and returns the one it replaces.
IPromptHandler* SetPromptHandler(IPromptHandler* handler);
[[nodiscard]] IPromptHandler* GetPromptHandler();
