/*
 * Holds the calibration entries in memory and moves them to and from the archive file. Loading
 * runs from LoadCalibration through LoadArchiveFile to the reading Serialize, which collects
 * everything in local arrays and changes the object only once the whole archive has been read.
 * Saving picks each numbered entry through SavedEntry, so a user slot laid over a file entry does
 * not reach the disk. The write and read helpers fix the field order of the file, so each pair
 * must change together.
 */
#include "sensors/SensorCalibrationFile.h"

#include "archive/ArchiveFile.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveVersion.h"
#include "archive/ArchiveWriter.h"
#include "platform/PlatformHelpers.h"

namespace {

// Must stay equal to the name in front of the version in kMagic, or files written here would load
// as Foreign.
constexpr const char* kMagicName = "SensorCalibrationFile";

// The default reference values (first, second) of entries 0 to 50.
constexpr float kDefaultReferences[CSensorCalibrationFile::kFileEntries][2] = {
    {0, 0},      {-25, 25},         {0, 5},      {-2.5, 2.5},   {-0.05, 0.05}, {0, 130},
    {0.6, 6},    {-2.5, 2.5},       {-7.9, 7.9}, {-6, 20},      {-0.25, 0.25}, {-2.5, 2.5},
    {0, 0.02},   {0, 14},           {-25, 125},  {-25, 110},    {-10, 50},     {-5, 110},
    {-200, 400}, {0, 750},          {0, 1200},   {-312, 312},   {0, 1023},     {0.15, 1.15},
    {0, 5},      {0.4, 10},         {0, 100},    {0, 5},        {0, 125},      {0, 200},
    {0, 20},     {-315, 315},       {0, 1024},   {0, 0},        {0, 0},        {0, 0},
    {0, 0},      {0, 100},          {-10, 10},   {-0.01, 0.01}, {0, 100},      {0, 700},
    {-50, 50},   {-0.0002, 0.0002}, {0, 300},    {0, 0},        {0, 0},        {-80, 80},
    {0, 0},      {0, 10},           {-0.2, 0.2}};

// This order is the file format and differs from the order of the struct's members; ReadEntry
// mirrors it.
void WriteEntry(CArchiveWriter& out, const SensorCalibration& e) {
    out.WriteFloat(e.gain);
    out.WriteFloat(e.offset);
    out.WriteFloat(e.secondReference);
    out.WriteFloat(e.firstReference);
    out.WriteFloat(e.parameter);
}

void ReadEntry(CArchiveReader& in, SensorCalibration& e) {
    e.gain = in.ReadFloat();
    e.offset = in.ReadFloat();
    e.secondReference = in.ReadFloat();
    e.firstReference = in.ReadFloat();
    e.parameter = in.ReadFloat();
}

// The distance-mode entries have an order of their own.
void WriteDistanceEntry(CArchiveWriter& out, const SensorCalibration& e) {
    out.WriteFloat(e.secondReference);
    out.WriteFloat(e.firstReference);
    out.WriteFloat(e.gain);
    out.WriteFloat(e.offset);
    out.WriteFloat(e.parameter);
}

void ReadDistanceEntry(CArchiveReader& in, SensorCalibration& e) {
    e.secondReference = in.ReadFloat();
    e.firstReference = in.ReadFloat();
    e.gain = in.ReadFloat();
    e.offset = in.ReadFloat();
    e.parameter = in.ReadFloat();
}

} // namespace

CSensorCalibrationFile::CSensorCalibrationFile() : CSensorCalibrationFile(GetAppFolder() + kFileName) {}

CSensorCalibrationFile::CSensorCalibrationFile(std::string path) : m_path(std::move(path)) {
    SetCalibrationDefaults();
}

// Entries from 51 up are not touched. Clearing m_userSlot makes m_entries itself the source for
// saving again.
void CSensorCalibrationFile::SetCalibrationDefaults() {
    for (int n = 0; n < kFileEntries; ++n) {
        // The values follow the struct's member order: entry 1 becomes parameter 0, references -25
        // and 25, gain 1, offset 0.
        m_entries[static_cast<std::size_t>(n)] = {0.0f, kDefaultReferences[n][0], kDefaultReferences[n][1],
                                                  1.0f, 0.0f};
    }
    // Must follow the loop, which sets every parameter to 0.
    m_entries[49].parameter = 1.0f;
    m_entries[48].parameter = 0.025f;
    DistanceModeCalibration[0] = {0.0f, 0.4f, 2.0f, 1.0f, 0.0f};
    DistanceModeCalibration[1] = {0.0f, 0.4f, 10.0f, 1.0f, 0.0f};
    m_userSlot.reset();
}

void CSensorCalibrationFile::FillUserSlot(int sensorNumber, const SensorCalibration& entry) {
    if (sensorNumber < 0 || sensorNumber >= kSensorCount) {
        return;
    }
    const auto n = static_cast<std::size_t>(sensorNumber);
    // Only the first fill of a slot keeps the old entry. If slot 40 were backed up again on a
    // second fill, the first user-defined entry would be taken for the calibration to save. Slots
    // from 51 up need no backup, as the file does not hold them.
    if (sensorNumber < kFileEntries && !m_userSlot[n]) {
        m_userSlot[n] = true;
        m_entryUnderUserSlot[n] = m_entries[n];
    }
    m_entries[n] = entry;
}

// n must be 0 to 50, since neither index is checked. While a slot is marked, changes made directly
// to m_entries[n] are not saved.
const SensorCalibration& CSensorCalibrationFile::SavedEntry(int n) const {
    const auto i = static_cast<std::size_t>(n);
    return m_userSlot[i] ? m_entryUnderUserSlot[i] : m_entries[i];
}

void CSensorCalibrationFile::Serialize(CArchiveWriter& out) const {
    out.WriteText(kMagic);
    out.WriteI32(m_entryCount);
    for (int n = 0; n < kFileEntries; ++n) {
        WriteEntry(out, SavedEntry(n));
    }
    WriteDistanceEntry(out, DistanceModeCalibration[0]);
    WriteDistanceEntry(out, DistanceModeCalibration[1]);
}

Result<FileLoadOutcome> CSensorCalibrationFile::Serialize(CArchiveReader& in) {
    const std::string magicText = in.ReadText();
    if (!in.Ok()) {
        return Fail(in.GetStatus().error());
    }
    const ArchiveMagic magic = ParseArchiveMagic(magicText, kMagicName);
    if (!magic.nameMatches) {
        return FileLoadOutcome::Foreign;
    }
    // An older file is not read past its magic, so its layout does not matter.
    if (magic.version < CArchiveVersion::Parse("1.1")) {
        SetCalibrationDefaults();
        return FileLoadOutcome::Older;
    }
    const std::int32_t count = in.ReadI32();
    if (!in.Ok()) {
        return Fail(in.GetStatus().error());
    }
    // The loop below reads a fixed 51 entries, so a file with another count would put the
    // distance-mode entries in the wrong place.
    if (count != m_entryCount) {
        return FileLoadOutcome::Foreign;
    }
    std::array<SensorCalibration, kFileEntries> entries{};
    for (SensorCalibration& entry : entries) {
        ReadEntry(in, entry);
    }
    std::array<SensorCalibration, 2> distance{};
    ReadDistanceEntry(in, distance[0]);
    ReadDistanceEntry(in, distance[1]);
    // One test after the last read covers all the entries, and it comes before the first change to
    // the object.
    if (!in.Ok()) {
        return Fail(in.GetStatus().error());
    }
    // Fills only the first 51 places; slots 51 to 60 keep what the link put there.
    std::copy(entries.begin(), entries.end(), m_entries.begin());
    DistanceModeCalibration = distance;
    // The copy has also replaced any user slots below 51, so their backups no longer apply. Those
    // slots hold file values until FillUserSlot is called again.
    m_userSlot.reset();
    return FileLoadOutcome::Read;
}

Status CSensorCalibrationFile::SaveCalibration() const {
    return SaveArchiveFile(m_path, [this](CArchiveWriter& out) { Serialize(out); });
}

Result<FileLoadOutcome> CSensorCalibrationFile::LoadCalibration() {
    return LoadArchiveFile(
        m_path, "the calibrations", [this](CArchiveReader& in) { return Serialize(in); },
        [this]() -> Result<FileLoadOutcome> {
            // The defaults must be set before saving, because SaveCalibration writes whatever the
            // object holds.
            SetCalibrationDefaults();
            if (const Status saved = SaveCalibration(); !saved.ok()) {
                return Fail(saved.error());
            }
            return FileLoadOutcome::Missing;
        });
}
