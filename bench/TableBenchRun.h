/*
 * Builds the recording in memory and the host through which a table reaches it. BenchRun fills a
 * folder with the series and points the host at it; a benchmark then constructs its table on that
 * host and calls ShowIn before asking for rows. AppendToFirst lengthens the run, and the table
 * follows at its next UpdateRowCount.
 */
#pragma once

#include "data/DataSeries.h"
#include "data/DataSetTracker.h"
#include "data/TableLayout.h"
#include "format/LoggerKind.h"
#include "format/SamplingRates.h"
#include "views/TableHost.h"
#include "views/TableViewBase.h"

#include <memory>
#include <string>
#include <vector>

// The run the table benchmarks scroll through: 8 series of 1,000,000 samples each at 100 samples
// per second, the current run of a document that has nothing else.

inline constexpr std::int32_t kBenchSamples = 1000000;
inline constexpr int kBenchSeries = 8;
inline constexpr int kScreenRows = 30;

class BenchTableHost final : public ITableHost {
public:
    BenchTableHost() { layout.WatchDeletions(*tracker); }
    [[nodiscard]] CDataSet* GetCurrentRun() const override { return run; }
    [[nodiscard]] CTableLayout& GetTableLayout() override { return layout; }
    [[nodiscard]] std::int16_t GetDataRateCode() const override { return 7; }
    [[nodiscard]] std::uint8_t GetLastRunKind() const override { return 1; }
    [[nodiscard]] RateDescriptor GetRunRate(const CDataSet& set) const override {
        return GetRateDescriptor(set.m_rateCode, set.m_inputCount, LoggerKind::External);
    }
    [[nodiscard]] const CDataSet* GetManualXTarget() const override { return nullptr; }
    [[nodiscard]] CGraphViewBase* GetGraphView() const override { return nullptr; }
    void SetDataChanged() override {}
    [[nodiscard]] CDataSetTracker& GetDataSetTracker() override { return *tracker; }

    // Declared before layout, so it is destroyed after the layout that watches it.
    std::shared_ptr<CDataSetTracker> tracker = CDataSetTracker::Create();
    CTableLayout layout;
    // Not owned, and null until BenchRun's constructor sets it.
    CDataSet* run = nullptr;
};

struct BenchRun {
    BenchRun() {
        folder.m_name = "Exp. 1";
        // The same code as the host's GetDataRateCode; GetRunRate reads it and the input count
        // from here.
        folder.m_rateCode = 7;
        folder.m_inputCount = kBenchSeries;
        host.run = &folder;
        for (int s = 0; s < kBenchSeries; ++s) {
            auto made = std::make_unique<CDataSeries>();
            made->m_name = "Input " + std::to_string(s + 1);
            made->m_unit = "V";
            auto x = MakeFloatArray();
            auto y = MakeFloatArray();
            x->reserve(kBenchSamples);
            y->reserve(kBenchSamples);
            for (std::int32_t i = 0; i < kBenchSamples; ++i) {
                x->push_back(static_cast<float>(i));
                // Repeatable values from -50 to just under 87, shifted per series: i = 2, s = 1
                // gives 175 * 0.0137 - 50, about -47.6.
                y->push_back(static_cast<float>((i * 37 + s * 101) % 10000) * 0.0137f - 50.0f);
            }
            made->SetArrays(std::move(x), std::move(y));
            // The raw pointer is taken before the move hands ownership to the folder.
            series.push_back(made.get());
            folder.AddChild(std::move(made));
        }
    }
    // Every series a column of the table, the rows grown to the samples.
    void ShowIn(CTableViewBase& table) {
        table.ResetTable();
        // 0.01 s is the sample interval at 100 samples per second.
        host.layout.SetIntervalFormat(0.01);
        for (CDataSeries* s : series) {
            table.AddColumn(s, -1);
        }
        table.UpdateRowCount();
    }
    // The next samples of the first input, as a run appends them.
    void AppendToFirst(int count) {
        CDataSeries* first = series.front();
        for (int i = 0; i < count; ++i) {
            // X continues the sample index, so the first point added gets 1000000. The count is
            // read again for each point, and the other series keep their length.
            first->AppendPoint(static_cast<float>(first->GetYCount()), 1.0f);
        }
    }

    // Declared first so that it outlives the folder and its series. It points at this object's own
    // folder, so a BenchRun must stay where it was built.
    BenchTableHost host;
    CDataSet folder;
    std::vector<CDataSeries*> series;
};

// The first grid row of the screen at position 0 (top), 1 (middle) or 2 (end).
[[nodiscard]] inline std::int32_t FirstScreenRow(std::int64_t where) {
    switch (where) {
    case 0:
        return 1;
    case 1:
        return kBenchSamples / 2;
    default:
        // Rows count from 1, so the last full screen is 999971 to 1000000.
        return kBenchSamples - kScreenRows + 1;
    }
}

[[nodiscard]] inline const char* PositionName(std::int64_t where) {
    return where == 0 ? "top" : where == 1 ? "middle" : "end";
}
