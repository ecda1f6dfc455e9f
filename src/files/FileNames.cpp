/*
 * Paths are handled as plain text with '/' as the only separator; nothing here looks at the disk.
 */
#include "files/FileNames.h"

FolderAndName SplitFolderAndName(std::string_view path) {
    const std::size_t cut = path.rfind('/');
    if (cut == std::string_view::npos) {
        return {{}, std::string(path)};
    }
    return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

std::string WithExtension(std::string_view path, std::string_view extension) {
    const std::size_t nameStart = path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1;
    const std::size_t dot = path.rfind('.');
    // In "runs.d/exp1" the last '.' is at 4, before the name's start at 7, so the whole path is
    // the stem.
    const std::string_view stem = dot != std::string_view::npos && dot >= nameStart ? path.substr(0, dot) : path;
    return std::string(stem) + std::string(extension);
}

std::string DefaultFileName(const CDateTimeValue& now, std::string_view extension) {
    return "Quarlint " + FormatDateTimeDots(now) + std::string(extension);
}
