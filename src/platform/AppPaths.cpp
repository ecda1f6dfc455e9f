#include "platform/AppPaths.h"

#include "platform/DebugOutput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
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
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

// The documents folder as the XDG user-dirs file names it: a line XDG_DOCUMENTS_DIR="$HOME/..." or
// an absolute path in quotes. Empty when the file has no usable line.
std::string DocumentsFromUserDirs(const std::string& home) {
    std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') {
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        std::string_view rest(line);
        if (!rest.starts_with(kKey)) {
            continue;
        }
        rest.remove_prefix(kKey.size());
        const std::size_t end = rest.find('"');
        if (end == std::string_view::npos) {
            return {};
        }
        rest = rest.substr(0, end);
        if (rest.starts_with("$HOME")) {
            return home + std::string(rest.substr(5));
        }
        return rest.starts_with("/") ? std::string(rest) : std::string();
    }
    return {};
}

// Creates the folder when missing and gives it without a trailing separator.
std::string PreparedFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        DebugPrintf("Can't create %s: %s\n", folder.c_str(), error.message().c_str());
    }
    std::string text = folder.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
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
    return PreparedFolder(folder);
}

std::string DataFolderPath() {
    std::filesystem::path documents;
    if (std::string home = EnvOrEmpty("QUARLINT_HOME"); !home.empty()) {
        documents = home;
    } else {
        const std::string user = HomeFolder();
        std::string named = DocumentsFromUserDirs(user);
        documents = named.empty() ? std::filesystem::path(user) / "Documents" : std::filesystem::path(named);
    }
    return PreparedFolder(documents / "Quarlint Data");
}
