#pragma once

// The project file's save as the save questions use it ("Data has changed. Do you want to save the
// changes?"). UI thread only; the call may show a file dialog and message boxes.
class IProjectFileSaver {
public:
    virtual ~IProjectFileSaver() = default;
    // Saves the data to the current project file, or asks for a name first when there is none or
    // saveAs is set. True only when the file was written; false when the user cancelled the file
    // dialog or the write failed (the old file is then left whole).
    virtual bool SaveProjectFile(bool saveAs) = 0;
};
