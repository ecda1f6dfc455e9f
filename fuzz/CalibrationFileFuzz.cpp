// The calibration file's reader (CSensorCalibrationFile::Serialize) over any bytes.
#include "FuzzCheck.h"

#include "sensors/SensorCalibrationFile.h"

// Gives CheckStore the ways to make, write and read a calibration store; Foreign is the outcome
// that, like a failed read, must leave the store's written bytes unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckStore(
        std::span<const std::uint8_t>(data, size),
        [] { return CSensorCalibrationFile("/nonexistent/QuarlintCalib"); },
        [](const CSensorCalibrationFile& f, CArchiveWriter& out) { f.Serialize(out); },
        [](CSensorCalibrationFile& f, CArchiveReader& in) { return f.Serialize(in); },
        FileLoadOutcome::Foreign);
    return 0;
}
