/*
 * Holds the settings in memory and moves them to and from one versioned archive file. Saving
 * writes the current layout in full; loading checks the magic, reads into a copy, skips fields
 * newer than the file's version and commits the copy only if the whole read succeeded. A file that
 * is foreign or fails to read is then moved aside, so that a later save does not overwrite it. The
 * write and read functions form pairs whose field order and widths must stay identical.
 */
#include "settings/AppSettings.h"

#include "archive/ArchiveFile.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveVersion.h"
#include "archive/ArchiveWriter.h"
#include "platform/DebugOutput.h"
#include "platform/FileKeptAside.h"
#include "platform/PlatformHelpers.h"

#include <algorithm>

namespace {

// COLORREF order, with red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
constexpr std::array<std::uint32_t, CAppSettings::kInputs> kDefaultColors = {
    0x0000FF, 0xFF0000, 0xFF00FF, 0x800080, 0x00B700, 0x399350, 0x3E9EFF, 0x008080};

// Must equal the name part of kMagic, or the program would treat its own files as foreign.
constexpr const char* kMagicName = "Settings";

// The order and widths here are the file format. Any change has to be made in ReadDisplay too and
// needs a new file version, since the records are stored without a length or tag.
void WriteDisplay(CArchiveWriter& out, const InputDisplayRecord& r) {
    out.WriteU32(r.colour);
    out.WriteI32(r.lineWord1);
    out.WriteI16(r.lineWidth);
    out.WriteI32(r.visible);
    out.WriteI32(r.lineWord3);
    out.WriteI32(r.lineWord4);
    out.WriteI32(r.markers);
}

void ReadDisplay(CArchiveReader& in, InputDisplayRecord& r) {
    r.colour = in.ReadU32();
    r.lineWord1 = in.ReadI32();
    r.lineWidth = in.ReadI16();
    r.visible = in.ReadI32();
    r.lineWord3 = in.ReadI32();
    r.lineWord4 = in.ReadI32();
    r.markers = in.ReadI32();
}

// The sensor numbers are written without a count, so the length of that array is part of the
// format as well.
void WriteSetup(CArchiveWriter& out, const ExperimentSetup& s) {
    out.WriteI16(s.inputCount);
    for (const std::uint8_t sensor : s.sensorNumbers) {
        out.WriteU8(sensor);
    }
    out.WriteI16(s.rateCode);
    out.WriteI16(s.samplesIndex);
    out.WriteI16(s.triggerType);
    out.WriteI16(s.triggerLevel);
    out.WriteI16(s.triggerSource);
    out.WriteI32(s.powerSaving);
    out.WriteI32(s.autoDetect);
}

void ReadSetup(CArchiveReader& in, ExperimentSetup& s) {
    s.inputCount = in.ReadI16();
    for (std::uint8_t& sensor : s.sensorNumbers) {
        sensor = in.ReadU8();
    }
    s.rateCode = in.ReadI16();
    s.samplesIndex = in.ReadI16();
    s.triggerType = in.ReadI16();
    s.triggerLevel = in.ReadI16();
    s.triggerSource = in.ReadI16();
    s.powerSaving = in.ReadI32();
    s.autoDetect = in.ReadI32();
}

} // namespace

CAppSettings::CAppSettings() : CAppSettings(GetAppFolder() + kFileName) {}

CAppSettings::CAppSettings(std::string settingsPath) : m_settingsPath(std::move(settingsPath)) {
    // Has to run before SetDefaults, which copies m_colors into the input records; in the other
    // order the records would all get colour 0.
    SetDefaultColors();
    SetDefaults();
}

void CAppSettings::SetDefaultColors() {
    m_colors = kDefaultColors;
}

void CAppSettings::ResetInputDisplays(bool all, int index) {
    const auto reset = [this](int i) {
        m_inputDisplays[static_cast<std::size_t>(i)] =
            InputDisplayRecord{m_colors[static_cast<std::size_t>(i)], 1, 1, 1, 0, 0, 0};
    };
    if (all) {
        for (int i = 0; i < kInputs; ++i) {
            reset(i);
        }
        m_xDisplay = InputDisplayRecord{};
    } else if (index >= 0 && index < kInputs) {
        reset(index);
    }
}

// Runs at construction and again when a load finds no file, so it also discards changes made in
// memory between the two.
void CAppSettings::SetDefaults() {
    m_graphPaneState = 3;
    m_tablePaneState = 1;
    m_bVideoPane = 1;
    m_firstViewWord = 2;
    ResetInputDisplays(true, 0);
    m_bKeepData = 1;
    m_bLoggerFound = 0;
    m_reservedByte = 1;
    m_reservedWords = {};
    m_timingMethod = 0;
    m_timingMeasurement = 0;
    m_timingWidth = 3.0;
    m_timingDistance = 20.0;
    m_portName = "COM3:";
    m_timerWizardChoice = 0;
    m_distanceDirection = 0;
    m_forceDirection = 0;
    m_temperatureUnit = 0;
    m_spirometerUnit = 0;
    m_counterSensor = 0;
    m_rainUnit = 0;
    m_colorimeterMode = 0;
    for (std::vector<float>& offsets : m_zeroOffsets) {
        // assign replaces the whole content, so an array that a file made longer than 70 shrinks
        // back to 70 zeros.
        offsets.assign(kZeroOffsetCount, 0.0f);
    }
}

// Writes every field under the current magic, whatever version was loaded, so saving upgrades an
// older file. A new field belongs at the end, with a higher version in kMagic and a matching
// version test in the reader.
void CAppSettings::SerializeSettings(CArchiveWriter& out) const {
    out.WriteText(kMagic);
    out.WriteI32(m_firstViewWord);
    out.WriteI32(m_graphPaneState);
    out.WriteI32(m_tablePaneState);
    out.WriteI32(m_bVideoPane);
    for (const InputDisplayRecord& record : m_inputDisplays) {
        WriteDisplay(out, record);
    }
    WriteDisplay(out, m_xDisplay);
    out.WriteU8(m_bKeepData);
    out.WriteI32(m_bLoggerFound);
    out.WriteU8(m_reservedByte);
    for (const std::int32_t word : m_reservedWords) {
        out.WriteI32(word);
    }
    out.WriteU8(m_timingMethod);
    out.WriteU8(m_timingMeasurement);
    // The second timing parameter comes first in the file.
    out.WriteDouble(m_timingDistance);
    out.WriteDouble(m_timingWidth);
    out.WriteU8(m_timerWizardChoice);
    out.WriteI16(m_distanceDirection);
    out.WriteI16(m_forceDirection);
    out.WriteI16(m_temperatureUnit);
    for (const std::vector<float>& offsets : m_zeroOffsets) {
        out.WriteCount(offsets.size());
        for (const float offset : offsets) {
            out.WriteFloat(offset);
        }
    }
    out.WriteI16(m_spirometerUnit);
    out.WriteI16(m_counterSensor);
    out.WriteI16(m_rainUnit);
    WriteSetup(out, m_savedSetup);
    out.WriteI16(m_colorimeterMode);
}

Result<FileLoadOutcome> CAppSettings::SerializeSettings(CArchiveReader& in) {
    const std::string magicText = in.ReadText();
    // An archive that fails this early is an error; readable text with another name or no positive
    // version is Foreign.
    if (!in.Ok()) {
        return Fail(in.GetStatus().error());
    }
    const ArchiveMagic magic = ParseArchiveMagic(magicText, kMagicName);
    if (!magic.nameMatches || !magic.version.IsPositive()) {
        return FileLoadOutcome::Foreign;
    }
    const CArchiveVersion version = magic.version;

    // Read into a copy, so that a file that breaks off part-way changes nothing. Fields that the
    // file's version does not have keep their current values.
    CAppSettings read = *this;
    // The copy also carries over what the file does not hold, such as m_colors, m_portName and
    // m_settingsPath, so the final assignment leaves them as they were.
    read.m_firstViewWord = in.ReadI32();
    read.m_graphPaneState = in.ReadI32();
    read.m_tablePaneState = in.ReadI32();
    read.m_bVideoPane = in.ReadI32();
    for (InputDisplayRecord& record : read.m_inputDisplays) {
        ReadDisplay(in, record);
    }
    ReadDisplay(in, read.m_xDisplay);
    read.m_bKeepData = in.ReadU8();
    read.m_bLoggerFound = in.ReadI32();
    read.m_reservedByte = in.ReadU8();
    for (std::int32_t& word : read.m_reservedWords) {
        word = in.ReadI32();
    }
    read.m_timingMethod = in.ReadU8();
    read.m_timingMeasurement = in.ReadU8();
    read.m_timingDistance = in.ReadDouble();
    read.m_timingWidth = in.ReadDouble();
    read.m_timerWizardChoice = in.ReadU8();
    // The version tests decide which bytes are present. A 1.09 file goes straight on to the zero
    // offsets, whereas a 1.10 file has these three words first; a wrong test would shift every
    // later field.
    if (version > CArchiveVersion::Parse("1.09")) {
        read.m_distanceDirection = in.ReadI16();
        read.m_forceDirection = in.ReadI16();
        read.m_temperatureUnit = in.ReadI16();
    }
    for (std::vector<float>& offsets : read.m_zeroOffsets) {
        const std::uint32_t count = in.ReadCount(sizeof(float));
        offsets.clear();
        // Reserves room for the padding below too: a stored count of 61 is followed by nine zeros
        // without a reallocation.
        offsets.reserve(std::max<std::size_t>(count, kZeroOffsetCount));
        for (std::uint32_t i = 0; i < count; ++i) {
            offsets.push_back(in.ReadFloat());
        }
        // The offsets are indexed by sensor number; a short array from an old or damaged file
        // would be read past its end.
        if (offsets.size() < kZeroOffsetCount) {
            offsets.resize(kZeroOffsetCount, 0.0f);
        }
    }
    // Nested because each version adds to the one before: a 1.12 file yields the spirometer,
    // counter and rain fields, then stops, and the saved set-up and colorimeter mode keep their
    // values.
    if (version >= CArchiveVersion::Parse("1.11")) {
        read.m_spirometerUnit = in.ReadI16();
        if (version >= CArchiveVersion::Parse("1.12")) {
            read.m_counterSensor = in.ReadI16();
            read.m_rainUnit = in.ReadI16();
            if (version >= CArchiveVersion::Parse("1.13")) {
                ReadSetup(in, read.m_savedSetup);
                read.m_colorimeterMode = in.ReadI16();
            }
        }
    }
    // One check covers all reads since the magic. Values from a failed read are only in the copy,
    // which is dropped here.
    if (!in.Ok()) {
        return Fail(in.GetStatus().error());
    }
    *this = std::move(read);
    return FileLoadOutcome::Read;
}

Status CAppSettings::SaveSettings() const {
    return SaveArchiveFile(m_settingsPath, [this](CArchiveWriter& out) { SerializeSettings(out); });
}

SettingsLoad CAppSettings::LoadSettings(const IWallClock& clock) {
    Result<FileLoadOutcome> loaded = LoadArchiveFile(
        m_settingsPath, "the settings", [this](CArchiveReader& in) { return SerializeSettings(in); },
        [this]() -> Result<FileLoadOutcome> {
            SetDefaults();
            return FileLoadOutcome::Missing;
        });
    // Read and Missing end here with an empty keptAsidePath. Foreign files and read errors go on
    // to be kept aside.
    if (loaded.ok() && loaded.value() != FileLoadOutcome::Foreign) {
        return loaded;
    }
    // The next save, at the first logger contact at the latest, would put the settings in memory
    // over the user's file.
    const auto kept = KeepUnusableFileAside(m_settingsPath, clock.LocalNow());
    // Failing to move the file is only logged; the caller still gets the outcome of the load
    // itself.
    if (!kept.ok()) {
        DebugPrintf("The unusable settings file is not kept aside: %s\n", kept.error().c_str());
        return loaded;
    }
    // Success without a path means that nothing was moved, so there is no new name to report.
    if (!kept.value()) {
        return loaded;
    }
    DebugPrintf("The settings file %s could not be used and was kept as %s\n", m_settingsPath.c_str(),
                kept.value()->c_str());
    return SettingsLoad(std::move(loaded), *kept.value());
}
