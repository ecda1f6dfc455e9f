/*
 * Runs CSerialPort against a pseudo-terminal, whose slave end the port opens like a serial device
 * while the test plays the logger on the master end. Settings are checked through the slave's
 * termios, and data by what comes out of either end. Further tests cover a port that is closed,
 * paths that are not terminals, and how SelectPortDevice picks a device from the environment
 * variable or the settings' port name.
 */
#include "logger/SerialPort.h"

#include "PseudoTerminal.h"
#include "settings/AppSettings.h"
#include "support/CaseName.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// What the master end has received, waiting up to waitMs for count bytes.
Bytes ReadMaster(const CPseudoTerminal& pty, std::size_t count, int waitMs = 1000) {
    Bytes bytes;
    // Each try waits at most 10 ms, so waitMs / 10 tries bound the wait. The result can be shorter
    // than count when time runs out, or longer, since one read takes up to 256 bytes.
    for (int tries = 0; tries < waitMs / 10 && bytes.size() < count; ++tries) {
        pollfd pfd{pty.MasterFd(), POLLIN, 0};
        if (::poll(&pfd, 1, 10) > 0) {
            std::uint8_t buffer[256];
            const ssize_t n = ::read(pty.MasterFd(), buffer, sizeof buffer);
            if (n > 0) {
                bytes.insert(bytes.end(), buffer, buffer + n);
            }
        }
    }
    return bytes;
}

// The line settings belong to the terminal, not to a descriptor, so the slave descriptor held here
// shows what the port set through its own.
termios LineSettings(const CPseudoTerminal& pty) {
    termios tio{};
    tcgetattr(pty.SlaveFd(), &tio);
    return tio;
}

class SerialPortOverPty : public testing::Test {
protected:
    void SetUp() override {
        // Start from a cooked line, as a freshly plugged adapter is.
        termios tio = LineSettings(pty);
        // With these flags on beforehand, the raw-line checks pass only if Open clears them
        // itself.
        tio.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
        tio.c_iflag |= ICRNL | IXON | IXOFF;
        tio.c_oflag |= OPOST | ONLCR;
        tcsetattr(pty.SlaveFd(), TCSANOW, &tio);
    }
    // Declared before port, so the port is destroyed while its terminal still exists.
    CPseudoTerminal pty;
    CSerialPort port;
};

TEST_F(SerialPortOverPty, PassesEveryByteUnchangedBothWaysOnARawLine) {
    ASSERT_TRUE(port.Open(pty.SlavePath(), 19200, 8, 0, 0));
    const termios tio = LineSettings(pty);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | IXON | IXOFF | ISTRIP), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    // Eight data bits, no parity, one stop bit and no hardware flow control: the whole masked
    // value must be CS8 alone.
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t{CS8});
    EXPECT_EQ(cfgetospeed(&tio), speed_t{B19200});

    // ^C, CR, LF, XON, XOFF, DEL: a cooked line would signal, translate, stop or edit them.
    const Bytes special{0x03, 0x0D, 0x0A, 0x11, 0x13, 0x7F, 0x00, 0xFF, 0x1A, 0x04};
    EXPECT_EQ(port.Write(special), special.size());
    EXPECT_EQ(ReadMaster(pty, special.size()), special);

    ASSERT_TRUE(pty.WriteToSlave(special.data(), special.size()));
    EXPECT_EQ(port.BytesWaiting(), special.size());
    Bytes received(64);
    // Read fills the 64-byte buffer first, and its return value then cuts the vector to the bytes
    // received.
    received.resize(port.Read(received));
    EXPECT_EQ(received, special);
    // Nothing was echoed back to the sender.
    EXPECT_TRUE(ReadMaster(pty, 1, 50).empty());
}

TEST_F(SerialPortOverPty, KeepsASpeedForTheNextOpeningAndChangesOnlyTheSpeedOfAnOpenPort) {
    ScopedEnv variable("QUARLINT_PORT", pty.SlavePath());
    const std::string device = SelectPortDevice(CAppSettings().m_portName);
    // On a closed port the speed is only remembered; the Connect below opens the line with it.
    port.SetBaudRate(57600);
    EXPECT_FALSE(port.IsOpen());
    ASSERT_TRUE(port.Connect(device));
    EXPECT_EQ(port.GetDevice(), pty.SlavePath());
    EXPECT_EQ(pty.LineSpeed(), 57600u);

    port.SetBaudRate(19200);
    EXPECT_EQ(pty.LineSpeed(), 19200u);
    EXPECT_EQ(LineSettings(pty).c_lflag & ECHO, 0u) << "the raw settings stay";

    // Connect on an open port keeps it; Open reopens with the new parameters.
    EXPECT_TRUE(port.Connect("/nonexistent/tty"));
    EXPECT_TRUE(port.IsOpen());
    ASSERT_TRUE(port.Open(pty.SlavePath(), 57600, 8, 0, 0));
    EXPECT_EQ(pty.LineSpeed(), 57600u);
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Connect("/nonexistent/tty"));
}

TEST_F(SerialPortOverPty, OpeningPurgesBytesThatArrivedBefore) {
    // On a canonical line these bytes would not be readable, as no line end follows them. Raw mode
    // queues them at once, which gives the opening something to purge.
    MakeTerminalRaw(pty.SlaveFd());
    const Bytes stale{0xEB, 0x90, 0x12};
    ASSERT_TRUE(pty.WriteToSlave(stale.data(), stale.size()));
    ASSERT_TRUE(port.Open(pty.SlavePath(), 19200, 8, 0, 0));
    EXPECT_EQ(port.BytesWaiting(), 0u);
}

TEST_F(SerialPortOverPty, WritesAFrameLongerThanTheLineBufferWholeWhileThePeerReads) {
    ASSERT_TRUE(port.Open(pty.SlavePath(), 230400, 8, 0, 0));
    Bytes frame(64 * 1024);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // The value wraps at 256, so byte 37 holds 259 - 256 = 3. Neighbouring bytes differ, and a
        // lost or swapped one shows in the comparison.
        frame[i] = static_cast<std::uint8_t>(i * 7);
    }
    std::atomic<bool> done = false;
    Bytes received;
    // The frame is far larger than the terminal's buffer, so the master end has to be drained
    // while Write is still running.
    std::thread reader([&] {
        while (!done || received.size() < frame.size()) {
            const Bytes part = ReadMaster(pty, 1, 50);
            received.insert(received.end(), part.begin(), part.end());
            // Once the write is over, 50 ms without data ends the loop. A frame that arrived
            // incomplete then fails the comparison instead of hanging the test.
            if (done && part.empty()) {
                break;
            }
        }
    });
    EXPECT_EQ(port.Write(frame), frame.size());
    done = true;
    // Only the reader thread touches received until this join, so the comparison must come after
    // it.
    reader.join();
    EXPECT_EQ(received, frame);
}

TEST(SerialPort, AClosedPortReadsWritesAndCountsNothing) {
    CSerialPort port;
    std::uint8_t buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(port.Write(buffer), 0u);
    EXPECT_EQ(port.Read(buffer), 0u);
    EXPECT_EQ(port.BytesWaiting(), 0u);
    // A port that was never configured already reports 19200 baud.
    EXPECT_EQ(port.GetBaudRate(), 19200u);
    EXPECT_FALSE(port.Open("/nonexistent/tty", 19200, 8, 0, 0));
    EXPECT_FALSE(port.IsOpen());
}

// A path that the port is expected to fail to open, with the reason it must report.
struct OpeningCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever they need
    // comes from the test's temporary folder.
    std::string (*make)(const TempDir& folder); // what is at the path
    // True when the path exists but is no terminal, false when the system could not open it. The
    // missing path therefore carries the system's own error text.
    bool refused;
    const char* error;
};

const OpeningCase kOpenings[] = {
    {"missing_path", [](const TempDir& d) { return d.File("ttyUSB9"); }, false, "No such file or directory"},
    {"regular_file",
     [](const TempDir& d) {
         const std::string path = d.File("notes.txt");
         std::ofstream(path) << "notes";
         return path;
     },
     true, "not a terminal device (a regular file)"},
    {"folder", [](const TempDir& d) { return d.Path().string(); }, true, "not a terminal device (a folder)"},
    {"named_pipe",
     [](const TempDir& d) {
         const std::string path = d.File("pipe");
         ::mkfifo(path.c_str(), 0600);
         return path;
     },
     true, "not a terminal device (a pipe)"},
    {"null_device", [](const TempDir&) { return std::string("/dev/null"); }, true,
     "not a terminal device (a character device without a serial line)"},
    {"link_to_a_file",
     [](const TempDir& d) {
         const std::string target = d.File("target.txt");
         std::ofstream(target) << "notes";
         // The link has the name of a serial device, but the reported kind is that of its target,
         // so the check follows links.
         std::filesystem::create_symlink(target, d.File("ttyACM0"));
         return d.File("ttyACM0");
     },
     true, "not a terminal device (a regular file)"},
};

class SerialPortOpening : public testing::TestWithParam<OpeningCase> {};

TEST_P(SerialPortOpening, TakesOnlyATerminalAndSaysWhyNot) {
    TempDir folder;
    const std::string path = GetParam().make(folder);
    // The same port object is used for the failure and for the later success, which shows that the
    // refusal and its text do not outlast a good opening.
    CSerialPort port;
    EXPECT_FALSE(port.Open(path, 19200, 8, 0, 0));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.OpenWasRefused(), GetParam().refused);
    EXPECT_EQ(port.GetOpenError(), GetParam().error);
    const std::uint8_t frame[] = {0xEB, 0x92, 0xF0};
    // After a failed opening the port behaves as a closed one and takes no bytes.
    EXPECT_EQ(port.Write(frame), 0u);

    // A terminal afterwards opens, and the reason goes.
    CPseudoTerminal pty;
    EXPECT_TRUE(port.Open(pty.SlavePath(), 19200, 8, 0, 0));
    EXPECT_EQ(port.GetOpenError(), "");
    EXPECT_FALSE(port.OpenWasRefused());
}

INSTANTIATE_TEST_SUITE_P(, SerialPortOpening, testing::ValuesIn(kOpenings), CaseName());

TEST(SelectPortDevice, UsesThePortVariableElseTheSettingsPortName) {
    CAppSettings settings;
    {
        ScopedEnv variable("QUARLINT_PORT", "/dev/pts/9");
        EXPECT_EQ(SelectPortDevice(settings.m_portName), "/dev/pts/9");
    }
    std::error_code error;
    // A missing folder makes is_empty return false and sets error, so the second condition keeps
    // the test running there. It is skipped only when the folder exists and has entries, because
    // an adapter present could change the device chosen.
    if (!std::filesystem::is_empty("/dev/serial/by-id", error) && !error) {
        GTEST_SKIP() << "this machine has a serial adapter";
    }
    ScopedEnv variable("QUARLINT_PORT", std::nullopt);
    EXPECT_EQ(SelectPortDevice(settings.m_portName), "/dev/ttyS2");
    settings.m_portName = "COM1:";
    // COM numbers start at 1 and ttyS numbers at 0, so "COM1:" becomes /dev/ttyS0, with the colon
    // ignored.
    EXPECT_EQ(SelectPortDevice(settings.m_portName), "/dev/ttyS0");
}

} // namespace
