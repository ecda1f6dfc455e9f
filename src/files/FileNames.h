#pragma once

#include "format/DateTimeValue.h"

#include <string>
#include <string_view>

// Names of the project and CSV files the user chooses or the program proposes.

// A path cut after its last '/': the folder with that '/' (empty when the path has none) and the
// file name after it.
struct FolderAndName {
    std::string folder;
    std::string name;
};
[[nodiscard]] FolderAndName SplitFolderAndName(std::string_view path);

// The path with the extension of its file name (from the name's last '.') replaced by extension,
// or extension appended when the name has none: "exp1.txt" and "exp1" both give "exp1.wqd". A '.'
// in a folder's name is not an extension.
[[nodiscard]] std::string WithExtension(std::string_view path, std::string_view extension);

// The name the program proposes for a new file: "Quarlint", a blank, the time as
// FormatDateTimeDots gives it, and the extension ("Quarlint 17.12.26 10.57.18.wqd").
[[nodiscard]] std::string DefaultFileName(const CDateTimeValue& now, std::string_view extension);
