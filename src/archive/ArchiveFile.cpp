/*
 * Keeps file handling apart from the archive's content: the caller's functions store or parse in
 * memory, while the disk sees one atomic write or one whole read.
 */
#include "archive/ArchiveFile.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

Status SaveArchiveFile(const std::string& path, const std::function<void(CArchiveWriter&)>& store) {
    CArchiveWriter out;
    store(out);
    return WriteFileAtomically(path, out.Bytes());
}

Result<FileLoadOutcome> LoadArchiveFile(const std::string& path, const std::string& what,
                                        const std::function<Result<FileLoadOutcome>(CArchiveReader&)>& parse,
                                        const std::function<Result<FileLoadOutcome>()>& whenMissing) {
    auto file = ReadFileBytes(path);
    if (!file.ok()) {
        return Fail(file.error() + "; " + what + " stay as they were");
    }
    // A successful read without a value means that there is no file, which is not an error here;
    // whenMissing decides the outcome, such as defaults or a failure.
    if (!file.value().has_value()) {
        return whenMissing();
    }
    CArchiveReader in(*file.value());
    auto outcome = parse(in);
    if (!outcome.ok()) {
        return Fail(path + " is damaged (" + outcome.error() + "); " + what + " stay as they were");
    }
    return outcome;
}
