// The settings file's reader (CAppSettings::SerializeSettings) over any bytes.
#include "FuzzCheck.h"

#include "settings/AppSettings.h"

// Gives CheckStore the input and callbacks that create, write and read a settings store, with
// Foreign as the outcome argument, and returns 0 whenever the check comes back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckStore(
        std::span<const std::uint8_t>(data, size),
        [] { return CAppSettings("/nonexistent/QuarlintSettings"); },
        [](const CAppSettings& s, CArchiveWriter& out) { s.SerializeSettings(out); },
        [](CAppSettings& s, CArchiveReader& in) { return s.SerializeSettings(in); },
        FileLoadOutcome::Foreign);
    return 0;
}
