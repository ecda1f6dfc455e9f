// A save cut off by a kill leaves the atomic writer's temporary file beside its target; the next
// start removes such leftovers of its own, and nothing else.
#include "document/QuarlintDoc.h"

#include "support/DocumentRig.h"
#include "support/FolderNames.h"
#include "support/KilledWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The sweep is judged by what remains: both folders are filled with real leftovers and with near
// misses, and after the start their whole contents must match a list.
TEST(StartUp, RemovesTheLeftoversOfKilledSavesInTheApplicationAndDataFoldersAndNothingElse) {
    DocumentRig rig;
    const fs::path appFolder = rig.folder.Path();
    const fs::path dataFolder = appFolder / "Quarlint Data";
    fs::create_directory(dataFolder);

    // The returned process id belongs to a writer that no longer runs. The near misses below are
    // built from it, so a dead owner cannot be the reason they are kept.
    const pid_t gone = WriteKilledHalfway((appFolder / "QuarlintSettings").string());
    WriteKilledHalfway((appFolder / "QuarlintCalib").string());
    WriteKilledHalfway((dataFolder / "Quarlint 09.03.25 14.05.30.wqd").string());
    // Three entries are the data folder itself plus two temporary files, so neither target file
    // exists yet.
    ASSERT_EQ(FolderNames(appFolder).size(), 3u) << "each killed save left its temporary file";
    ASSERT_EQ(FolderNames(dataFolder).size(), 1u);

    const std::string dead = std::to_string(gone);
    // Most names break the leftover's pattern in one place, such as a missing counter, a letter
    // after the digits, capitals, or no target name in front. Two fit the pattern but carry the id
    // of a running process.
    const std::vector<std::string> foreign = {
        "QuarlintSettings.tmp",
        "QuarlintSettings.tmp" + dead,
        "QuarlintSettings.tmp" + dead + "-",
        "QuarlintSettings.tmp" + dead + "-1a",
        "QuarlintSettings.tmp-" + dead + "-1",
        "QuarlintSettings.TMP" + dead + "-0",
        ".tmp" + dead + "-0",
        "notes.tmp" + dead + "-0.txt",
        "QuarlintSettings.tmp" + std::to_string(::getpid()) + "-0",  // this process's own
        "QuarlintSettings.tmp" + std::to_string(::getppid()) + "-0", // a process that runs
        "QuarlintSettings.unreadable-20250309-140530",
    };
    for (const fs::path& folder : {appFolder, dataFolder}) {
        for (const std::string& name : foreign) {
            std::ofstream(folder / name) << "someone's file";
        }
        // The name fits the pattern of a leftover exactly, but it is a directory and has to stay.
        fs::create_directory(folder / ("folder.tmp" + dead + "-0"));
    }

    rig.Reset();

    std::vector<std::string> expected = foreign;
    expected.push_back("folder.tmp" + dead + "-0");
    std::vector<std::string> expectedInApp = expected;
    expectedInApp.push_back("Defined Sensors.ds"); // the link's stores, written at start
    expectedInApp.push_back("Quarlint Data");
    expectedInApp.push_back("QuarlintCalib");
    // The lists are compared element by element, so order matters as much as content.
    std::sort(expected.begin(), expected.end());
    std::sort(expectedInApp.begin(), expectedInApp.end());
    EXPECT_EQ(FolderNames(dataFolder), expected);
    EXPECT_EQ(FolderNames(appFolder), expectedInApp);
}

} // namespace
