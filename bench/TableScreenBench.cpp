#include "TableBenchRun.h"

#include "format/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

// The texts of one screen of the table (30 rows of the row number, the time and 8 data columns)
// over a run of 8 series of 1,000,000 samples, at the top, in the middle and at the end. The table
// makes each text from the series when it is asked for, so a screen should cost the same anywhere.
// The baseline formats the same values straight from the arrays with FormatNumber.

namespace {

class BenchTable final : public CTableViewBase {
public:
    using CTableViewBase::CTableViewBase;

protected:
    [[nodiscard]] bool IsGridVisible() const override { return true; }
    void InvalidateGrid() override {}
};

struct TableRun {
    BenchRun run;
    BenchTable table{run.host};
    TableRun() { run.ShowIn(table); }
};

TableRun& Shared() {
    static TableRun shared;
    return shared;
}

void BM_TableScreenTexts(benchmark::State& state) {
    TableRun& shared = Shared();
    const std::int32_t first = FirstScreenRow(state.range(0));
    for (auto _ : state) {
        for (std::int32_t row = first; row < first + kScreenRows; ++row) {
            for (std::int32_t column = 0; column < kBenchSeries + 2; ++column) {
                benchmark::DoNotOptimize(shared.table.GetCellText(row, column));
            }
        }
    }
    state.SetLabel(PositionName(state.range(0)));
}
BENCHMARK(BM_TableScreenTexts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same values and row numbers formatted straight from the arrays, without the table.
void BM_ScreenTextsFromTheArrays(benchmark::State& state) {
    TableRun& shared = Shared();
    const std::int32_t first = FirstScreenRow(state.range(0));
    for (auto _ : state) {
        for (std::int32_t row = first; row < first + kScreenRows; ++row) {
            benchmark::DoNotOptimize(std::to_string(row));
            benchmark::DoNotOptimize(FormatNumber(static_cast<float>((row - 1) * 0.01), 2));
            for (const CDataSeries* s : shared.run.series) {
                benchmark::DoNotOptimize(FormatNumber(s->YValues()[static_cast<std::size_t>(row - 1)], 2));
            }
        }
    }
    state.SetLabel(PositionName(state.range(0)));
}
BENCHMARK(BM_ScreenTextsFromTheArrays)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One refresh of a run at a million samples: the samples of 100 ms at 100 per second come in, and
// the table follows them. It must not cost more as the run gets longer.
void BM_RowsFollowARunAtAMillionSamples(benchmark::State& state) {
    TableRun& shared = Shared();
    for (auto _ : state) {
        shared.run.AppendToFirst(10);
        shared.table.UpdateRowCount();
    }
    state.counters["rows"] = static_cast<double>(shared.table.GetRowCount());
}
BENCHMARK(BM_RowsFollowARunAtAMillionSamples)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
