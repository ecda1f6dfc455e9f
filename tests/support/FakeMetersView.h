/*
 * Counts refreshes and clears, and keeps meter types and data set indexes in two separate lists,
 * so the order between the two is not recorded. The four-meter answer comes from a field the test
 * sets.
 */
#pragma once

#include "views/MetersView.h"

#include <vector>

// A meters pane that records what it was asked to do.
class FakeMetersView final : public IMetersView {
public:
    void Refresh() override { ++refreshes; }
    void ClearDataSets() override { ++clears; }
    void SetMeterType(std::int32_t type) override { meterTypes.push_back(type); }
    void SetMeterDataSet(std::int32_t index) override { meterDataSets.push_back(index); }
    [[nodiscard]] bool IsFourMeterMode() const override { return fourMeterMode; }

    int refreshes = 0;
    int clears = 0;
    std::vector<std::int32_t> meterTypes;
    std::vector<std::int32_t> meterDataSets;
    bool fourMeterMode = false;
};
