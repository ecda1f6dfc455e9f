#pragma once

#include <functional>
#include <span>
#include <vector>

class QAction;
class QToolBar;

// A toolbar button: its command id (0 for a separator), its text and its tool tip.
struct ToolButton {
    int id;
    const char* text;
    const char* tip;
};

// Adds the buttons to the bar in order, each disabled, with its command id as the action's data,
// and returns their actions (no separators). A button for which offered(id) is false is left out.
std::vector<QAction*> AddToolButtons(QToolBar& bar, std::span<const ToolButton> buttons,
                                     const std::function<bool(int id)>& offered = {});
