// The user-defined sensors file's reader (CSensorsDefinitionFile::Serialize) over any bytes.
#include "FuzzCheck.h"

#include "sensors/SensorsDefinitionFile.h"

// Gives CheckStore the input and callbacks that create, write and read a sensor definitions store;
// the writing callback takes a non-const reference, and Foreign is passed as the outcome argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckStore(
        std::span<const std::uint8_t>(data, size),
        [] { return CSensorsDefinitionFile("/nonexistent/Defined Sensors.ds"); },
        [](CSensorsDefinitionFile& f, CArchiveWriter& out) { f.Serialize(out); },
        [](CSensorsDefinitionFile& f, CArchiveReader& in) { return f.Serialize(in); },
        FileLoadOutcome::Foreign);
    return 0;
}
