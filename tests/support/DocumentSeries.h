#pragma once

#include "data/SavedGraph.h"
#include "document/QuarlintDoc.h"

#include <memory>
#include <string>
#include <utility>

// A folder in the document's root, as a run start makes one.
inline CDataSet* AddRunFolder(CQuarlintDoc& doc, const std::string& name, std::int16_t kind = kKindRunFolder) {
    std::unique_ptr<CDataSet> folder = doc.CreateFolder(name);
    folder->m_nodeKind = kind;
    CDataSet* made = folder.get();
    doc.m_pDataRoot->AddChild(std::move(folder));
    return made;
}

// A logged data series in unit V, made by the document's factory, with empty arrays; its rate
// code is written into the folder too.
inline CDataSeries* AddLoggedSeries(CQuarlintDoc& doc, CDataSet* folder, const std::string& name,
                                    std::int16_t sensor = 255, std::int16_t rateCode = 0) {
    DataSeriesParams params;
    params.folder = folder;
    params.x = MakeFloatArray();
    params.y = MakeFloatArray();
    params.name = name;
    params.unit = "V";
    params.sensorNumber = sensor;
    params.rateCode = rateCode;
    params.nodeKind = kKindLoggedSeries;
    return doc.CreateDataSet(std::move(params), 0);
}

// A saved graph in the "Graphs" folder that shows the series.
inline CSavedGraph* AddSavedGraphOf(CQuarlintDoc& doc, CDataSet* series, const std::string& name = "Graph 1") {
    auto graph = std::make_unique<CSavedGraph>();
    graph->m_name = name;
    graph->m_plotLines[0].m_pDataSet = series;
    graph->m_plotCount = 1;
    CSavedGraph* made = graph.get();
    doc.AddSavedGraph(std::move(graph));
    return made;
}
