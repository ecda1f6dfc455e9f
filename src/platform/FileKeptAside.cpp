#include "platform/FileKeptAside.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxNames = 1000;

std::string TwoDigits(int value) {
    return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string TimeSuffix(const LocalClockReading& when) {
    return std::to_string(when.year) + TwoDigits(when.month) + TwoDigits(when.day) + "-" + TwoDigits(when.hour) +
           TwoDigits(when.minute) + TwoDigits(when.second);
}

// Renames from to to unless something is at to already: 0, EEXIST, or the system's error.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without that kind of rename: a hard link is refused over an existing name too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) {
        return errno;
    }
    // Nor hard links (FAT): the name is checked first, which leaves a race with another program
    // taking the same name in between.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

Result<std::optional<std::string>> KeepUnusableFileAside(const std::string& path, const LocalClockReading& when) {
    const std::string target = WriteTargetOf(path);
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::optional<std::string>();
    }
    const std::string base = target + ".unreadable-" + TimeSuffix(when);
    for (int n = 1; n <= kMaxNames; ++n) {
        std::string kept = n == 1 ? base : base + "-" + std::to_string(n);
        const int error = RenameWithoutReplacing(target, kept);
        if (error == 0) {
            return std::optional<std::string>(std::move(kept));
        }
        if (error != EEXIST) {
            return Fail("Cannot rename " + target + " to " + kept + ": " + std::strerror(error));
        }
    }
    return Fail("Cannot rename " + target + ": every name beside it is taken");
}
