#pragma once

#include "archive/ArchiveVersion.h"
#include "data/DataSeries.h"
#include "data/DataSet.h"
#include "data/SavedGraph.h"
#include "format/TimeUnits.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The four view words that the settings keep and a project file carries, in the file's order.
struct ProjectViewWords {
    std::int32_t firstViewWord = 2;  // the settings' m_firstViewWord; always written as 2
    std::int32_t graphPaneState = 3; // m_graphPaneState: nonzero opens the project in graph mode
    std::int32_t tablePaneState = 1; // m_tablePaneState
    std::int32_t splitWord = 1;      // m_bVideoPane: nonzero splits the left column with the video

    friend bool operator==(const ProjectViewWords&, const ProjectViewWords&) = default;
};

// Everything one project file held, read into new nodes that belong to no document yet. A read
// either gives the whole of it or fails, so the caller's data is never half replaced: the caller
// clears its data and takes this over in one step.
//
// Taking it over (the document's part):
// - each folder becomes a child of the root, in order; the computed series become children of the
//   computed-data folder; the saved graphs go to the "Graphs" folder (AddSavedGraph);
// - every folder and data series is registered as if its maker had made it (the registry's list, its
//   tracker, the data map);
// - the optional state below replaces the document's and the settings' when it is present.
//
// The nodes link to each other only (sources, dependents, smoothing sources, the saved graphs' plot
// lines); none of them points into a document. Members are declared so that the saved graphs, which
// point at series, go first when an unused content is destroyed.
struct ProjectContent {
    // The run and named folders, each with its data series as children, in file order.
    std::vector<std::unique_ptr<CDataSet>> folders;
    // The computed data series, in file order; their parent is set when they are added.
    std::vector<std::unique_ptr<CDataSeries>> computed;
    std::vector<std::unique_ptr<CSavedGraph>> graphs;

    // Among the folders: the last one read (the document's current run), and the named folders that
    // the document keeps pointers to. These two are protected again, as when they were made.
    CDataSet* currentRun = nullptr;
    CDataSet* editedFolder = nullptr;    // "Edited data"
    CDataSet* manualFitFolder = nullptr; // "Manual curve fit"

    // Present when the file's version carries them (the view words above 0, the document's
    // m_projectWord from 1.11 on).
    std::optional<ProjectViewWords> viewWords;
    std::optional<std::uint32_t> projectWord;
    // The rate code of the last run series read, cut to 8 bits: the rate code of the link's stored
    // data and of the table layout. Absent when no run series was read.
    std::optional<std::int16_t> storedRateCode;
    // The document's X-axis time unit, from the rate of the last data series read.
    std::optional<AxisTimeUnit> xTimeUnit;
    // The document's video file: the project's folder and the last video name that names a file
    // there; empty when none does.
    std::string videoFile;
    bool annotationsExist = false; // a data series carries annotations

    CArchiveVersion version; // the version of the magic; 0 without one
    bool olderMagic = false; // the magic began with "KTPRJFile"
};
