#pragma once

#include "platform/ShellOpen.h"

#include <string>
#include <vector>

// The desktop's open, recording the files it was handed.
class FakeShellOpen final : public IShellOpen {
public:
    bool OpenFile(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
    std::vector<std::string> opened;
};
