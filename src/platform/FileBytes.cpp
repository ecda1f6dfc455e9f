#include "platform/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(const std::string& path, int error) {
    return "Cannot read " + path + ": " + std::strerror(error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    [[nodiscard]] int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Result<std::optional<std::vector<std::uint8_t>>> ReadFileBytes(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            return std::optional<std::vector<std::uint8_t>>();
        }
        return Fail(Reason(path, errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return Fail(Reason(path, errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(Reason(path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL));
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(Reason(path, errno));
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return std::optional<std::vector<std::uint8_t>>(std::move(bytes));
}
