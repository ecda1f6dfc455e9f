/*
 * Builds the program's two folder paths from environment variables, with the password database as
 * fallback for the home folder. An empty variable counts as unset, so the choice falls through to
 * the next source. Only AppFolderPath touches the disk; when it can't create its folder it reports
 * that and still returns the path.
 */
#include "platform/AppPaths.h"

#include "platform/DebugOutput.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) {
        return home;
    }
    // The entry belongs to the C library; returning pw_dir as a std::string copies it.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

} // namespace

std::string AppFolderPath() {
    std::filesystem::path folder;
    if (std::string home = EnvOrEmpty("QUARLINT_HOME"); !home.empty()) {
        folder = home;
    } else if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
        folder = std::filesystem::path(xdg) / "Quarlint";
    } else {
        folder = std::filesystem::path(HomeFolder()) / ".local" / "share" / "Quarlint";
    }

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        DebugPrintf("Can't create %s: %s\n", folder.c_str(), error.message().c_str());
    }
    std::string text = folder.lexically_normal().string();
    // lexically_normal keeps a final slash, so "/a/b/" needs this to become "/a/b". The size check
    // leaves the root "/" whole.
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

std::string DataFolderPath() {
    const std::string home = EnvOrEmpty("QUARLINT_HOME");
    const std::filesystem::path parent =
        !home.empty() ? std::filesystem::path(home) : std::filesystem::path(HomeFolder()) / "Documents";
    return (parent / "Quarlint Data").lexically_normal().string();
}
