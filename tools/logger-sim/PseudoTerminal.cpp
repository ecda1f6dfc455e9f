/*
 * Opens a pseudo-terminal pair that stands in for a serial line: the simulator writes to the
 * master end, and the program under test can open the slave end by its path. The object keeps its
 * own slave descriptor open as well, to ask how many bytes wait there and which line speed is set.
 * Both descriptors belong to the object until HangUp closes them.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

void MakeTerminalRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        // With both values zero a read returns at once, even when there is no data. They are set
        // after cfmakeraw, which may write these fields itself.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &tio);
    }
}

CPseudoTerminal::CPseudoTerminal() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave end can be opened only after grantpt and unlockpt have succeeded. The destructor
    // does not run when a constructor throws, so each failure path closes the master itself.
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        if (m_master >= 0) {
            ::close(m_master);
        }
        throw std::runtime_error("no pseudo-terminal available");
    }
    char name[128] = {};
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        ::close(m_master);
        throw std::runtime_error("no name for the pseudo-terminal");
    }
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_slave < 0) {
        ::close(m_master);
        throw std::runtime_error("can't open the pseudo-terminal's slave end");
    }
    // Echo would send every reply back to the simulator as if the program had sent it.
    MakeTerminalRaw(m_slave);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

CPseudoTerminal::~CPseudoTerminal() {
    HangUp();
}

// The descriptors are set to -1, so a second call, such as the destructor's, does nothing.
void CPseudoTerminal::HangUp() {
    if (m_slave >= 0) {
        ::close(m_slave);
        m_slave = -1;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

int CPseudoTerminal::SlaveWaiting() const {
    int waiting = 0;
    return ioctl(m_slave, FIONREAD, &waiting) == 0 ? waiting : 0;
}

bool CPseudoTerminal::WriteToSlave(const std::uint8_t* bytes, std::size_t count) {
    // Bytes still unread from earlier writes are counted first, so that the wait below looks for
    // the new ones on top of them.
    const int before = SlaveWaiting();
    std::size_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (written < count) {
        const ssize_t n = ::write(m_master, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else if (std::chrono::steady_clock::now() > deadline) {
            return false;
        } else {
            // The master does not block, so a full buffer is waited out in steps of 10 ms, with
            // the one-second deadline checked between them.
            pollfd pfd{m_master, POLLOUT, 0};
            ::poll(&pfd, 1, 10);
        }
    }
    // The kernel hands the bytes to the slave end a moment later; a test that polls right after must
    // find them there.
    while (m_awaitDelivery && SlaveWaiting() < before + static_cast<int>(count) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // Reached also when the deadline ends the wait for delivery: true means that all bytes were
    // written, not that they were seen at the slave end.
    return true;
}

std::uint32_t CPseudoTerminal::LineSpeed() const {
    termios tio{};
    if (tcgetattr(m_slave, &tio) != 0) {
        return 0;
    }
    // cfgetospeed gives a speed constant, not a number of bauds, so it has to be translated.
    // Speeds not listed here give 0, as a failed query does.
    switch (cfgetospeed(&tio)) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}
