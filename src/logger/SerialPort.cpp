#include "logger/SerialPort.h"

#include "platform/DebugOutput.h"
#include "platform/SerialPortDiscovery.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kReadTimeoutMs = 10;
constexpr int kWriteTimeoutMs = 10;

// The termios constant of a speed; 0 for a speed the system doesn't name.
speed_t SpeedConstant(std::uint32_t baudRate) {
    switch (baudRate) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return 0;
    }
}

tcflag_t ByteSizeFlag(std::uint8_t byteSize) {
    switch (byteSize) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// What a file of this type is, for a refusal's reason.
const char* FileKind(mode_t mode) {
    if (S_ISREG(mode)) {
        return "a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    return "a character device without a serial line";
}

std::string NotATerminal(mode_t mode) {
    return std::string("not a terminal device (") + FileKind(mode) + ")";
}

void SetSpeed(termios& tio, std::uint32_t baudRate) {
    if (const speed_t speed = SpeedConstant(baudRate); speed != 0) {
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
    }
}

} // namespace

CSerialPort::~CSerialPort() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool CSerialPort::IsOpen() const {
    return m_fd >= 0;
}

void CSerialPort::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

int CSerialPort::OpenTerminal(const std::string& device) {
    // The frames would otherwise go into whatever the path names: a user's file is written over, and
    // /dev/null swallows them and passes for a port forever. What is no character device is refused
    // without being opened at all.
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0) {
        SetOpenFailure(false, std::strerror(errno));
        return -1;
    }
    if (!S_ISCHR(info.st_mode)) {
        SetOpenFailure(true, NotATerminal(info.st_mode));
        return -1;
    }
    // Non-blocking, so that a device waiting for carrier can't hang the UI thread; the waits of Read
    // and Write are done with poll.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetOpenFailure(false, std::strerror(errno));
        return -1;
    }
    // The opened file itself is asked again: the path may have changed in between, and only a
    // terminal answers the line-settings query.
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) || ::isatty(fd) == 0) {
        SetOpenFailure(true, NotATerminal(info.st_mode));
        ::close(fd);
        return -1;
    }
    SetOpenFailure(false, {});
    return fd;
}

bool CSerialPort::Open(const std::string& device, std::uint32_t baudRate, std::uint8_t byteSize,
                       std::uint8_t parity, std::uint8_t stopBits) {
    Close();
    const int fd = OpenTerminal(device);
    if (fd < 0) {
        return false;
    }
    m_fd = fd;

    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        // Raw: the frames carry 0x03, 0x0D, 0x11, 0x13 and 0x7F, which a cooked line would turn into
        // a signal, a line end or flow control, and an echo would send the logger its own replies.
        cfmakeraw(&tio);
        tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
        tio.c_cflag |= ByteSizeFlag(byteSize) | CLOCAL | CREAD;
        if (parity == 1 || parity == 2) {
            tio.c_cflag |= PARENB;
            if (parity == 1) {
                tio.c_cflag |= PARODD;
            }
        }
        if (stopBits == 2) {
            tio.c_cflag |= CSTOPB;
        }
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        SetSpeed(tio, baudRate);
        tcsetattr(fd, TCSANOW, &tio);
    }
    // The system raises DTR and RTS at every opening; the logger wants both off. A pseudo-terminal
    // refuses the request, which is fine.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &lines);
    tcflush(fd, TCIOFLUSH);
    return true;
}

void CSerialPort::SetBaudRate(std::uint32_t baudRate) {
    m_baudRate = baudRate;
    if (IsOpen()) {
        ApplyBaudRate(baudRate);
    }
}

void CSerialPort::ApplyBaudRate(std::uint32_t baudRate) {
    termios tio{};
    if (tcgetattr(m_fd, &tio) == 0) {
        SetSpeed(tio, baudRate);
        tcsetattr(m_fd, TCSANOW, &tio);
    }
}

std::size_t CSerialPort::Write(std::span<const std::uint8_t> bytes) {
    if (!IsOpen()) {
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    // Ten bits a byte on an 8N1 line; a 99-byte stop burst takes about 52 ms at 19200 baud, so a
    // fixed 10 ms would cut it short.
    const auto lineTime = std::chrono::microseconds(static_cast<std::int64_t>(bytes.size()) * 10 * 1'000'000 /
                                                    std::max<std::uint32_t>(m_baudRate, 1));
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs) + 2 * lineTime;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd pfd{m_fd, POLLOUT, 0};
        ::poll(&pfd, 1, static_cast<int>(left.count()));
    }
    return written;
}

std::size_t CSerialPort::Read(std::span<std::uint8_t> bytes) {
    if (!IsOpen() || bytes.empty()) {
        return 0;
    }
    pollfd pfd{m_fd, POLLIN, 0};
    if (::poll(&pfd, 1, kReadTimeoutMs) <= 0 || (pfd.revents & POLLIN) == 0) {
        return 0;
    }
    const ssize_t n = ::read(m_fd, bytes.data(), bytes.size());
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::uint32_t CSerialPort::BytesWaiting() const {
    if (!IsOpen()) {
        return 0;
    }
    int waiting = 0;
    if (ioctl(m_fd, FIONREAD, &waiting) != 0 || waiting < 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(waiting);
}

bool CSerialPort::WriteFrame(std::span<const std::uint8_t> frame) {
    if (!IsOpen()) {
        return false;
    }
    const std::size_t written = Write(frame);
    if (written != frame.size()) {
        DebugPrintf("Logger port: %zu of %zu bytes of a frame written\n", written, frame.size());
        return false;
    }
    return true;
}

bool CSerialPort::Connect(const std::string& device) {
    if (IsOpen()) {
        return true;
    }
    m_device = device;
    return Open(m_device, m_baudRate, 8, 0, 0);
}

std::string SelectPortDevice(std::string_view settingsPortName) {
    return FindSerialDevice().value_or(DeviceForPortName(settingsPortName));
}
