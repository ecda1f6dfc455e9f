// The real link and the real port, given a port path that is no serial line: nothing may reach the
// thing at that path, and the search goes on as for a port that did not open, saying why.
#include "document/LinkTimerWork.h"
#include "logger/LoggerLink.h"
#include "platform/FileBytes.h"
#include "platform/WallClock.h"
#include "settings/AppSettings.h"
#include "support/CaseName.h"
#include "support/FakeClock.h"
#include "support/FakeLinkHost.h"
#include "support/HandheldModel.h"
#include "support/RecordingGpo.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestLinkServices.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

struct NotASerialLine {
    std::string name;
    std::optional<std::string> handheldModel;
    // Makes the thing at the port path in the folder and returns the path.
    std::string (*make)(const TempDir& folder);
    std::string reason; // what the status bar says after the path
};

std::string RegularFile(const TempDir& folder) {
    const std::string path = folder.File("notes.txt");
    std::ofstream(path, std::ios::binary) << "The user's own notes, not to be written over.\n";
    return path;
}

std::string NullDevice(const TempDir&) {
    return "/dev/null";
}

std::string NamedPipe(const TempDir& folder) {
    const std::string path = folder.File("pipe");
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

std::string Folder(const TempDir& folder) {
    return folder.Path().string();
}

class SearchOnAPathThatIsNoSerialLine : public testing::TestWithParam<NotASerialLine> {
protected:
    SearchOnAPathThatIsNoSerialLine()
        : m_model(GetParam().handheldModel), device(GetParam().make(folder)), m_port("QUARLINT_PORT", device),
          link(TestLinkServices(clock, gpo, std::make_unique<CSerialPort>(), settings, m_model.Flags(),
                                SystemWallClock())) {}

    void Timer2() {
        clock.Advance(100);
        RunResetAndSearchTimer(link);
    }

    TempDir folder;

private:
    ScopedHandheldModel m_model;

protected:
    std::string device;

private:
    ScopedEnv m_port;

protected:
    CAppSettings settings{std::string{}};
    FakeClock clock{0};
    RecordingGpo gpo{clock};
    FakeLinkHost host;
    CLoggerLink link;
};

// The content of a regular file; nothing for anything else (reading a pipe would wait for a writer).
Bytes Content(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) {
        return {};
    }
    const auto bytes = ReadFileBytes(path);
    return bytes.ok() && bytes.value() ? *bytes.value() : Bytes{};
}

TEST_P(SearchOnAPathThatIsNoSerialLine, IsRefusedBeforeAByteIsWrittenAndTheSearchGoesOnSayingWhy) {
    const Bytes before = Content(device);
    // A reader of our own keeps whatever reaches a pipe in it.
    const int pipeReader = std::filesystem::is_fifo(device) ? ::open(device.c_str(), O_RDONLY | O_NONBLOCK) : -1;

    std::int32_t searchStarted = 0;
    RunSearchStartTimer(link, host, searchStarted);
    EXPECT_EQ(link.GetConnectionState(), ConnectionState::SearchFailed) << "the path is refused at once";

    const std::string notice = "Logger port " + device + " refused: " + GetParam().reason;
    Strings expected;
    for (int search = 1; search <= 3; ++search) {
        // The failure is reported at the next tick; then the logger is power-cycled and the port
        // reopened, which is refused again.
        while (host.statusTexts.size() < expected.size() + 2 && clock.NowMs() < 60000) {
            Timer2();
        }
        expected.insert(expected.end(), {"Reset...", notice});
        EXPECT_EQ(host.statusTexts, expected) << "search " << search << ": once per search";
    }
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(Content(device), before) << "the thing at the path is unchanged byte for byte";
    if (pipeReader >= 0) {
        std::uint8_t byte = 0;
        EXPECT_LE(::read(pipeReader, &byte, 1), 0) << "nothing reached the pipe";
        ::close(pipeReader);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SearchOnAPathThatIsNoSerialLine,
    testing::Values(
        NotASerialLine{"regular_file", std::nullopt, RegularFile, "not a terminal device (a regular file)"},
        NotASerialLine{"regular_file_on_the_handheld", "7", RegularFile, "not a terminal device (a regular file)"},
        NotASerialLine{"null_device", std::nullopt, NullDevice,
                       "not a terminal device (a character device without a serial line)"},
        NotASerialLine{"named_pipe", std::nullopt, NamedPipe, "not a terminal device (a pipe)"},
        NotASerialLine{"folder", std::nullopt, Folder, "not a terminal device (a folder)"}),
    CaseName());

} // namespace
