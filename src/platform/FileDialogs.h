#pragma once

#include <optional>
#include <string>

// The platform's open-file and save-file dialogs as the logic asks for them: the Qt dialogs in the
// application, a scripted fake in tests. UI thread only; a call is modal and may run a nested event
// loop in which the timers keep firing.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    // The single filter: its description and its pattern ("Quarlint Files (*.wqd)", "*.wqd").
    std::string filterName;
    std::string filterPattern;
    std::string folder;   // the folder the dialog starts in
    std::string fileName; // the name the dialog proposes; empty for none
    // A save dialog asks before it lets the user choose a file that exists.
    bool confirmOverwrite = false;
    // The extension (without the dot) a save dialog adds to a name typed without one.
    std::string defaultSuffix;

    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The whole path of the chosen file, or std::nullopt when the user cancelled.
    [[nodiscard]] virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
};
