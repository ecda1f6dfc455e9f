#pragma once

#include "archive/ArchiveVersion.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the project file's writer and reader both know of its layout.
namespace project_file {

// The magic this program writes; the reader takes the name "ZimenFile", or the older name
// "KTPRJFile", on its first kMagicNameLength characters, and the version after the first
// kMagicVersionStart characters.
inline constexpr const char* kMagic = "ZimenFile v.1.4";
inline constexpr std::string_view kMagicName = "ZimenFile";
inline constexpr std::string_view kOlderMagicName = "KTPRJFile";
inline constexpr std::size_t kMagicNameLength = 9;
inline constexpr std::size_t kMagicVersionStart = 12;

// The versions from which fields are present: the fit text (1.1), the saved table's time-column
// word (above 1.2), the model value in place of the logger-model byte and the annotations (1.4),
// the document's word (above 1.11).
inline constexpr CArchiveVersion kV1_1 = CArchiveVersion::Parse("1.1");
inline constexpr CArchiveVersion kV1_11 = CArchiveVersion::Parse("1.11");
inline constexpr CArchiveVersion kV1_2 = CArchiveVersion::Parse("1.2");
inline constexpr CArchiveVersion kV1_4 = CArchiveVersion::Parse("1.4");

// Items. The folders and data series are numbered in file order, the tree's entries (folders
// included) first, then the computed series; sources, dependents, smoothing sources and the saved
// graphs' plot lines refer to each other by that number, kNoItem meaning none. A file holds at most
// kMaxItems items (every number below kNoItem) and kMaxSavedGraphs saved graphs (the most a 16-bit
// count carries), so that a long lesson of many runs can still be saved.
inline constexpr std::uint16_t kNoItem = 9999;
inline constexpr std::size_t kMaxItems = kNoItem;
inline constexpr std::size_t kMaxSavedGraphs = 0xFFFF;

} // namespace project_file
