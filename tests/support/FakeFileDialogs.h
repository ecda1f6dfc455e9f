#pragma once

#include "platform/FileDialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// File dialogs with scripted choices (a path, or std::nullopt for Cancel) that record every request.
// A dialog with no scripted choice left counts as cancelled.
class FakeFileDialogs final : public IFileDialogs {
public:
    void Choose(std::optional<std::string> path) { m_choices.push_back(std::move(path)); }
    void Cancel() { m_choices.push_back(std::nullopt); }

    [[nodiscard]] std::optional<std::string> ChooseFile(const FileDialogRequest& request) override {
        requests.push_back(request);
        if (m_choices.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> choice = std::move(m_choices.front());
        m_choices.pop_front();
        return choice;
    }

    std::vector<FileDialogRequest> requests;

private:
    std::deque<std::optional<std::string>> m_choices;
};
