#pragma once

#include <string>

// Hands a file to the desktop, which opens it in the program the user chose for its kind (a
// spreadsheet for a CSV file). The path goes to the desktop as a local file, never inside a command
// line. UI thread only.
class IShellOpen {
public:
    virtual ~IShellOpen() = default;
    // False when the desktop could not open it; callers may ignore that.
    virtual bool OpenFile(const std::string& path) = 0;
};
