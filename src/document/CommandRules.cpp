#include "document/CommandRules.h"

#include <algorithm>
#include <array>

namespace {

// The conditions a command's enable rule joins; a command is enabled when all of its conditions hold.
enum Condition : unsigned {
    kAlways = 0,
    kCommandsOn = 1U << 0, // the command bar is on (no modeless sheet, no progress window)
    kNoRun = 1U << 1,
    kRunOn = 1U << 2,
    kBridgeOff = 1U << 3,
    kDataChanged = 1U << 4,
    kGraphPlots = 1U << 5,
};

// What a command's check mark shows.
enum class Check : std::uint8_t { None, ViewMode, VideoShown };

struct Rule {
    int id;
    unsigned conditions;
    Check check = Check::None;
    std::int32_t mode = 0; // the view mode that Check::ViewMode marks
};

// Menu items and toolbar buttons of one command differ: the Logger menu looks at the bridge
// service and the run, the toolbar at the command bar and the run.
constexpr std::array kRules = std::to_array<Rule>({
    {kCmdRunStopButton, kCommandsOn},
    {kCmdStopString, kCommandsOn},
    {kCmdSetupButton, kCommandsOn | kNoRun},
    {kCmdViewGraph, kCommandsOn, Check::ViewMode, 1},
    {kCmdViewTable, kCommandsOn, Check::ViewMode, 2},
    {kCmdViewMeters, kCommandsOn, Check::ViewMode, 3},
    {kCmdViewDataTree, kCommandsOn, Check::ViewMode, 4},
    {kCmdLoggerSetup, kBridgeOff | kNoRun},
    {kCmdLoggerRun, kBridgeOff | kNoRun},
    {kCmdLoggerStop, kBridgeOff | kRunOn},
    {kCmdDownload, kBridgeOff | kNoRun},
    // Preview and Selective Download look only at the bridge; the operation refuses them during a run.
    {kCmdPreview, kBridgeOff},
    {kCmdSelectiveDownload, kBridgeOff},
    {kCmdCalibrateSensors, kNoRun},
    {kCmdOpenButton, kCommandsOn | kNoRun},
    {kCmdSaveButton, kCommandsOn | kDataChanged | kNoRun},
    {kCmdExit, kAlways},
    {kCmdRetrieveButton, kCommandsOn | kNoRun},
    {kCmdSplit, kCommandsOn, Check::VideoShown},
    {kCmdExportCsv, kGraphPlots | kNoRun},
    {kCmdImportCsv, kNoRun},
    {kCmdViewWorkbook, kCommandsOn, Check::ViewMode, 5},
    {kCmdTimingWizard, kBridgeOff | kNoRun},
    {kCmdDefineSensors, kBridgeOff | kNoRun},
    {kCmdPrint, kNoRun},
    // Reset Logger stays on during a run: it ends the run.
    {kCmdResetLogger, kBridgeOff},
    {kCmdPreferences, kNoRun},
    {kCmdAveraging, kBridgeOff | kNoRun},
    {kCmdDo2Info, kNoRun},
    {kCmdClearAll, kNoRun},
    {kCmdFileOpen, kNoRun},
    {kCmdFileSave, kDataChanged | kNoRun},
    {kCmdFileSaveAs, kNoRun},
    {kCmdAbout, kAlways},
});

constexpr std::array kRuledIds = [] {
    std::array<int, kRules.size()> ids{};
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        ids[i] = kRules[i].id;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}();

constexpr int kNotOnBuiltInLogger[] = {kCmdDownload, kCmdPreview, kCmdSelectiveDownload, kCmdAveraging,
                                       kCmdRetrieveButton};

bool Holds(unsigned conditions, const CommandContext& c) {
    const auto wants = [conditions](Condition each) { return (conditions & each) != 0; };
    return (!wants(kCommandsOn) || c.commandsEnabled) && (!wants(kNoRun) || !c.running) &&
           (!wants(kRunOn) || c.running) && (!wants(kBridgeOff) || !c.bridgeActive) &&
           (!wants(kDataChanged) || c.dataChanged) && (!wants(kGraphPlots) || c.graphHasPlots);
}

} // namespace

bool IsCommandOffered(int id, bool builtInLogger) {
    return !builtInLogger || std::find(std::begin(kNotOnBuiltInLogger), std::end(kNotOnBuiltInLogger), id) ==
                                 std::end(kNotOnBuiltInLogger);
}

std::optional<CommandUpdate> CommandRule(int id, const CommandContext& context) {
    const auto rule = std::find_if(kRules.begin(), kRules.end(), [id](const Rule& r) { return r.id == id; });
    if (rule == kRules.end()) {
        return std::nullopt;
    }
    CommandUpdate update;
    update.offered = IsCommandOffered(id, context.builtInLogger);
    update.enabled = update.offered && Holds(rule->conditions, context);
    update.checkable = rule->check != Check::None;
    if (rule->check == Check::ViewMode) {
        update.checked = context.viewMode == rule->mode;
    } else if (rule->check == Check::VideoShown) {
        update.checked = context.videoShown;
    }
    return update;
}

std::span<const int> RuledCommands() {
    return kRuledIds;
}
