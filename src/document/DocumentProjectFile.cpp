/*
 * Saves and loads the document's project through the ProjectFile functions of the same name, with
 * the frame's wait cursor shown for the length of the work. A load reads the file into a separate
 * value first and hands it to the document only once the read has succeeded.
 */
#include "document/DocumentProjectFile.h"

#include "document/MainFrameBase.h"
#include "document/QuarlintDoc.h"
#include "files/ProjectFile.h"

#include <utility>

namespace {

// The wait cursor for the length of a read or a write.
class WaitCursor {
public:
    // The cursor ends in the destructor, so the early return after a failed read restores it as
    // well.
    explicit WaitCursor(CMainFrameBase& frame) : m_frame(frame) { m_frame.BeginWaitCursor(); }
    ~WaitCursor() { m_frame.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CMainFrameBase& m_frame;
};

} // namespace

Status WriteProjectFile(const std::string& folder, const std::string& name, CQuarlintDoc& doc) {
    const WaitCursor wait(doc.Frame());
    return WriteProjectFile(folder, name, doc.GetProjectSource());
}

Status ReadProjectFile(const std::string& folder, const std::string& name, CQuarlintDoc& doc) {
    if (doc.m_pDataRoot == nullptr || doc.m_pDerivedFolder == nullptr) {
        return Fail("The document has no data tree yet");
    }
    const WaitCursor wait(doc.Frame());
    auto content = ReadProjectFile(folder, name, doc.GetLoggerKind());
    if (!content.ok()) {
        return Fail(content.error());
    }
    doc.TakeProjectContent(std::move(content).value());
    return {};
}
