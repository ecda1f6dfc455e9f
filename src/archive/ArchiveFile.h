#pragma once

#include "archive/FileLoadOutcome.h"
#include "platform/Result.h"

#include <functional>
#include <string>

class CArchiveReader;
class CArchiveWriter;

// Writes an archive file atomically: store fills the archive, which then replaces the file at path
// (see WriteFileAtomically); a failure leaves the old file whole.
[[nodiscard]] Status SaveArchiveFile(const std::string& path,
                                     const std::function<void(CArchiveWriter&)>& store);

// Reads an archive file: parse gets the whole file when it exists, whenMissing runs when there is
// none. A file that cannot be read, or that parse fails on, gives an error that names the file and
// says that what as read before stays as it was ("the settings", say).
[[nodiscard]] Result<FileLoadOutcome>
LoadArchiveFile(const std::string& path, const std::string& what,
                const std::function<Result<FileLoadOutcome>(CArchiveReader&)>& parse,
                const std::function<Result<FileLoadOutcome>()>& whenMissing);
