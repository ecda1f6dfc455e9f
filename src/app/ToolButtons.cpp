/*
 * Fills a toolbar from a table in one pass and returns the actions for the caller to enable later.
 */
#include "app/ToolButtons.h"

#include <QAction>
#include <QToolBar>

std::vector<QAction*> AddToolButtons(QToolBar& bar, std::span<const ToolButton> buttons,
                                     const std::function<bool(int id)>& offered) {
    std::vector<QAction*> actions;
    for (const ToolButton& button : buttons) {
        if (button.id == 0) {
            bar.addSeparator();
            continue;
        }
        // An empty offered lets every button through. Separators never get here, so one stays even
        // when its neighbours are left out.
        if (offered && !offered(button.id)) {
            continue;
        }
        QAction* action = bar.addAction(button.text);
        action->setToolTip(button.tip);
        action->setData(button.id);
        action->setEnabled(false);
        actions.push_back(action);
    }
    return actions;
}
