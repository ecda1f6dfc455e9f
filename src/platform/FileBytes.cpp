#include "platform/FileBytes.h"

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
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

// A buffer of many megabytes is backed by large pages where the system offers them, so that filling
// it costs a page fault per 2 MB instead of per 4 KB.
void AdviseLargePages(void* start, std::size_t length) {
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    if (length < 4 * kLargePage) {
        return;
    }
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(start) + length) & ~(kLargePage - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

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
    // The file goes straight into a buffer of its size, in as few reads as the system needs. A file
    // that grows meanwhile is read to its end in further steps; one that shrinks ends where it does.
    // One byte more than its size tells the end of the file from a file that has grown.
    std::vector<std::uint8_t> bytes;
    const std::size_t size = static_cast<std::size_t>(info.st_size) + 1;
    bytes.reserve(size);
    AdviseLargePages(bytes.data(), bytes.capacity());
    bytes.resize(size);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            bytes.resize(done + std::max<std::size_t>(done / 2, 65536));
        }
        const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(Reason(path, errno));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return std::optional<std::vector<std::uint8_t>>(std::move(bytes));
}
