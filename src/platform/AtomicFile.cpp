/*
 * Replaces files by writing a temporary file beside the target and renaming it into place, and
 * clears up the temporary files of dead processes. A write resolves symbolic links first, then
 * opens, fills, flushes, closes and renames, in that order. A TemporaryFile object owns the
 * descriptor and the name throughout, so an early return removes the unfinished file. The process
 * number that TemporaryName puts in the name is what RemoveLeftoverTemporaryFiles later reads back
 * to tell a dead writer's file from a live one's.
 */
#include "platform/AtomicFile.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";

// The temporary file beside target that process writes, its counter-th.
std::string TemporaryName(const std::string& target, pid_t process, unsigned counter) {
    return target + std::string(kTemporaryMark) + std::to_string(process) + "-" + std::to_string(counter);
}

// The writing process of a file name that TemporaryName made; std::nullopt for any other name.
std::optional<pid_t> TemporaryFileProcess(std::string_view name) {
    // The last mark counts, since the target's own name may contain one: "a.tmp.tmp12-3" belongs
    // to process 12. A mark at the very start leaves no target name and is refused.
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) {
        return std::nullopt;
    }
    const std::string_view tail = name.substr(mark + kTemporaryMark.size());
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto allDigits = [](std::string_view digits) {
        // Ten digits at most always fit the 64-bit number below, so from_chars cannot overflow
        // there.
        return !digits.empty() && digits.size() <= 10 &&
               std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view process = tail.substr(0, dash);
    if (!allDigits(process) || !allDigits(tail.substr(dash + 1))) {
        return std::nullopt;
    }
    std::int64_t number = 0;
    std::from_chars(process.data(), process.data() + process.size(), number);
    // Zero and negative numbers must not get through, because kill takes them as process groups,
    // not as one process.
    if (number <= 0 || number > std::numeric_limits<pid_t>::max()) {
        return std::nullopt;
    }
    return static_cast<pid_t>(number);
}

// Only a process that is certainly gone: one of another user answers EPERM and counts as running.
bool ProcessIsGone(pid_t process) {
    // Signal 0 delivers nothing; it only checks whether the process exists.
    return process != ::getpid() && ::kill(process, 0) != 0 && errno == ESRCH;
}

std::string SystemReason(const std::string& step, const std::string& path, int error) {
    return step + " " + path + ": " + std::strerror(error);
}

// Closes the temporary file and removes it unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        Close();
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }

    // Returns 0 or the system's error. The counter is shared by all objects, so concurrent writes
    // in this process get different names. O_EXCL refuses an existing file, such as a leftover of
    // an earlier process with the same number, and the next number is tried, up to 100 times.
    int Open(const std::string& target) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = TemporaryName(target, ::getpid(), counter.fetch_add(1));
            m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_path = std::move(candidate);
                return 0;
            }
            if (errno != EEXIST) {
                return errno;
            }
        }
        return EEXIST;
    }

    [[nodiscard]] int Fd() const { return m_fd; }
    [[nodiscard]] const std::string& Path() const { return m_path; }

    // Called before the rename to learn of a close error, and again by the destructor; the
    // descriptor is reset either way, so the second call does nothing.
    int Close() {
        if (m_fd < 0) {
            return 0;
        }
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

    // An empty path tells the destructor that there is nothing left to remove.
    void Renamed() { m_path.clear(); }

private:
    int m_fd = -1;
    std::string m_path;
};

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // write may take fewer bytes than offered: after 4096 of 10000, the loop goes on with the
        // remaining 5904.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

void SyncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable. Some file systems refuse fsync on a folder; the new file is
    // in place by now, so that is no failure of the write.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string WriteTargetOf(const std::string& path) {
    // Followed link by link, so that a link whose target is gone (kept aside, say) still names it:
    // the write then creates the target and the link stays. A chain that does not end is not
    // followed.
    constexpr int kMaxLinks = 40;
    std::filesystem::path target = path;
    std::error_code error;
    int links = 0;
    for (; links < kMaxLinks && std::filesystem::is_symlink(target, error); ++links) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            return path;
        }
        // A relative link counts from the folder that holds it: "/a/link" pointing to "../b/f"
        // gives "/a/../b/f", which weakly_canonical tidies below even when the file does not
        // exist.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    if (links == 0 || links == kMaxLinks) {
        return path;
    }
    const auto resolved = std::filesystem::weakly_canonical(target, error);
    return error ? target.string() : resolved.string();
}

Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The answer of write can be dropped here, because the called function remembers a write error
    // itself.
    return WriteFileAtomicallyInPieces(path, [bytes](const AtomicFileSink& write) -> Status {
        (void)write(bytes);
        return {};
    });
}

Status WriteFileAtomicallyInPieces(const std::string& path,
                                   const std::function<Status(const AtomicFileSink& write)>& produce) {
    // The temporary file must lie in the folder of the resolved target: rename does not work
    // across file systems, and renaming over path would replace the link itself.
    const std::string target = WriteTargetOf(path);
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (folder.empty()) {
        folder = ".";
    }

    TemporaryFile temporary;
    if (const int openError = temporary.Open(target); openError != 0) {
        return Fail(SystemReason("Cannot create a temporary file for", target, openError));
    }
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Keep the old file's permissions; failing that, the new file keeps the usual ones.
        ::fchmod(temporary.Fd(), old.st_mode & 07777);
    }
    int writeError = 0;
    const Status produced = produce([&](std::span<const std::uint8_t> piece) {
        // The first error is kept, and later pieces are skipped even if produce ignores the false
        // answer, so no file with a gap can be renamed into place.
        if (writeError == 0) {
            writeError = WriteAll(temporary.Fd(), piece);
        }
        return writeError == 0;
    });
    // Checked before the status of produce, which may have failed only because write told it to
    // stop.
    if (writeError != 0) {
        return Fail(SystemReason("Cannot write", temporary.Path(), writeError));
    }
    if (!produced.ok()) {
        return produced;
    }
    // The content must reach the disk before the rename does; otherwise a crash could leave the
    // target's name on an empty or partial file.
    if (::fsync(temporary.Fd()) != 0) {
        return Fail(SystemReason("Cannot flush", temporary.Path(), errno));
    }
    if (const int closeError = temporary.Close(); closeError != 0) {
        return Fail(SystemReason("Cannot close", temporary.Path(), closeError));
    }
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
        return Fail(SystemReason("Cannot replace", target, errno));
    }
    temporary.Renamed();
    SyncFolder(folder);
    return {};
}

std::vector<std::string> RemoveLeftoverTemporaryFiles(const std::string& folder) {
    std::vector<std::string> removed;
    std::error_code error;
    // A folder that cannot be opened, or an error while stepping through it, ends the loop
    // quietly; the names removed until then are still returned.
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        const std::string name = path.filename().string();
        const std::optional<pid_t> process = TemporaryFileProcess(name);
        if (!process || !ProcessIsGone(*process)) {
            continue;
        }
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link with a matching name is left alone.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            continue;
        }
        if (::unlink(path.c_str()) == 0) {
            DebugPrintf("Removed %s, left by a save that did not end\n", path.c_str());
            removed.push_back(name);
        }
    }
    return removed;
}
