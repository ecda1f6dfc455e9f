#pragma once

#include "data/DataNode.h"
#include "data/DataSeries.h"
#include "support/FakeTableHost.h"
#include "support/MakeSeries.h"
#include "support/TestTableView.h"

#include <memory>
#include <string>
#include <vector>

// A table on a fake document with one run folder, "Exp. 1", recorded every second from
// 2024-03-05 12:00:00, which is the current run. Series added to it are shown in no column until
// the test adds them. Everything reports its destruction to the host's tracker.
struct TableRig {
    TableRig() {
        host.layout.m_rateCode = 4;
        host.layout.Reset();
        run = std::make_unique<CDataSet>();
        run->m_name = "Exp. 1";
        run->m_rateCode = 4;
        run->m_inputCount = 1;
        (void)DateTimeSet(run->m_startTime, 2024, 3, 5, 12, 0, 0);
        run->AttachTracker(host.tracker);
        host.currentRun = run.get();
    }

    // A series of the run with values at X = 0, 1, 2 ...
    CDataSeries* AddSeries(const std::string& name, const std::string& unit, std::vector<float> values,
                           std::int16_t kind = kKindLoggedSeries) {
        std::unique_ptr<CDataSeries> series = MakeTimeSeries(std::move(values));
        series->m_name = name;
        series->m_unit = unit;
        series->m_nodeKind = kind;
        series->AttachTracker(host.tracker);
        CDataSeries* made = series.get();
        run->AddChild(std::move(series));
        return made;
    }
    // The same, shown in a new last column.
    CDataSeries* AddColumn(const std::string& name, const std::string& unit, std::vector<float> values,
                           std::int16_t kind = kKindLoggedSeries) {
        CDataSeries* series = AddSeries(name, unit, std::move(values), kind);
        table.AddColumn(series, -1);
        return series;
    }

    FakeTableHost host;
    TestTableView table{host};
    std::unique_ptr<CDataSet> run; // goes first, while the table still listens
};
