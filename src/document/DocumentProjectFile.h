#pragma once

#include "files/ProjectContent.h"
#include "files/ProjectFile.h"
#include "platform/Result.h"

#include <string>

class CQuarlintDoc;

// The project file of the document (ProjectFile.h holds the format): what the writer takes from
// CQuarlintDoc and how the document takes over what the reader gives. UI thread only.

// The document's tree, computed-data folder and "Graphs" folder, the settings' view words and
// m_projectWord, as the writer takes them. Valid while the document's data stays as it is.
[[nodiscard]] ProjectSource GetProjectSource(CQuarlintDoc& doc);

// Writes the document's project to folder + name, under the wait cursor. On failure (no data, a
// project too big for the file, a file that cannot be written) the old file is left whole and the
// error says why; the caller shows "Cannot save file".
[[nodiscard]] Status WriteProjectFile(const std::string& folder, const std::string& name, CQuarlintDoc& doc);

// Reads folder + name into the document, which the caller has cleared (ClearData), under the wait
// cursor. The file is read whole before anything of it reaches the document: on failure the
// document, its registry, data map and settings are exactly as they were, and the caller shows
// "Cannot open file".
[[nodiscard]] Status ReadProjectFile(const std::string& folder, const std::string& name, CQuarlintDoc& doc);

// Takes a project that was read into the document: its folders become children of the root and
// its computed series children of the computed-data folder, each registered as the document's
// makers register their own (the registry's list and colour cycle, with the file's colours kept;
// its tracker; the data map); its saved graphs go through AddSavedGraph; the last folder becomes
// the current run; the named folders, the stored rate code, the table layout's rate code, the
// X-axis time unit, the video file, the annotations flag, the settings' view words and
// m_projectWord are taken where the file had them. The document's root and computed-data folder
// must exist (after the reset).
void TakeProjectContent(CQuarlintDoc& doc, ProjectContent&& content);
