/*
 * Connects the project writer and reader, which work on archives, to files on disk. Saving streams
 * the writer's pieces through an atomic replacement; loading takes the whole file into memory,
 * parses it from there and puts the path into any parse error. The archive type passed to
 * SerializeProject chooses the direction.
 */
#include "files/ProjectFile.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "data/DataNode.h"
#include "files/ProjectFileReader.h"
#include "files/ProjectFileWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

#include <filesystem>
#include <vector>

Status SerializeProject(const ProjectSource& source, CArchiveWriter& archive) {
    if (source.root == nullptr) {
        return Fail("There is no data tree to save");
    }
    return CProjectFileWriter(source, archive).Write();
}

Result<ProjectContent> SerializeProject(CArchiveReader& archive, const std::string& projectFolder,
                                        LoggerKind loggerKind) {
    return CProjectFileReader(archive, projectFolder, loggerKind).Read();
}

Status WriteProjectFile(const std::string& folder, const std::string& name, const ProjectSource& source) {
    // Stricter than SerializeProject: a root without children is refused before the old file is
    // touched.
    if (source.root == nullptr || source.root->GetChildCount() == 0) {
        return Fail("The project holds no data to save");
    }
    // Streamed to the file, so that a large project needs no second copy of its values in memory.
    return WriteFileAtomicallyInPieces(folder + name, [&source](const AtomicFileSink& write) {
        CArchiveWriter out;
        return CProjectFileWriter(source, out, &write).Write();
    });
}

Result<ProjectContent> ReadProjectFile(const std::string& folder, const std::string& name,
                                       LoggerKind loggerKind) {
    const std::string path = folder + name;
    auto file = ReadFileBytes(path);
    if (!file.ok()) {
        return Fail(file.error());
    }
    // A missing file arrives as a success without a value, so it needs a test of its own.
    if (!file.value().has_value()) {
        return Fail("There is no file " + path);
    }
    const std::vector<std::uint8_t>& bytes = *file.value();
    if (bytes.empty()) {
        return Fail("The file " + path + " is empty");
    }
    CArchiveReader in(bytes);
    // The parent is taken from the joined path, so a folder part inside name counts for the video
    // lookup too.
    auto content = SerializeProject(in, std::filesystem::path(path).parent_path().string(), loggerKind);
    if (!content.ok()) {
        return Fail("The project file " + path + " cannot be read: " + content.error());
    }
    return content;
}
