// A settings file that the program cannot use is the user's all the same: the start keeps it aside
// under a name of its own before anything writes the settings, says so, and goes on with the
// defaults.
#include "document/QuarlintDoc.h"

#include "platform/FileBytes.h"
#include "settings/AppSettings.h"
#include "support/CaseName.h"
#include "support/DocumentRig.h"
#include "support/FilePermissionsApply.h"
#include "support/FolderNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that can't be read, one that doesn't exist and an empty one all come back as no bytes. A
// test that compares contents must therefore first make sure that it has some.
Bytes Content(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes.ok() && bytes.value() ? *bytes.value() : Bytes{};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once. An existing file is replaced, not appended to.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A settings file of the user's, with a preference that no default has.
Bytes UsersSettingsFile(const std::string& path) {
    // The program's own save writes the file, which makes it valid in full. The changed unit shows
    // later whether these settings or the defaults are in use.
    CAppSettings users(path);
    users.m_temperatureUnit = 2;
    EXPECT_TRUE(users.SaveSettings().ok());
    return Content(path);
}

// One way for a settings file to be unusable. The function pointer takes lambdas without captures,
// so each case gets the path as its argument.
struct UnusableCase {
    const char* name;
    // Puts the unusable file at path.
    void (*make)(const std::string& path);
    bool unreadable; // the file's permissions refuse reading it
};

const UnusableCase kUnusable[] = {
    {"cut_off", [](const std::string& path) {
         Bytes bytes = UsersSettingsFile(path);
         // Well short of a whole file, which the exit below writes with 2619 bytes, so the
         // beginning is right and the rest is gone.
         bytes.resize(1000);
         WriteBytes(path, bytes);
     }, false},
    {"of_another_program", [](const std::string& path) {
         // Readable text in a common settings layout, to show that being readable isn't enough.
         const std::string text = "[General]\ntheme=dark\n";
         WriteBytes(path, Bytes(text.begin(), text.end()));
     }, false},
    {"random_bytes", [](const std::string& path) {
         Bytes bytes(777);
         std::uint32_t x = 12345;
         for (std::uint8_t& b : bytes) {
             // A linear congruential generator with a fixed start gives the same 777 bytes in each
             // run of the tests. The unsigned product wraps by definition, and the top byte is
             // used because the low bits of such a generator repeat quickly.
             x = x * 1103515245u + 12345u;
             b = static_cast<std::uint8_t>(x >> 24);
         }
         WriteBytes(path, bytes);
     }, false},
    {"unreadable", [](const std::string& path) {
         // The content is valid here, so the permissions are the one thing that keeps the program
         // from using it.
         UsersSettingsFile(path);
         fs::permissions(path, fs::perms::none);
     }, true},
};

class UnusableSettingsFile : public testing::TestWithParam<UnusableCase> {};

// The files in the folder whose names begin with prefix.
std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names = FolderNames(folder);
    // A prefix found at position 0 is a match. Any other result, a later position or not found at
    // all, removes the name.
    std::erase_if(names, [&](const std::string& name) { return name.rfind(prefix, 0) != 0; });
    return names;
}

TEST_P(UnusableSettingsFile, IsKeptAsideAtTheStartAndTheDefaultsAreUsedAndWrittenBesideIt) {
    DocumentRig rig;
    const std::string path = rig.settings.m_settingsPath;
    // The file must be in place before the reset, because the reset is the start that reads it.
    GetParam().make(path);
    const Bytes users = Content(path); // the test reads past the permissions
    ASSERT_FALSE(users.empty());

    testing::internal::CaptureStderr();
    {
        // The permissions apply inside this block alone: the start meets a file it can't read, and
        // the comparisons after the block can read the kept file again.
        std::optional<ScopedFilePermissionsApply> permissions;
        if (GetParam().unreadable) {
            permissions.emplace();
            ASSERT_FALSE(ReadFileBytes(path).ok()) << "the file must be unreadable for the program";
        }
        // The error output is captured around this start, so that the report counted below is the
        // one it made.
        rig.Reset();
    }
    const std::string debug = testing::internal::GetCapturedStderr();

    const std::vector<std::string> kept = NamesStartingWith(rig.folder.Path(), "QuarlintSettings.unreadable-");
    ASSERT_EQ(kept.size(), 1u) << debug;
    const std::string keptPath = rig.folder.File(kept[0]);
    EXPECT_EQ(Content(keptPath), users) << "the user's file is whole under its new name";
    EXPECT_FALSE(fs::exists(path));
    // Newly constructed settings hold the defaults. Nothing can be loaded from the path either,
    // since the file has been moved away.
    EXPECT_TRUE(rig.settings == CAppSettings(path)) << "the defaults are in use";
    EXPECT_EQ(rig.frame.GetStatusText(0),
              "The settings file could not be used and was kept as " + kept[0] + "; the defaults are in use.");
    std::size_t mentions = 0;
    // Counts how often the full path of the kept file occurs in the error output. The report must
    // be there, but not twice, as it would be if two places reported the same failure.
    for (std::size_t at = debug.find(keptPath); at != std::string::npos; at = debug.find(keptPath, at + 1)) {
        ++mentions;
    }
    EXPECT_EQ(mentions, 1u) << debug;

    // The exit writes the defaults beside the kept file.
    bool closed = false;
    // Closing reports its end through the callback, so the rig has to run for a while before the
    // flag can be checked.
    rig.doc->Close([&] { closed = true; });
    rig.RunFor(200);
    ASSERT_TRUE(closed);
    EXPECT_EQ(Content(path).size(), 2619u);
    EXPECT_EQ(Content(keptPath), users);
    // The exit writes to a path that is free again, so it has no reason to put a second file
    // aside.
    EXPECT_EQ(NamesStartingWith(rig.folder.Path(), "QuarlintSettings.unreadable-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, UnusableSettingsFile, testing::ValuesIn(kUnusable), CaseName());

TEST(UnusableSettingsFileAtResume, IsKeptAsideAndTheSettingsReadAtTheStartStay) {
    DocumentRig rig;
    const std::string path = rig.settings.m_settingsPath;
    UsersSettingsFile(path);
    // This start reads a valid file, which brings the unit 2 into memory and keeps nothing aside.
    // Whatever is kept later comes from the resume.
    rig.Reset();
    ASSERT_EQ(rig.settings.m_temperatureUnit, 2);
    ASSERT_TRUE(NamesStartingWith(rig.folder.Path(), "QuarlintSettings.unreadable-").empty());

    const std::string text = "garbage";
    WriteBytes(path, Bytes(text.begin(), text.end()));
    // The file has become garbage behind the running program's back, and the resume is when it is
    // read again. Unlike at the start, good settings are already in memory, so falling back to the
    // defaults would lose the user's choice.
    rig.power.Resume();
    const std::vector<std::string> kept = NamesStartingWith(rig.folder.Path(), "QuarlintSettings.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Content(rig.folder.File(kept[0])), Bytes(text.begin(), text.end()));
    EXPECT_EQ(rig.settings.m_temperatureUnit, 2);
    EXPECT_EQ(rig.frame.GetStatusText(0), "The settings file could not be used and was kept as " + kept[0] +
                                              "; the settings in use stay as they were.");
}

} // namespace
