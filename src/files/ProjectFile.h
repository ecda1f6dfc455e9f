#pragma once

#include "files/ProjectContent.h"
#include "files/ProjectFileLayout.h"
#include "format/LoggerKind.h"
#include "platform/Result.h"

#include <cstdint>
#include <string>

class CArchiveReader;
class CArchiveWriter;
class CDataNode;
class CDataSet;

// The project file (".wqd"): the experiment's run folders with their data series, the computed
// data series, the saved graphs and the view state, in the archive encoding (ArchiveWriter.h),
// magic "ZimenFile v.1.4". Files of older versions and with the older magic "KTPRJFile" are read
// with the fields their versions carry.
//
// The layout's pieces that the writer and the reader share (the magic, item numbers, the most a file
// holds, versions) are in ProjectFileLayout.h; the writer is CProjectFileWriter, the reader
// CProjectFileReader.

// What the writer takes from the document, which must not change during the call.
struct ProjectSource {
    // The tree: each child of the root that is not a preview run (DataNodeKind 6) is written as a
    // folder with its children; a data series is written as a series even when it has no values.
    const CDataNode* root = nullptr;
    const CDataSet* computedFolder = nullptr; // its children are the computed series; may be null
    const CDataSet* graphsFolder = nullptr;   // its saved graphs; may be null
    ProjectViewWords viewWords;               // the settings' words at the time of writing
    std::uint32_t projectWord = 0;            // the document's m_projectWord
};

// The whole file, into the archive. Fails, writing nothing that counts, when the project holds more
// than project_file::kMaxItems folders and series or more than kMaxSavedGraphs saved graphs, which
// the file cannot number.
[[nodiscard]] Status SerializeProject(const ProjectSource& source, CArchiveWriter& archive);

// The whole file, from the archive, into new nodes (ProjectContent.h). projectFolder is the folder
// of the file (with or without a trailing '/'); stored video names are looked up there. The logger
// kind chooses the sample intervals of the rate codes.
//
// Fails, with the reason for the debug output, on a foreign magic, on a record cut off by the end
// of the file, on an unknown variant type, on a data series before the first folder, and on every
// count beyond what the file can hold (items, saved graphs, eight plots a graph, eight dependents a
// series) or beyond the bytes left. The caller then shows "Cannot open file" and keeps its data.
[[nodiscard]] Result<ProjectContent>
SerializeProject(CArchiveReader& archive, const std::string& projectFolder, LoggerKind loggerKind);

// Writes the project to the file folder + name (joined as they are; either may be empty), replacing
// it atomically: on any failure the old file is left whole and the error says why. Fails also when
// the root has no children.
[[nodiscard]] Status WriteProjectFile(const std::string& folder, const std::string& name,
                                      const ProjectSource& source);

// Reads the file folder + name (joined as they are). Fails when there is no such file, when it
// cannot be read or is empty, and as SerializeProject does.
[[nodiscard]] Result<ProjectContent> ReadProjectFile(const std::string& folder, const std::string& name,
                                                     LoggerKind loggerKind);
