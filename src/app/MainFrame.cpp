/*
 * Builds the main window's menus, toolbar and status bar from constant tables and keeps its
 * commands in step with the document. Menu items and buttons are registered under their id in
 * m_commands. SetCommandHandler connects the actions found there and marks the id as handled, so
 * menus and toolbar must be built first. UpdateCommands then enables, disables and checks them
 * when a menu opens, on a timer while the window is visible, and after a handler or the rule
 * source changes. Status, cursor and run-state calls go to the base class as well as to the Qt
 * widgets.
 */
#include "app/MainFrame.h"

#include "app/ToolButtons.h"
#include "document/CommandRules.h"
#include "document/QuarlintDoc.h"
#include "settings/AppSettings.h"
#include "settings/ui/PreferencesDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <optional>

namespace {

// The width a text pane of the status bar has by default; the file-name pane is 30 % wider.
constexpr int kDefaultPaneWidth = 200;
constexpr double kFilePaneWidthFactor = 1.3;

bool OfferedBy(const HandheldModelFlags& model, int id) {
    return IsCommandOffered(id, model.onHandheld);
}

// How often the toolbar's buttons follow the rules between menus: the idle update of the frame.
constexpr int kIdleUpdateMs = 200;

// The menu bar, popup by popup, in menu order.
struct MenuEntry {
    // Menu starts a new top-level menu and Popup a level inside the current one. EndPopup closes
    // the innermost popup.
    enum Kind { Menu, Popup, EndPopup, Separator, Item } kind;
    const char* text = nullptr;
    int id = 0;
};
constexpr MenuEntry Menu(const char* text) {
    return {MenuEntry::Menu, text};
}
constexpr MenuEntry Popup(const char* text) {
    return {MenuEntry::Popup, text};
}
constexpr MenuEntry kEndPopup{MenuEntry::EndPopup};
constexpr MenuEntry kSeparator{MenuEntry::Separator};
constexpr MenuEntry Item(const char* text, int id) {
    return {MenuEntry::Item, text, id};
}

// The table must begin with a Menu, and items meant for the outer menu need an EndPopup before
// them. Text after a tab is just part of the caption: the working keys come from kMenuKeys.
constexpr MenuEntry kMenuBar[] = {
    Menu("Files"),
    Item("Clear All", 57600),
    Item("&Open File...\tCtrl+O", 57601),
    Item("&Save File\tCtrl+S", 57603),
    Item("Save &As...", 57604),
    kSeparator,
    Item("Export CSV file", 32854),
    Item("Import CSV file", 32855),
    kSeparator,
    Item("Print", 32865),
    kSeparator,
    Item("&About Quarlint...", kCommandAbout),
    kSeparator,
    Item("Exit\tCtrl+Q", kCommandExit),

    Menu("Logger"),
    Item("&Run", 32782),
    Item("Sto&p", 32783),
    Item("Set&up", 32781),
    Item("Download", 32784),
    Item("Preview", 32785),
    Item("Selective Download", 32786),
    Item("Timing Wizard", 32861),
    kSeparator,
    Item("Preferences", kCommandPreferences),
    Item("Calibrate Sensors", 32817),
    Item("Define New Sensors", 32864),
    Item("Averaging", 32879),
    Item("Reset Logger", 32868),
    Item("DO2 calibration info", 32889),

    Menu("Tools"),
    Popup("Analysis"),
    Item("Analysis Wizard", 32820),
    Item("Linear Fit", 32837),
    Item("Power Curve fit", 32874),
    Item("Exponential Curve fit", 32875),
    Item("Quadratic Curve fit", 32876),
    Item("Manual curve fit", 32882),
    Item("Derivative", 32838),
    Item("Integral", 32852),
    Item("Statistics", 32853),
    Item("Timing Analysis", 32862),
    kEndPopup,
    kSeparator,
    Item("Unit Settings", 32839),
    kSeparator,
    Popup("Zoom"),
    Item("Zoom In", 32840),
    Item("Zoom Out", 32841),
    kEndPopup,
    Item("Show Annotation", 32842),
    Item("Delete Annotation", 32881),
    Item("Graph Title", 32843),
    Item("Copy Graph", 32867),
    Item("Crop", 32844),
    Item("Add Manual Column", 32845),
    Popup("Workbook"),
    Item("Open workbook", 32857),
    Item("Create workbook", 32858),
    kEndPopup,
    Item("Manual X Axis", 32890),
};

// The keys of the menu items. Exit takes Ctrl+Q as its item says: a plain Q typed into a table cell
// or a list must not end a run. F1 is the program's help key, and the About box its help.
struct MenuKey {
    int id;
    QKeySequence keys;
};
const MenuKey kMenuKeys[] = {
    {57600, QKeySequence(Qt::CTRL | Qt::Key_N)}, {57601, QKeySequence(Qt::CTRL | Qt::Key_O)},
    {57603, QKeySequence(Qt::CTRL | Qt::Key_S)}, {kCommandExit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
    {kCommandAbout, QKeySequence(Qt::Key_F1)},
};

// The main toolbar in button order; 0 is a separator. The first three carry the tool tips "open",
// "save" and "run".
constexpr ToolButton kMainToolBar[] = {
    {32821, "Open", "open"},
    {32822, "Save", "save"},
    {0, nullptr, nullptr},
    {kCommandRunStop, "Run/Stop", "run"},
    {kCommandRetrieve, "Retrieve", "Retrieve"},
    {32773, "Setup", "Setup"},
    {0, nullptr, nullptr},
    {32847, "Video", "Video beside the data tree"},
    {32774, "Graph", "Graph"},
    {32775, "Table", "Table"},
    {32776, "Meters", "Meters"},
    {32859, "Workbook", "Workbook"},
    {0, nullptr, nullptr},
    {32823, "Analysis Wizard", "Analysis Wizard"},
    {32824, "Linear Fit", "Linear Fit"},
    {32826, "Derivative", "Derivative"},
};

} // namespace

CMainFrame::CMainFrame(CAppSettings& settings, HandheldModelFlags model, QWidget* parent)
    : QMainWindow(parent), m_settings(settings) {
    setWindowTitle("Quarlint");
    resize(1024, 720);
    CreateMenus(model);
    CreateToolBar(model);
    CreateStatusBar();
    // The lambdas look at m_document when they run, so a document set later is picked up without
    // registering the command again.
    SetCommandHandler(
        kCommandPreferences,
        [this] {
            CPreferencesDialog dialog(m_settings, this);
            if (dialog.exec() == QDialog::Accepted && m_document != nullptr) {
                m_document->OnPreferencesAccepted();
            }
        },
        [this] { return m_document == nullptr || !m_document->IsRunning(); });
    auto* idle = new QTimer(this);
    idle->setInterval(kIdleUpdateMs);
    connect(idle, &QTimer::timeout, this, [this] {
        // A hidden window has no buttons to refresh, so the rules are not evaluated for it.
        if (isVisible()) {
            UpdateCommands();
        }
    });
    idle->start();
}

void CMainFrame::SetDocument(CQuarlintDoc* doc) {
    m_document = doc;
    // The rule source keeps the bare pointer and the idle timer keeps calling it, so
    // SetDocument(nullptr) must come before the document is destroyed.
    SetCommandRules(doc != nullptr ? std::function<CommandContext()>([doc] { return doc->GetCommandContext(); })
                                   : std::function<CommandContext()>());
}

void CMainFrame::SetCommandRules(std::function<CommandContext()> context) {
    m_ruleContext = std::move(context);
    UpdateCommands();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::AddCommand(QMenu* menu, const char* text, int id) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setData(id);
    // Stays disabled until a handler is set, because UpdateCommands enables handled ids only.
    action->setEnabled(false);
    // The first use of an id creates its entry with an empty enabledWhen, which marks it as not
    // handled.
    m_commands[id].actions.push_back(action);
    return action;
}

void CMainFrame::CreateMenus(const HandheldModelFlags& model) {
    QMenu* menu = nullptr;
    std::vector<QMenu*> open; // the popups being filled, innermost last
    std::vector<QMenu*> menus;
    for (const MenuEntry& entry : kMenuBar) {
        switch (entry.kind) {
        case MenuEntry::Menu:
            // Replaces the whole stack, so a new top-level menu needs no closing entry for the one
            // before. For Tools the stack goes from Tools to Tools, Analysis and back to Tools at
            // the EndPopup.
            open = {menuBar()->addMenu(entry.text)};
            break;
        case MenuEntry::Popup:
            // menu is still the innermost menu from the previous entry, which becomes the parent
            // of this popup.
            open.push_back(menu->addMenu(entry.text));
            break;
        case MenuEntry::EndPopup:
            open.pop_back();
            break;
        case MenuEntry::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Item:
            // A command this model does not offer gets no action at all, so Command returns an
            // empty list for it.
            if (OfferedBy(model, entry.id)) {
                AddCommand(menu, entry.text, entry.id);
            }
            break;
        }
        if (entry.kind == MenuEntry::Menu || entry.kind == MenuEntry::Popup) {
            menus.push_back(open.back());
        }
        // Needs a non-empty stack, so an EndPopup without its Popup would break here.
        menu = open.back();
    }
    for (QMenu* each : menus) {
        // The signal comes just before the menu appears, so its items show the current state even
        // between idle updates.
        connect(each, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    }
    // The keys work whether or not a menu was ever opened.
    for (const MenuKey& key : kMenuKeys) {
        // The toolbar does not exist yet, so only menu actions receive the keys. Two actions with
        // the same shortcut in one window would be ambiguous to Qt.
        for (QAction* action : Command(key.id)) {
            action->setShortcut(key.keys);
            addAction(action);
        }
    }
}

void CMainFrame::CreateToolBar(const HandheldModelFlags& model) {
    m_toolBar = addToolBar("Main");
    m_toolBar->setObjectName("mainToolBar");
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : AddToolButtons(*m_toolBar, kMainToolBar, [&model](int id) { return OfferedBy(model, id); })) {
        // Buttons join the menu items of the same id, so one handler and one rule serve both.
        m_commands[action->data().toInt()].actions.push_back(action);
    }
    // The Run/Stop button alone shows its state as an image beside its text.
    for (QAction* runStop : Command(kCommandRunStop)) {
        // The cast gives null when the action has no tool button, and the style is then left
        // alone.
        if (auto* tool = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(runStop))) {
            tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
    }
    // Must follow the registration above, since the image is set on the actions found through
    // Command.
    SetRunButtonImages(false);
}

void CMainFrame::CreateStatusBar() {
    for (int pane = 0; pane < 2; ++pane) {
        m_statusPanes[pane] = new QLabel(this);
        m_statusPanes[pane]->setObjectName(pane == 0 ? "statusPane" : "fileNamePane");
        // The first pane has the stretch and takes the spare width, while the file-name pane keeps
        // to its own size.
        statusBar()->addWidget(m_statusPanes[pane], pane == 0 ? 1 : 0);
    }
    // 200 × 1.3 gives 260 pixels.
    m_statusPanes[1]->setMinimumWidth(static_cast<int>(std::trunc(kDefaultPaneWidth * kFilePaneWidthFactor)));
}

void CMainFrame::SetCommandHandler(int id, std::function<void()> handler, std::function<bool()> enabledWhen) {
    CommandState& state = m_commands[id];
    // Without a condition a constant true is stored, because an empty function would mean that the
    // command has no handler.
    state.enabledWhen = enabledWhen ? std::move(enabledWhen) : [] { return true; };
    for (QAction* action : state.actions) {
        // Connects only the actions that exist now. A second call for the same id replaces the
        // condition but adds a connection, so both handlers would run.
        connect(action, &QAction::triggered, this, [handler] { handler(); });
    }
    UpdateCommands();
}

void CMainFrame::UpdateCommands() {
    // Fetched once per update, so the commands are judged against the same state of the document.
    const std::optional<CommandContext> context =
        m_ruleContext ? std::optional<CommandContext>(m_ruleContext()) : std::nullopt;
    for (const auto& [id, state] : m_commands) {
        const bool handled = static_cast<bool>(state.enabledWhen);
        const std::optional<CommandUpdate> rule = context ? CommandRule(id, *context) : std::nullopt;
        // A rule overrides the command's own condition, but cannot enable a command without a
        // handler. Testing handled first also avoids calling an empty function, which would throw.
        const bool enabled = handled && (rule ? rule->enabled : state.enabledWhen());
        for (QAction* action : state.actions) {
            action->setEnabled(enabled);
            if (rule && rule->checkable) {
                // Made checkable first, since a check mark needs a checkable action. Commands
                // whose rule is not checkable keep their check state.
                action->setCheckable(true);
                action->setChecked(rule->checked);
            }
        }
    }
}

std::vector<QAction*> CMainFrame::Command(int id) const {
    // Looks up without inserting, so asking for an unknown id adds no entry to m_commands.
    const auto found = m_commands.find(id);
    return found != m_commands.end() ? found->second.actions : std::vector<QAction*>{};
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The document may refuse the close, and without a document the window closes at once.
    if (m_document == nullptr || m_document->QueryCloseMainWindow()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void CMainFrame::SetStatusText(int pane, const std::string& text) {
    CMainFrameBase::SetStatusText(pane, text);
    // Other pane numbers reach the base class but have no label here.
    if (pane >= 0 && pane < 2) {
        m_statusPanes[pane]->setText(QString::fromStdString(text));
    }
}

QString CMainFrame::StatusText(int pane) const {
    return pane >= 0 && pane < 2 ? m_statusPanes[pane]->text() : QString();
}

QLabel* CMainFrame::StatusPane(int pane) const {
    return pane >= 0 && pane < 2 ? m_statusPanes[pane] : nullptr;
}

void CMainFrame::BeginWaitCursor() {
    CMainFrameBase::BeginWaitCursor();
    // Qt keeps override cursors on a stack, so each one set needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CMainFrame::EndWaitCursor() {
    // Asked before the base class ends the wait state, and an end without a wait cursor then
    // leaves Qt's stack alone.
    if (IsWaitCursorShown()) {
        QApplication::restoreOverrideCursor();
    }
    CMainFrameBase::EndWaitCursor();
}

void CMainFrame::SetRunButtonImages(bool running) {
    CMainFrameBase::SetRunButtonImages(running);
    const QIcon icon = style()->standardIcon(running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay);
    // Found by id, so each action registered for Run/Stop gets the same image.
    for (QAction* runStop : Command(kCommandRunStop)) {
        runStop->setIcon(icon);
    }
}

void CMainFrame::PostClose() {
    CMainFrameBase::PostClose();
    // Queued, so the window closes from the event loop after the current call has returned. It
    // still passes through closeEvent, where the document can refuse.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void CMainFrame::EnableMenuBar(bool enable) {
    CMainFrameBase::EnableMenuBar(enable);
    // Switches the bar as a whole and leaves the enabled state of the single actions to
    // UpdateCommands.
    menuBar()->setEnabled(enable);
}
