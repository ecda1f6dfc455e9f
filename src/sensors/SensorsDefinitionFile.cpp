/*
 * Keeps the user-defined sensors in two groups of ten and moves them between memory and an archive
 * file. LoadUserSensors reads the file, or creates it from the built-in defaults when it is
 * missing, and SaveUserSensors writes it. Both groups share one array, with group 1 starting at
 * index kGroupSize, and m_counts says how many entries of each are in use. The editing methods
 * work on group 0; group 1 is just carried through the file. A new sensor takes AddEntry first and
 * then SetEntry, which also refreshes the coefficients derived from its two calibration points.
 */
#include "sensors/SensorsDefinitionFile.h"

#include "archive/ArchiveFile.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveVersion.h"
#include "archive/ArchiveWriter.h"
#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"
#include "sensors/UserSensorCoefficients.h"

namespace {

// The name part that the first text of the file must have; the version is parsed from the same
// text.
constexpr const char* kMagicName = "SensorsDefinitionFile";

// A default sensor as two calibration points. Sound pairs 0.45 V with 45 dB and 1.2 V with 120 dB,
// which makes 100 dB per volt.
struct BuiltIn {
    const char* name;
    const char* unit;
    double firstVoltage, secondVoltage, firstValue, secondValue;
};

// Voltages come before values here, while the file stores the values first. All ten rows must be
// present: a missing one would still compile, with null names that SetDefaultUserSensors would
// assign to strings.
constexpr BuiltIn kBuiltIn[CSensorsDefinitionFile::kGroupSize] = {
    {"Sound", "dB", 0.45, 1.2, 45, 120},       {"CO2", "ppm", 0, 2.5, 0, 5000},
    {"Charge ±0.25", "uC", 0, 5, -0.25, 0.25}, {"Light 150K", "klx", 0, 5, 0, 150},
    {"Light 6000", "lx", 0, 5, 0, 6000},       {"Light 600", "lx", 0, 5, 0, 600},
    {"Turbidity", "NTU", 1, 5, 0, 200},        {"ISE", "V", 2.5, 5, 0, 0.31},
    {"Soil Moisture", "CB", 2.4, 4.8, 0, 199}, {"Charge ±0.025", "uC", 0, 5, -0.025, 0.025},
};

// The smallest size a definition takes in a file: two empty 8-bit texts, four doubles, four words.
constexpr std::size_t kSmallestDefinition = 1 + 1 + 4 * 8 + 4 * 4;

// The order of the fields is the file format, and ReadDefinition has to mirror it exactly. The
// edited mark is not stored.
void WriteDefinition(CArchiveWriter& out, const UserSensorDefinition& d) {
    out.WriteText(d.name);
    out.WriteText(d.unit);
    out.WriteDouble(d.firstValue);
    out.WriteDouble(d.secondValue);
    out.WriteDouble(d.firstVoltage);
    out.WriteDouble(d.secondVoltage);
    for (const std::int32_t coefficient : d.coefficients) {
        out.WriteI32(coefficient);
    }
}

// Does not check for errors itself; the caller has to look at in.Ok() before it uses the result.
void ReadDefinition(CArchiveReader& in, UserSensorDefinition& d) {
    d.name = in.ReadText();
    d.unit = in.ReadText();
    d.firstValue = in.ReadDouble();
    d.secondValue = in.ReadDouble();
    d.firstVoltage = in.ReadDouble();
    d.secondVoltage = in.ReadDouble();
    for (std::int32_t& coefficient : d.coefficients) {
        coefficient = in.ReadI32();
    }
}

} // namespace

CSensorsDefinitionFile::CSensorsDefinitionFile() : CSensorsDefinitionFile(GetAppFolder() + kFileName) {}

// Reads nothing from disk; the definitions are loaded by LoadUserSensors.
CSensorsDefinitionFile::CSensorsDefinitionFile(std::string path) : m_path(std::move(path)) {}

void CSensorsDefinitionFile::SetDefaultUserSensors() {
    m_counts = {0, 0};
    for (int i = 0; i < kGroupSize; ++i) {
        const BuiltIn& b = kBuiltIn[i];
        UserSensorDefinition& d = m_definitions[static_cast<std::size_t>(i)];
        d.name = b.name;
        d.unit = b.unit;
        d.firstVoltage = b.firstVoltage;
        d.secondVoltage = b.secondVoltage;
        d.firstValue = b.firstValue;
        d.secondValue = b.secondValue;
        d.edited = 0;
        // Needs the four calibration numbers, so it comes after they are set.
        ComputeLoggerCoefficients(i);
    }
    m_counts[0] = kGroupSize;
}

// Bounded by the size of the group and not by the number in use, so an index past the last sensor
// still gives an entry, while group 1 is out of reach.
const UserSensorDefinition* CSensorsDefinitionFile::GetEntry(int i) const {
    if (i < 0 || i >= kGroupSize) {
        return nullptr;
    }
    return &m_definitions[static_cast<std::size_t>(i)];
}

bool CSensorsDefinitionFile::AddEntry(std::string name) {
    if (!CanAddEntry()) {
        return false;
    }
    // The count is the index of the first free entry, so it may be raised only after this line.
    UserSensorDefinition& d = m_definitions[static_cast<std::size_t>(m_counts[0])];
    d.name = std::move(name);
    d.unit.clear();
    d.firstVoltage = d.secondVoltage = d.firstValue = d.secondValue = 0.0;
    ++m_counts[0];
    return true;
}

void CSensorsDefinitionFile::SetEntry(int i, std::string name, std::string unit, double firstVoltage,
                                      double secondVoltage, double firstValue, double secondValue) {
    // Stricter than GetEntry: an entry has to be in use, so with three sensors index 3 is ignored
    // until AddEntry has been called.
    if (i < 0 || i >= m_counts[0]) {
        return;
    }
    UserSensorDefinition& d = m_definitions[static_cast<std::size_t>(i)];
    d.name = std::move(name);
    d.unit = std::move(unit);
    d.firstVoltage = firstVoltage;
    d.secondVoltage = secondVoltage;
    d.firstValue = firstValue;
    d.secondValue = secondValue;
    d.edited = 1;
    // Computed here as well as at saving, so that the sensor tables never pair the new points with
    // the old coefficients.
    ComputeLoggerCoefficients(i);
}

std::string CSensorsDefinitionFile::GetEntryName(int i) const {
    const UserSensorDefinition* d = GetEntry(i);
    return d != nullptr ? d->name : std::string();
}

UserSensorDefinition CSensorsDefinitionFile::CopyEntry(int i) const {
    const UserSensorDefinition* d = GetEntry(i);
    // A bad index yields a copy of the first entry, so the caller always gets a definition.
    return d != nullptr ? *d : m_definitions[0];
}

void CSensorsDefinitionFile::ComputeLoggerCoefficients(int i) {
    if (i < 0 || i >= kGroupSize) {
        return;
    }
    UserSensorDefinition& d = m_definitions[static_cast<std::size_t>(i)];
    // The leading :: calls the free function; without it the name would resolve to this
    // one-argument member.
    d.coefficients =
        ::ComputeLoggerCoefficients(d.firstVoltage, d.secondVoltage, d.firstValue, d.secondValue);
}

void CSensorsDefinitionFile::Serialize(CArchiveWriter& out) {
    out.WriteText(kMagic);
    for (int group = 0; group < 2; ++group) {
        const std::int16_t count = m_counts[static_cast<std::size_t>(group)];
        out.WriteI16(count);
        for (int k = 0; k < count; ++k) {
            if (group == 0) {
                // Refreshes group 0 just before writing, which is why saving is not const. The
                // coefficients of group 1 go out as they are held.
                ComputeLoggerCoefficients(k);
            }
            WriteDefinition(out, m_definitions[static_cast<std::size_t>(group * kGroupSize + k)]);
        }
    }
}

Result<FileLoadOutcome> CSensorsDefinitionFile::Serialize(CArchiveReader& in) {
    const std::string magicText = in.ReadText();
    if (!in.Ok()) {
        return Fail(in.GetStatus().error());
    }
    const ArchiveMagic magic = ParseArchiveMagic(magicText, kMagicName);
    // A different name or a version below 1.0 is reported as an outcome, not as an error, and the
    // definitions in memory stay as they are.
    if (!magic.nameMatches || magic.version < CArchiveVersion::Parse("1.0")) {
        return FileLoadOutcome::Foreign;
    }
    // Files from 1.0 up to but not including 1.2 are not read further; the defaults take their
    // place in memory, and this method does not write them back.
    if (magic.version < CArchiveVersion::Parse("1.2")) {
        SetDefaultUserSensors();
        return FileLoadOutcome::Older;
    }
    // Reading goes into copies, so a file that breaks off halfway leaves the current definitions
    // whole. Starting from the present contents also keeps entries beyond the count read.
    std::array<std::int16_t, 2> counts = m_counts;
    std::array<UserSensorDefinition, 2 * kGroupSize> definitions = m_definitions;
    for (int group = 0; group < 2; ++group) {
        const std::int16_t count = in.ReadI16();
        // A group has room for ten; a count outside 0..10 is a damaged file.
        if (in.Ok() && (count < 0 || count > kGroupSize)) {
            in.SetFailed("group " + std::to_string(group) + " claims " + std::to_string(count) + " sensors");
        } else if (in.Ok() && static_cast<std::size_t>(count) > in.Remaining() / kSmallestDefinition) {
            // Rejects an impossible count before any definition is read. At 50 bytes or more for
            // one, 300 remaining bytes hold at most 6, so a claim of 7 fails.
            in.SetFailed("group " + std::to_string(group) + " has fewer sensors than it claims");
        }
        if (!in.Ok()) {
            return Fail(in.GetStatus().error());
        }
        counts[static_cast<std::size_t>(group)] = count;
        for (int k = 0; k < count; ++k) {
            UserSensorDefinition& d = definitions[static_cast<std::size_t>(group * kGroupSize + k)];
            const std::int32_t edited = d.edited;
            ReadDefinition(in, d);
            d.edited = edited;
        }
    }
    // Catches a failure within the last group's definitions, which no later count check would
    // notice.
    if (!in.Ok()) {
        return Fail(in.GetStatus().error());
    }
    m_counts = counts;
    m_definitions = std::move(definitions);
    return FileLoadOutcome::Read;
}

Status CSensorsDefinitionFile::SaveUserSensors() {
    return SaveArchiveFile(m_path, [this](CArchiveWriter& out) { Serialize(out); });
}

Result<FileLoadOutcome> CSensorsDefinitionFile::LoadUserSensors() {
    auto outcome = LoadArchiveFile(
        m_path, "the definitions", [this](CArchiveReader& in) { return Serialize(in); },
        [this]() -> Result<FileLoadOutcome> {
            // Runs when there is no file: the defaults are set and saved at once, so the next load
            // finds one. If saving fails, the error is returned but the defaults remain in memory.
            SetDefaultUserSensors();
            if (const Status saved = SaveUserSensors(); !saved.ok()) {
                return Fail(saved.error());
            }
            return FileLoadOutcome::Missing;
        });
    // Foreign, Older and Missing are successful outcomes and show no warning; the caller has to
    // tell them apart by the returned value.
    if (!outcome.ok()) {
        DebugOutput(outcome.error() + "\n");
        ShowWarning(kLoadError, "Quarlint");
    }
    return outcome;
}
