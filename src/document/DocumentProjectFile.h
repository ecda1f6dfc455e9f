#pragma once

#include "platform/Result.h"

#include <string>

class CQuarlintDoc;

// The project file of the document (ProjectFile.h holds the format), under the wait cursor. The
// document gives the writer its data (CQuarlintDoc::GetProjectSource) and takes over what the
// reader gives (CQuarlintDoc::TakeProjectContent). UI thread only.

// Writes the document's project to folder + name. On failure (no data, a project too big for the
// file, a file that cannot be written) the old file is left whole and the error says why; the
// caller shows "Cannot save file".
[[nodiscard]] Status WriteProjectFile(const std::string& folder, const std::string& name, CQuarlintDoc& doc);

// Reads folder + name into the document, which the caller has cleared (ClearData), with the sample
// intervals of the document's logger kind. The file is read whole before anything of it reaches
// the document: on failure the document, its registry, data map and settings are exactly as they
// were, and the caller shows "Cannot open file".
[[nodiscard]] Status ReadProjectFile(const std::string& folder, const std::string& name, CQuarlintDoc& doc);
