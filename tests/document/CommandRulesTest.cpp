/*
 * Checks CommandRule, which turns a command id and a CommandContext into flags for enabled,
 * offered, checkable and checked, with no document or window involved. The table holds the
 * expected enabled flag of a command for each State; ContextOf builds the context for one column,
 * and the first test compares the two. The second test ties the table to RuledCommands(), so a
 * rule added without a row fails. The remaining tests cover what the table leaves out: check
 * marks, the built-in logger, and ids that have no rule.
 */
#include "document/CommandRules.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

// The states that change the rules. A connected logger and none give the same context: the rules
// read no connection, so "idle" stands for both.
enum State { kIdle, kRunning, kDownloading, kBridge, kChanged, kPlots, kRunningChanged, kStateCount };

// Starts from a default context and changes only what the state names, so a column shows the
// effect of one condition; the last state combines two, because a run overrides changed data for
// commands such as Save.
CommandContext ContextOf(State state) {
    CommandContext c;
    switch (state) {
    case kIdle:
        break;
    case kRunning:
        c.running = true;
        break;
    case kDownloading:
        c.commandsEnabled = false; // the progress window is up
        break;
    case kBridge:
        c.bridgeActive = true;
        break;
    case kChanged:
        c.dataChanged = true;
        break;
    case kPlots:
        c.graphHasPlots = true;
        break;
    case kRunningChanged:
        c.running = true;
        c.dataChanged = true;
        break;
    case kStateCount:
        break;
    }
    return c;
}

struct EnableRow {
    int id;
    // Indexed by the State value, so the digits follow the enum's order. A new State needs one
    // more digit in every row.
    const char* enabled; // one digit per State: idle, running, downloading, bridge, changed, plots, running+changed
};

// For example, kCmdLoggerStop has "0100001": the 1s at indexes 1 and 6 are the two running states.
// kCmdFileSave has "0000100": changed data at index 4 enables it, but index 6 shows that a run
// disables it again.
const EnableRow kEnableTable[] = {
    {kCmdRunStopButton, "1101111"},  {kCmdStopString, "1101111"},       {kCmdSetupButton, "1001110"},
    {kCmdLoggerSetup, "1010110"},    {kCmdLoggerRun, "1010110"},        {kCmdLoggerStop, "0100001"},
    {kCmdDownload, "1010110"},       {kCmdRetrieveButton, "1001110"},   {kCmdPreview, "1110111"},
    {kCmdSelectiveDownload, "1110111"}, {kCmdTimingWizard, "1010110"},  {kCmdPreferences, "1011110"},
    {kCmdCalibrateSensors, "1011110"}, {kCmdDefineSensors, "1010110"},  {kCmdAveraging, "1010110"},
    {kCmdResetLogger, "1110111"},    {kCmdDo2Info, "1011110"},          {kCmdClearAll, "1011110"},
    {kCmdFileOpen, "1011110"},       {kCmdFileSave, "0000100"},         {kCmdFileSaveAs, "1011110"},
    {kCmdOpenButton, "1001110"},     {kCmdSaveButton, "0000100"},       {kCmdExportCsv, "0000010"},
    {kCmdImportCsv, "1011110"},      {kCmdPrint, "1011110"},            {kCmdExit, "1111111"},
    {kCmdAbout, "1111111"},          {kCmdViewGraph, "1101111"},        {kCmdViewTable, "1101111"},
    {kCmdViewMeters, "1101111"},     {kCmdViewDataTree, "1101111"},     {kCmdViewWorkbook, "1101111"},
    {kCmdSplit, "1101111"},
};

TEST(CommandRules, EachCommandIsEnabledExactlyInTheStatesItsRuleNames) {
    for (const EnableRow& row : kEnableTable) {
        // Has to stop the test on a mismatch: the loop below indexes the string by state, and a
        // short row would be read past its end.
        ASSERT_EQ(std::string(row.enabled).size(), static_cast<std::size_t>(kStateCount)) << row.id;
        for (int state = 0; state < kStateCount; ++state) {
            const auto update = CommandRule(row.id, ContextOf(static_cast<State>(state)));
            ASSERT_TRUE(update.has_value()) << row.id;
            EXPECT_EQ(update->enabled, row.enabled[state] == '1') << "command " << row.id << " in state " << state;
        }
    }
}

TEST(CommandRules, TheTableAboveCoversEveryRuledCommandOnce) {
    std::set<int> listed;
    for (const EnableRow& row : kEnableTable) {
        // insert() reports false for an id already present. Without this check a command listed
        // twice would go unnoticed, since the set comparison below ignores repeats.
        EXPECT_TRUE(listed.insert(row.id).second) << row.id;
    }
    const std::span<const int> ruled = RuledCommands();
    // Fails both for a rule without a row and for a row without a rule; the order of either list
    // does not matter.
    EXPECT_EQ(std::set<int>(ruled.begin(), ruled.end()), listed);
}

TEST(CommandRules, ViewCommandsAndTheSplitCarryTheirCheckMarks) {
    struct Case {
        int id;
        std::int32_t mode;
    };
    constexpr std::array<Case, 5> kModes{{{kCmdViewGraph, 1},
                                          {kCmdViewTable, 2},
                                          {kCmdViewMeters, 3},
                                          {kCmdViewDataTree, 4},
                                          {kCmdViewWorkbook, 5}}};
    // Tries all 25 pairs of shown mode and view command, so a command that stays checked in a
    // foreign mode fails as well as one that is not checked in its own.
    for (std::int32_t shown = 1; shown <= 5; ++shown) {
        CommandContext context;
        context.viewMode = shown;
        for (const Case& each : kModes) {
            const auto update = CommandRule(each.id, context);
            ASSERT_TRUE(update && update->checkable) << each.id;
            EXPECT_EQ(update->checked, each.mode == shown) << each.id << " in mode " << shown;
        }
    }
    for (const bool video : {false, true}) {
        CommandContext context;
        context.videoShown = video;
        const auto split = CommandRule(kCmdSplit, context);
        ASSERT_TRUE(split && split->checkable);
        EXPECT_EQ(split->checked, video);
    }
    // A command without a mark reports both flags false, so checked cannot be read as "off" unless
    // checkable is set.
    const auto run = CommandRule(kCmdLoggerRun, {});
    EXPECT_FALSE(run->checkable);
    EXPECT_FALSE(run->checked);
}

TEST(CommandRules, TheBuiltInLoggerOffersNoDownloadsPreviewAveragingOrRetrieve) {
    const std::set<int> absent{kCmdDownload, kCmdPreview, kCmdSelectiveDownload, kCmdAveraging, kCmdRetrieveButton};
    CommandContext builtIn;
    builtIn.builtInLogger = true;
    for (const int id : RuledCommands()) {
        const auto update = CommandRule(id, builtIn);
        const bool offered = absent.count(id) == 0;
        EXPECT_EQ(update->offered, offered) << id;
        // The offered answer is available in two places, from the rule and from IsCommandOffered,
        // and they must agree for each id.
        EXPECT_EQ(IsCommandOffered(id, true), offered) << id;
        EXPECT_TRUE(IsCommandOffered(id, false)) << id;
        // The five absent commands are all enabled in the idle column of the table, so here the
        // built-in logger alone is what disables them.
        if (!offered) {
            EXPECT_FALSE(update->enabled) << id;
        }
    }
}

TEST(CommandRules, CommandsOfOtherMenusHaveNoRuleHere) {
    // An empty result means "no rule", which differs from a rule that answers disabled. Zero and
    // negative ids take the same path.
    for (const int id : {32820, 32837, 32890, 32787, 57634, 0, -1}) {
        EXPECT_FALSE(CommandRule(id, {}).has_value()) << id;
    }
}

} // namespace
