/*
 * Exercises atomic writing, leftover clean-up and reading on real files in a temporary folder. Old
 * files are laid down with a plain stream, so the set-up does not lean on the code being checked;
 * a write then runs, and the tests compare content, permission bits and the folder's list of
 * names. The list matters because new content goes to a temporary file beside the target before a
 * rename puts it in place, and neither success nor failure may leave that file behind. The umask
 * and the file-size limit belong to the whole process, so the tests that change them restore them
 * before their first assertion.
 */
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

#include "support/FolderNames.h"
#include "support/KilledWrite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

void WritePlain(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A failed or missing read records a test failure and yields empty bytes, so a comparison with an
// empty file cannot pass unnoticed on a read error.
Bytes ReadBack(const std::string& path) {
    auto result = ReadFileBytes(path);
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result.ok() && result.value().has_value());
    return result.ok() && result.value() ? *result.value() : Bytes{};
}

unsigned Permissions(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask drops the file-type bits and keeps the permission bits. info starts zeroed, so a
    // failed stat() gives 0, which matches none of the expected modes.
    return info.st_mode & 07777;
}

class AtomicFileTest : public testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("QuarlintSettings");
};

TEST_F(AtomicFileTest, CreatesANewFileWithTheUsualPermissions) {
    // The result depends on the umask, so it is pinned: 0666 without the bits of 022 is 0644.
    const mode_t mask = ::umask(022);
    const Status status = WriteFileAtomically(path, Text("new"));
    ::umask(mask);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(ReadBack(path), Text("new"));
    EXPECT_EQ(Permissions(path), 0644u);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"QuarlintSettings"});
}

TEST_F(AtomicFileTest, ReplacesAnOldFileAndKeepsItsPermissions) {
    WritePlain(path, "an older and longer content");
    // These bits make 0640, which differs from the 0644 of a new file under umask 022, so
    // inherited permissions can be told from fresh ones.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(path, Text("short")).ok());
    EXPECT_EQ(ReadBack(path), Text("short"));
    EXPECT_EQ(Permissions(path), 0640u);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"QuarlintSettings"});
}

TEST_F(AtomicFileTest, WritesAnEmptyFile) {
    WritePlain(path, "old");
    ASSERT_TRUE(WriteFileAtomically(path, {}).ok());
    EXPECT_EQ(ReadBack(path), Bytes{});
}

TEST_F(AtomicFileTest, ReplacesTheTargetOfASymbolicLink) {
    const std::string target = dir.File("real");
    WritePlain(target, "old");
    fs::create_symlink(target, path);
    ASSERT_TRUE(WriteFileAtomically(path, Text("new")).ok());
    // A rename onto the link's own path would turn it into a regular file and leave the target
    // old.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadBack(target), Text("new"));
}

TEST_F(AtomicFileTest, ThroughALinkWhoseTargetIsGoneOrAChainOfLinksWritesTheLastTargetAndKeepsTheLinks) {
    fs::create_directory(dir.File("dotfiles"));
    // Relative targets resolve from the folder that holds the link: path leads to dotfiles/middle,
    // whose "real" means dotfiles/real and not a file beside path.
    fs::create_symlink("dotfiles/middle", path);
    fs::create_symlink("real", dir.File("dotfiles/middle"));
    ASSERT_TRUE(WriteFileAtomically(path, Text("new")).ok());
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_symlink(dir.File("dotfiles/middle")));
    EXPECT_EQ(ReadBack(dir.File("dotfiles/real")), Text("new"));
}

TEST_F(AtomicFileTest, AWriteThatRunsOutOfSpaceLeavesTheOldFileWhole) {
    const std::string old(3000, 'o');
    WritePlain(path, old);
    // A file-size limit makes write() fail part-way, as a full disk does; it applies to the
    // temporary file only, since the old one is not written.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process; when it is ignored, write() returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, so the process may raise it again. The 8192 bytes to be written
    // cannot fit within 1024.
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Status status = WriteFileAtomically(path, Bytes(8192, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("Cannot write"), std::string::npos) << status.error();
    EXPECT_EQ(ReadBack(path), Text(old));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"QuarlintSettings"});
}

TEST_F(AtomicFileTest, AFileWrittenPieceByPieceReplacesTheOldOneOnlyWhenItsProducerSucceeds) {
    WritePlain(path, "old");
    const auto produce = [](bool fail) {
        // The failing producer has already handed over a piece when it gives up, so its error must
        // discard content that was begun, and must reach the caller unchanged.
        return [fail](const AtomicFileSink& write) -> Status {
            (void)write(Text("first "));
            if (fail) {
                return Fail("the producer gave up");
            }
            (void)write(Text("second"));
            return {};
        };
    };
    const Status failed = WriteFileAtomicallyInPieces(path, produce(true));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "the producer gave up");
    EXPECT_EQ(ReadBack(path), Text("old"));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"QuarlintSettings"});

    ASSERT_TRUE(WriteFileAtomicallyInPieces(path, produce(false)).ok());
    EXPECT_EQ(ReadBack(path), Text("first second"));
}

TEST_F(AtomicFileTest, ARefusedRenameRemovesTheTemporaryFile) {
    // A file cannot be renamed over a folder, so the write gets as far as its last step and fails
    // there.
    fs::create_directory(path);
    WritePlain(dir.File("QuarlintSettings/inside"), "kept");
    const Status status = WriteFileAtomically(path, Text("new"));
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("Cannot replace"), std::string::npos) << status.error();
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"QuarlintSettings"});
}

TEST_F(AtomicFileTest, AMissingFolderIsReported) {
    const Status status = WriteFileAtomically(dir.File("missing/QuarlintSettings"), Text("new"));
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("missing"), std::string::npos) << status.error();
}

TEST_F(AtomicFileTest, TheLeftoverOfAKilledWriteIsRemovedButNotALinkOrAnotherUsersFileOfTheSameName) {
    WritePlain(path, "old");
    const pid_t gone = WriteKilledHalfway(path);
    const std::vector<std::string> names = FolderNames(dir.Path());
    ASSERT_EQ(names.size(), 2u);
    // The plain name is a prefix of the temporary one and sorts before it, so the leftover is
    // second.
    const std::string leftover = names[1];
    EXPECT_EQ(leftover.rfind("QuarlintSettings.tmp" + std::to_string(gone) + "-", 0), 0u) << leftover;
    EXPECT_EQ(ReadBack(dir.File(leftover)), Text("half"));

    EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir.Path().string()), std::vector<std::string>{leftover});
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"QuarlintSettings"});
    EXPECT_EQ(ReadBack(path), Text("old"));

    // The name carries the same ended process number as the real leftover, so only its being a
    // link can spare it.
    const std::string link = "QuarlintCalib.tmp" + std::to_string(gone) + "-1";
    fs::create_symlink(path, dir.File(link));
    std::vector<std::string> kept = {link, "QuarlintSettings"};
    // Giving a file to another user needs root, so other runs check the link alone. The name goes
    // in front because "D" sorts before "Q".
    if (::geteuid() == 0) {
        const std::string others = "Defined Sensors.ds.tmp" + std::to_string(gone) + "-2";
        WritePlain(dir.File(others), "another user's");
        ASSERT_EQ(::chown(dir.File(others).c_str(), 65534, 65534), 0);
        kept.insert(kept.begin(), others);
    }
    EXPECT_TRUE(RemoveLeftoverTemporaryFiles(dir.Path().string()).empty());
    EXPECT_EQ(FolderNames(dir.Path()), kept);
    EXPECT_TRUE(RemoveLeftoverTemporaryFiles(dir.File("missing")).empty());
}

TEST_F(AtomicFileTest, ReadingTellsAMissingFileFromAnUnreadableOne) {
    // A missing file is a success without a value, while a path that exists but cannot be read as
    // a file, here a folder, is an error.
    const auto missing = ReadFileBytes(path);
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing.value().has_value());

    EXPECT_FALSE(ReadFileBytes(dir.Path().string()).ok());

    const Bytes big(200000, 0xA5);
    ASSERT_TRUE(WriteFileAtomically(path, big).ok());
    EXPECT_EQ(ReadBack(path), big);
}

} // namespace
