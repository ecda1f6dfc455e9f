#pragma once

#include "platform/ShellOpen.h"

// Opens a file with the desktop's program for its kind (QDesktopServices::openUrl on the local
// file): the path is a URL, never part of a command string.
class CQtShellOpen final : public IShellOpen {
public:
    bool OpenFile(const std::string& path) override;
};
