// Writes the seed corpora of the fuzz targets: files as the program itself writes them, into
// <folder>/<target>/. Usage: quarlint_fuzz_seeds <folder>
#include "BuiltInSimState.h"
#include "LoggerReplies.h"
#include "archive/ArchiveWriter.h"
#include "data/DataNode.h"
#include "data/DataSeries.h"
#include "data/SavedGraph.h"
#include "files/CsvExport.h"
#include "files/ProjectFile.h"
#include "format/MissingValue.h"
#include "sensors/SensorCalibrationFile.h"
#include "sensors/SensorsDefinitionFile.h"
#include "settings/AppSettings.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small model objects and simulated logger replies in memory, turns them into bytes with
// the program's own serializers, and saves them as named files in one subfolder per fuzz target.
// The helpers here that write a file create the folder, truncate an existing file and report the
// stream's state as a bool. main runs the project, CSV and link groups, then adds three stores in
// their default state. Results are gathered so that one failed seed doesn't stop the later ones,
// yet still makes the exit code nonzero.
bool Put(const std::filesystem::path& folder, const std::string& target, const std::string& name,
         const CArchiveWriter& archive) {
    std::error_code error;
    // The error code keeps this call from throwing. It isn't examined, because a folder that could
    // not be made leaves the stream below unopened, and the returned state is then false.
    std::filesystem::create_directories(folder / target, error);
    std::ofstream file(folder / target / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(archive.Bytes().data()),
               static_cast<std::streamsize>(archive.Bytes().size()));
    return static_cast<bool>(file);
}

// X becomes the sample index, so three Y values get X 0, 1, 2. The unit, rate code and input count
// are starting values that callers overwrite through the returned reference.
CDataSeries& AddSeries(CDataNode& parent, const std::string& name, std::vector<float> y) {
    auto series = std::make_unique<CDataSeries>();
    std::vector<float> x(y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<float>(i);
    }
    series->SetArrays(std::make_shared<FloatArray>(std::move(x)), std::make_shared<FloatArray>(std::move(y)));
    series->m_name = name;
    series->m_unit = "V";
    series->m_rateCode = 4;
    series->m_inputCount = 1;
    // Taken before the move, which leaves the unique_ptr null. The object itself stays where it is
    // on the heap, so the reference holds for as long as the parent keeps the series.
    CDataSeries& added = *series;
    parent.AddChild(std::move(series));
    return added;
}

// The new folder belongs to root, so the returned reference must not be used after root is gone.
CDataSet& AddFolder(CDataNode& root, const std::string& name) {
    auto folder = std::make_unique<CDataSet>();
    folder->m_name = name;
    CDataSet& added = *folder;
    root.AddChild(std::move(folder));
    return added;
}

// Every kind of record and link, with few values.
bool PutBytes(const std::filesystem::path& folder, const std::string& target, const std::string& name,
              const Bytes& bytes) {
    std::error_code error;
    std::filesystem::create_directories(folder / target, error);
    std::ofstream file(folder / target / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// The logger link's target: a mode byte (dialect and phase), the size of the pieces, then what the
// logger sends, built with the simulated logger's replies.
bool PutLinkStreams(const std::filesystem::path& folder) {
    // Lays the mode and piece bytes in front of the parts and joins the parts without separators,
    // so the reader has to find the reply boundaries itself.
    const auto put = [&](const std::string& name, std::uint8_t mode, std::uint8_t piece,
                         std::vector<Bytes> parts) {
        Bytes bytes{mode, piece};
        for (const Bytes& part : parts) {
            bytes.insert(bytes.end(), part.begin(), part.end());
        }
        return PutBytes(folder, "Link", name, bytes);
    };
    SimStatus status;
    status.inputsUsed = 3;
    status.sensors = {2, 5, 0, 25};
    status.rateCode = 4;
    status.samples = 89;
    // Works on a copy of status, so setting the sequence number leaves the shared one unchanged
    // for later replies. The frame is built first because its size goes into the status body that
    // precedes it.
    const auto sample = [&](std::uint8_t sequence, const std::vector<std::uint16_t>& readings) {
        SimStatus s = status;
        s.sequence = sequence;
        const Bytes frame = BuildPackedFrame(readings, false);
        return BuildExternalReply(0x10, BuildLongStatusBody(s, 0, static_cast<std::uint8_t>(frame.size())),
                                  frame);
    };
    bool ok = put("external_search", 0, 7, {BuildIdentifyEcho(status), BuildIdentifyEcho(status)});
    // The sequence numbers jump from 2 to 5, leaving a gap in the run. The readings follow the
    // numbering: the first input gives 100, 110 and then 140, as if 120 and 130 had been lost.
    // Calling put before testing ok writes the seed even when an earlier one failed.
    ok = put("external_slow_run", 4, 13,
             {sample(1, {100, 200, 300}), sample(2, {110, 210, 310}), sample(5, {140, 240, 340}),
              BuildExternalReply(0x13, BuildLongStatusBody(status, 0, 0))}) &&
         ok;
    // Unlike the slow run, the packed frames here follow the opening reply as separate parts
    // instead of being passed into it.
    SimStatus fast = status;
    fast.rateCode = 5;
    fast.samples = 20;
    fast.sequence = 1;
    ok = put("external_fast_stream", 4, 64,
             {BuildExternalReply(0x10, BuildLongStatusBody(fast, 0, 5)), BuildPackedFrame({1, 2, 3}, false),
              BuildPackedFrame({4, 5, 6}, true), BuildPackedFrame({7, 8, 9}, false),
              BuildExternalReply(0x13, BuildLongStatusBody(fast, 0, 0))}) &&
         ok;
    // Parentheses matter: this is 16 bytes of value 0x12, whereas braces would make a two-byte
    // list.
    Bytes live(16, 0x12);
    ok = put("external_live_and_timing", 6, 31,
             {BuildExternalReply(0x16, BuildLongStatusBody(status, 0x77, 0), live),
              BuildExternalReply(0x39, BuildLongStatusBody(status, 0, 10),
                                 BuildTimingResult({0, 1, 30, 10}, 500, 5000, 400))}) &&
         ok;
    SimBuiltInState builtIn;
    builtIn.inputCodes = {0x10AF, 0x1020, 0x0FFF, 0x4000 | 1500};
    // Two 0x09 replies come between the 0x01 and 0x03 replies and one comes after 0x03, so the
    // stream holds that type on both sides of 0x03.
    ok = put("built_in_run", 5, 17,
             {BuildBuiltInReply(kBuiltInInfoType, BuildInfoBlock(1, 20, 4095, 2047)),
              BuildBuiltInReply(0x04, BuildIdentificationBlock(builtIn)), BuildBuiltInReply(0x01, {}),
              BuildBuiltInReply(0x09, {0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x10, 0x00}),
              BuildBuiltInReply(0x09, {0x01, 0x10, 0x02, 0x10, 0x00, 0x00, 0x11, 0x00}),
              BuildBuiltInReply(0x03, {}),
              BuildBuiltInReply(0x09, {0x05, 0x00, 0x06, 0x00, 0x00, 0x00, 0x12, 0x00}),
              BuildBuiltInReply(0x11, BuildBuiltInTimingPayload({0, 1843200, 9216000, 10137600})),
              BuildBuiltInReply(0x02, {})}) &&
         ok;
    return ok;
}

// Writes two extremes: a project with links between series and graphs, and one with a single
// one-value series. The links are plain pointers into the local trees, which therefore have to
// live until SerializeProject has run.
bool PutProjects(const std::filesystem::path& folder) {
    CDataNode root;
    CDataSet computed;
    CDataSet graphs;
    CDataSet& run = AddFolder(root, "Exp. 1");
    // The second value is missing, so the file also carries a gap inside a series.
    CDataSeries& a = AddSeries(run, "Voltage", {0.5f, MissingValue, 1.5f, 2.0f});
    a.m_annotations.push_back({2, "peak", 0.5, 20.0, 1, 0.0, 0.0});
    CDataSeries& smoothed = AddSeries(run, "Voltage smoothed", {0.5f, 1.0f, 1.5f, 1.75f});
    smoothed.SetSmoothSource(&a);
    smoothed.m_smoothWindow = 3;
    CDataSet& edited = AddFolder(root, "Edited data");
    // A series left as constructed, with no arrays or name set here.
    edited.AddChild(std::make_unique<CDataSeries>());
    CDataSeries& derivative = AddSeries(computed, "Derivative", {1.0f, 1.0f, 0.5f});
    derivative.m_fitText = "y = 1.00x";
    (void)a.AddDependent(smoothed);
    (void)a.AddDependent(derivative);

    auto graph = std::make_unique<CSavedGraph>();
    graph->m_name = "Graph 1";
    // Matches the two plot lines filled in below, indexes 0 and 1.
    graph->m_plotCount = 2;
    graph->m_plotLines[0].m_pDataSet = &a;
    // The explicit type stores a 16-bit integer here, while the second plot line stores a double,
    // so the two lines carry values of different types.
    graph->m_plotLines[0].m_value = std::int16_t{0};
    graph->m_plotLines[1].m_pDataSet = &derivative;
    graph->m_plotLines[1].m_value = 1.5;
    graph->m_xLine.m_caption = "Time";
    graphs.AddChild(std::move(graph));

    const ProjectSource rich{&root, &computed, &graphs, ProjectViewWords{}, 1};
    CArchiveWriter richFile;
    // Put runs only if serialization succeeded, so a failed write leaves no partial seed behind.
    bool ok = SerializeProject(rich, richFile).ok() && Put(folder, "ProjectFile", "rich.wqd", richFile);

    CDataNode minimalRoot;
    AddSeries(AddFolder(minimalRoot, "Exp. 1"), "Light", {1.0f});
    // Null stands for the computed and graph folders, where the rich project passes real ones.
    const ProjectSource minimal{&minimalRoot, nullptr, nullptr, ProjectViewWords{}, 0};
    CArchiveWriter minimalFile;
    ok = SerializeProject(minimal, minimalFile).ok() &&
         Put(folder, "ProjectFile", "minimal.wqd", minimalFile) && ok;
    return ok;
}

// Binary mode keeps the line endings exactly as they are in text.
bool PutText(const std::filesystem::path& folder, const std::string& target, const std::string& name,
             const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(folder / target, error);
    std::ofstream file(folder / target / name, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

// CSV exports as the program writes them: each kind of time column, a missing value, a shorter
// series, prefixed units with the degree and micro signs, and an export without a time column.
bool PutCsvFiles(const std::filesystem::path& folder) {
    CDataNode root;
    CDataSet& run = AddFolder(root, "Exp. 1");
    CDataSeries& temperature = AddSeries(run, "Temperature", {20.5f, MissingValue, 21.25f, 22.0f});
    // The escape takes exactly four hex digits, so the C after it is a separate letter and the
    // unit is the degree sign followed by C.
    temperature.m_unit = "\u00B0C";
    temperature.m_startTime = CDateTimeValue{kDateTimeValid, 126688095600000000};
    // Two values against the temperature's four leave the last two rows without a current. The
    // comma in the name puts a common CSV separator inside a heading.
    CDataSeries& current = AddSeries(run, "Current, left", {0.000001f, 0.0000025f});
    current.m_unitPrefix = 3;
    current.m_unit = "A";
    current.m_decimals = 1;
    const std::vector<const CDataSet*> sets = {&temperature, &current};

    struct TimeKind {
        std::int16_t rateCode;
        std::int16_t axisUnit;
        const char* suffix;
        const char* name;
    };
    bool ok = true;
    for (const TimeKind kind :
         {TimeKind{4, 3, "(s)", "seconds.csv"}, TimeKind{6, 2, "(ms)", "milliseconds.csv"},
          TimeKind{2, 4, "(mm:ss)", "minutes.csv"}, TimeKind{3, 5, "(hh:mm:ss)", "hours.csv"},
          TimeKind{4, 6, "(Date)", "date.csv"}, TimeKind{0, 3, "(s)", "samples.csv"}}) {
        // sets points at this same series, so the changed rate code applies both to the time
        // column and to the exported data. Current keeps rate code 4 throughout.
        temperature.m_rateCode = kind.rateCode;
        const CsvTimeColumn time =
            MakeCsvTimeColumn(temperature, kind.axisUnit, false, kind.suffix, LoggerKind::External);
        ok = PutText(folder, "CsvFile", kind.name, CsvText(sets, &time)) && ok;
    }
    // The export runs before ok is tested, so this file is written even if one from the loop
    // failed.
    return PutText(folder, "CsvFile", "no_time.csv", CsvText(sets, nullptr)) && ok;
}

} // namespace

int main(int argc, char** argv) {
    // Exactly one argument is accepted. Wrong usage exits with 2, a failed seed with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    bool ok = PutProjects(folder);
    ok = PutCsvFiles(folder) && ok;
    ok = PutLinkStreams(folder) && ok;

    CArchiveWriter settings;
    CAppSettings("/nonexistent/QuarlintSettings").SerializeSettings(settings);
    ok = Put(folder, "SettingsFile", "defaults", settings) && ok;

    CArchiveWriter calibration;
    CSensorCalibrationFile("/nonexistent/QuarlintCalib").Serialize(calibration);
    ok = Put(folder, "CalibrationFile", "defaults", calibration) && ok;

    CArchiveWriter sensors;
    CSensorsDefinitionFile definitions("/nonexistent/Defined Sensors.ds");
    // Has to come before Serialize, so that the seed contains the default user sensors.
    definitions.SetDefaultUserSensors();
    definitions.Serialize(sensors);
    ok = Put(folder, "UserSensorsFile", "defaults", sensors) && ok;

    if (!ok) {
        std::fprintf(stderr, "could not write every seed into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
