#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The command ids of the Files and Logger menus, the main toolbar and the view modes.
enum CommandId : int {
    kCmdRunStopButton = 32771,
    kCmdStopString = 32772,
    kCmdSetupButton = 32773,
    kCmdViewGraph = 32774,
    kCmdViewTable = 32775,
    kCmdViewMeters = 32776,
    kCmdViewDataTree = 32777,
    kCmdLoggerSetup = 32781,
    kCmdLoggerRun = 32782,
    kCmdLoggerStop = 32783,
    kCmdDownload = 32784,
    kCmdPreview = 32785,
    kCmdSelectiveDownload = 32786,
    kCmdCalibrateSensors = 32817,
    kCmdOpenButton = 32821,
    kCmdSaveButton = 32822,
    kCmdExit = 32836,
    kCmdRetrieveButton = 32846,
    kCmdSplit = 32847,
    kCmdExportCsv = 32854,
    kCmdImportCsv = 32855,
    kCmdViewWorkbook = 32859,
    kCmdTimingWizard = 32861,
    kCmdDefineSensors = 32864,
    kCmdPrint = 32865,
    kCmdResetLogger = 32868,
    kCmdPreferences = 32873,
    kCmdAveraging = 32879,
    kCmdDo2Info = 32889,
    kCmdClearAll = 57600,
    kCmdFileOpen = 57601,
    kCmdFileSave = 57603,
    kCmdFileSaveAs = 57604,
    kCmdAbout = 57664,
};

// What the enable and check rules read: the document's flags, the main view's mode and split, the
// bridge service and the machine.
struct CommandContext {
    bool commandsEnabled = true; // false while a modeless sheet or the download progress window is up
    bool running = false;        // a run (or a download's transfer) is on
    bool dataChanged = false;    // the document's own data-changed flag
    bool bridgeActive = false;   // the USB-to-serial bridge service holds the logger's line
    bool builtInLogger = false;  // the handheld with the built-in logger
    bool graphHasPlots = false;  // the graph shows at least one plot
    std::int32_t viewMode = 1;   // the main view's mode, 1 to 5
    bool videoShown = false;     // the left column is split with the video
};

// A command's state for its menu item or toolbar button.
struct CommandUpdate {
    bool offered = true;   // false: the machine's logger has no such command; its item is left out
    bool enabled = false;
    bool checkable = false; // the command shows a check mark ...
    bool checked = false;   // ... and this is it
};

// The update of a command of the Files and Logger menus, the main toolbar or the view modes;
// std::nullopt for an id these rules do not cover (the Tools commands and the rest).
[[nodiscard]] std::optional<CommandUpdate> CommandRule(int id, const CommandContext& context);

// Whether the machine's logger offers a command: the built-in logger has no Download, Preview,
// Selective Download, Averaging and no Retrieve button; every other id is offered.
[[nodiscard]] bool IsCommandOffered(int id, bool builtInLogger);

// Every id the rules cover, in ascending order.
[[nodiscard]] std::span<const int> RuledCommands();
