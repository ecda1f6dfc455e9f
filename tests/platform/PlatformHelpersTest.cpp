/*
 * Checks the platform helpers through the inputs they depend on: environment variables, folders on
 * disk and the installed prompt handler. Tables drive the handheld model flags, the colour
 * conversion and the data folder, while single tests cover round trips, folder fallbacks and
 * message boxes. ScopedEnv objects set or unset variables for the length of a block, so they must
 * be alive when the helper is called. The folder tests point those variables into a temporary
 * folder, which keeps the user's real folders out of play.
 */
#include "platform/PlatformHelpers.h"
#include "platform/HandheldModelQuery.h"

#include "support/FakePrompts.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// An empty optional leaves the variable unset, which is a different input from the empty string,
// though both must give two false flags.
struct ModelCase {
    std::optional<std::string> variable;
    bool onHandheld;
    bool model3;
};

class ModelFlagsTest : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelFlagsTest, ModelAnswerSetsBothFlags) {
    const ModelCase& c = GetParam();
    ScopedEnv model("QUARLINT_HANDHELD_MODEL", c.variable);
    EXPECT_EQ(QueryHandheldModelFlags(), (HandheldModelFlags{c.onHandheld, c.model3}));
}

// The whole text has to be a number: "3x" is refused and does not count as 3. A readable 0 still
// means on the handheld, unlike text that cannot be read.
INSTANTIATE_TEST_SUITE_P(Answers, ModelFlagsTest,
                         testing::Values(ModelCase{std::nullopt, false, false}, // failed query
                                         ModelCase{"15", false, false},         // external logger
                                         ModelCase{"3", true, true},            // handheld model 3
                                         ModelCase{"7", true, false},           // built-in logger
                                         ModelCase{"0", true, false}, ModelCase{"garbage", false, false},
                                         ModelCase{"3x", false, false}, ModelCase{"", false, false}));

// The starting value is the opposite of a failed query's: onHandheld is true here, and turns false
// once a query finds no usable answer.
TEST(HandheldModelFlags, HoldOnHandheldUntilTheQueryRuns) {
    const HandheldModelFlags before{};
    EXPECT_TRUE(before.onHandheld);
    EXPECT_FALSE(before.model3);
}

// Hue is a fraction of a full turn, so green is 1/3 and blue 2/3; lightness and saturation also
// run from 0 to 1. Greys have no hue of their own and report 0.
struct HlsCase {
    const char* name;
    std::uint32_t colour;
    double hue, lightness, saturation;
};

class RgbToHlsTest : public testing::TestWithParam<HlsCase> {};

TEST_P(RgbToHlsTest, GivesHueLightnessSaturation) {
    const HlsCase& c = GetParam();
    const HlsColour hls = RgbToHls(c.colour);
    EXPECT_NEAR(hls.hue, c.hue, 1e-12) << c.name;
    EXPECT_NEAR(hls.lightness, c.lightness, 1e-12) << c.name;
    EXPECT_NEAR(hls.saturation, c.saturation, 1e-12) << c.name;
}

// Red sits in bits 16-23 of the value these functions take.
INSTANTIATE_TEST_SUITE_P(
    Colours, RgbToHlsTest,
    testing::Values(HlsCase{"white", 0xFFFFFF, 0.0, 1.0, 0.0}, HlsCase{"black", 0x000000, 0.0, 0.0, 0.0},
                    HlsCase{"grey", 0x808080, 0.0, 128.0 / 255.0, 0.0},
                    HlsCase{"red", 0xFF0000, 0.0, 0.5, 1.0}, HlsCase{"green", 0x00FF00, 1.0 / 3.0, 0.5, 1.0},
                    HlsCase{"blue", 0x0000FF, 2.0 / 3.0, 0.5, 1.0},
                    HlsCase{"magenta wraps to a positive hue", 0xFF00FF, 5.0 / 6.0, 0.5, 1.0},
                    HlsCase{"light, saturation over 2-max-min", 0xFF8080, 0.0, (1.0 + 128.0 / 255.0) / 2.0,
                            1.0}));

// The hue of 0.7 must have no effect when saturation is 0, since all three channels then equal the
// lightness.
TEST(HlsToRgb, WithoutSaturationGivesTheGreyOfTheLightness) {
    EXPECT_EQ(HlsToRgb(0.7, 0.5, 0.0), 0x7F7F7Fu); // 127.5 truncates to 127
    EXPECT_EQ(HlsToRgb(0.0, 1.0, 0.0), 0xFFFFFFu);
    EXPECT_EQ(HlsToRgb(0.0, 0.0, 0.0), 0x000000u);
}

// Each channel here is 0 or 255, so truncation has no fraction to lose and the colours must match
// exactly.
TEST(HlsToRgb, PureHuesComeBackWhole) {
    for (std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu, 0x000000u}) {
        const HlsColour hls = RgbToHls(colour);
        EXPECT_EQ(HlsToRgb(hls.hue, hls.lightness, hls.saturation), colour) << std::hex << colour;
    }
}

TEST(HlsToRgb, RoundTripLosesAtMostOneStepToTruncation) {
    // 0x336699: red 0.2 comes back as 0.2 * 255 = 50.999..., truncated to 50.
    const HlsColour hls = RgbToHls(0x336699);
    EXPECT_EQ(HlsToRgb(hls.hue, hls.lightness, hls.saturation), 0x326699u);

    // The step adds 1 to red, 5 to green and 7 to blue, with carries, so 252 samples spread over
    // the range mix the channels without trying all 16 million colours.
    for (std::uint32_t colour = 0; colour < 0x1000000; colour += 0x010507) {
        const HlsColour c = RgbToHls(colour);
        const std::uint32_t back = HlsToRgb(c.hue, c.lightness, c.saturation);
        for (int shift : {0, 8, 16}) {
            const int before = static_cast<int>((colour >> shift) & 0xFF);
            const int after = static_cast<int>((back >> shift) & 0xFF);
            // The tolerance is one-sided: truncation can lower a channel by one but can't raise
            // it, so a result of before + 1 is an error.
            ASSERT_TRUE(after == before || after == before - 1)
                << std::hex << colour << " -> " << back << " channel " << std::dec << shift;
        }
    }
}

TEST(GetAppFolder, UsesQuarlintHomeAndCreatesIt) {
    TempDir dir;
    // Neither "nested" nor "home" exists yet, so the parent has to be created too.
    const std::string home = dir.File("nested/home");
    ScopedEnv env("QUARLINT_HOME", home);
    EXPECT_EQ(GetAppFolder(), home + "/");
    EXPECT_TRUE(std::filesystem::is_directory(home));
}

TEST(GetAppFolder, FallsBackToTheXdgDataFolderThenToHome) {
    TempDir dir;
    // QUARLINT_HOME comes first in the order, so it has to be unset before the fallbacks can show.
    ScopedEnv noHome("QUARLINT_HOME", std::nullopt);
    {
        // The inner block ends this setting before the variable is unset below for the HOME
        // fallback.
        ScopedEnv xdg("XDG_DATA_HOME", dir.Path().string());
        EXPECT_EQ(GetAppFolder(), dir.File("Quarlint") + "/");
    }
    ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", dir.File("user"));
    EXPECT_EQ(GetAppFolder(), dir.File("user/.local/share/Quarlint") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("user/.local/share/Quarlint")));
}

struct DataFolderCase {
    const char* name;
    bool quarlintHome;
    std::optional<std::string> userDirsLine; // the documents line of user-dirs.dirs
    std::string folder;                      // under the test's folder
};

class GetDataFolderTest : public testing::TestWithParam<DataFolderCase> {};

TEST_P(GetDataFolderTest, LiesUnderQuarlintHomeOrTheDocumentsFolder) {
    const DataFolderCase& c = GetParam();
    TempDir dir;
    ScopedEnv quarlintHome("QUARLINT_HOME",
                           c.quarlintHome ? std::optional<std::string>(dir.File("app")) : std::nullopt);
    ScopedEnv home("HOME", dir.File("user"));
    // With this unset, the settings are looked up in .config under HOME, where the test puts
    // user-dirs.dirs.
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    if (c.userDirsLine) {
        std::filesystem::create_directories(dir.File("user/.config"));
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // GetDataFolder reads it. The comment and desktop lines make the reader pick out the
        // documents entry.
        std::ofstream(dir.File("user/.config/user-dirs.dirs")) << "# written by xdg-user-dirs-update\n"
                                                               << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                               << *c.userDirsLine << "\n";
    }
    EXPECT_EQ(GetDataFolder(), dir.File(c.folder) + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File(c.folder)));
}

// The first case also has a documents line, which proves that QUARLINT_HOME wins over it.
// "$HOME/Papers" expands to user/Papers, while a path that is not absolute falls back to
// user/Documents.
INSTANTIATE_TEST_SUITE_P(
    Places, GetDataFolderTest,
    testing::Values(DataFolderCase{"QuarlintHome", true, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"",
                                   "app/Quarlint Data"},
                    DataFolderCase{"DocumentsOfUserDirs", false, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"",
                                   "user/Papers/Quarlint Data"},
                    DataFolderCase{"NoUserDirs", false, std::nullopt, "user/Documents/Quarlint Data"},
                    DataFolderCase{"RelativeDocumentsIgnored", false, "XDG_DOCUMENTS_DIR=\"Papers\"",
                                   "user/Documents/Quarlint Data"}),
    [](const testing::TestParamInfo<DataFolderCase>& c) { return std::string(c.param.name); });

TEST(MessageBoxes, ForwardToTheHandlerAndReturnItsAnswer) {
    FakePrompts prompts;
    // Answers are used up in order by the five questions; the warning takes none and returns 0.
    // The plain numbers below pin the constants: yes is 6, no is 7 and cancel is 2.
    prompts.Answer(kAnswerYes);
    prompts.Answer(kAnswerNo);
    prompts.Answer(kAnswerCancel);
    prompts.Answer(kAnswerYes);
    prompts.Answer(kAnswerNo);

    EXPECT_EQ(ShowWarning("Download failed", "Quarlint"), 0);
    EXPECT_EQ(AskYesNo("Save?"), 6);
    EXPECT_EQ(AskYesNoCancel("Data has changed."), 7);
    EXPECT_EQ(AskYesNoCancel("Again?"), 2);
    EXPECT_EQ(AskYesNo("Clear?", DefaultAnswer::No), 6);
    EXPECT_EQ(AskYesNo("End?", DefaultAnswer::Yes), 7);

    ASSERT_EQ(prompts.shown.size(), 6u);
    EXPECT_EQ(prompts.shown[0].kind, "warning");
    EXPECT_EQ(prompts.shown[0].text, "Download failed");
    EXPECT_EQ(prompts.shown[0].caption, "Quarlint");
    EXPECT_EQ(prompts.shown[1].kind, "yesno");
    // A question asked without a default answer must not preselect No.
    EXPECT_FALSE(prompts.shown[1].defaultNo);
    EXPECT_EQ(prompts.shown[2].kind, "yesnocancel");
    EXPECT_EQ(prompts.shown[4].kind, "yesno");
    EXPECT_TRUE(prompts.shown[4].defaultNo);
    EXPECT_FALSE(prompts.shown[5].defaultNo);
}

TEST(MessageBoxes, WithoutHandlerQuestionsAnswerTheSafeWay) {
    // The handler is shared by the whole process, so the previous one is put back at the end. The
    // checks between are EXPECT, which carry on after a failure, so that line is still reached.
    IPromptHandler* previous = SetPromptHandler(nullptr);
    EXPECT_EQ(ShowWarning("text", "Quarlint"), 0);
    EXPECT_EQ(AskYesNo("Save?"), kAnswerNo);
    EXPECT_EQ(AskYesNo("Clear?", DefaultAnswer::No), kAnswerNo);
    EXPECT_EQ(AskYesNoCancel("Save?"), kAnswerCancel);
    SetPromptHandler(previous);
}

TEST(GetFreeMemory, ReportsTheSystemFigure) {
    // The figure varies by machine and moment, so only a non-zero result can be required.
    EXPECT_GT(GetFreeMemory(), 0u);
}

} // namespace
