#pragma once

#include "platform/DisplayActivity.h"

#include <string>
#include <vector>

// Records each call as "lit" or "off".
class FakeDisplayActivity final : public IDisplayActivity {
public:
    void KeepDisplayLit() override { calls.push_back("lit"); }
    void AllowDisplayOff() override { calls.push_back("off"); }
    std::vector<std::string> calls;
};
