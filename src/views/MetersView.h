#pragma once

#include <cstdint>

// What the document and the main view need of the meters pane. UI thread only.
class IMetersView {
public:
    virtual ~IMetersView() = default;

    // Repaints the meters when they are visible.
    virtual void Refresh() = 0;
    // The four quadrants show input 0 again.
    virtual void ClearDataSets() = 0;
    // 1 to 4: the style of the selected quadrant in four-meter mode, else of the single meter
    // (leaving four-meter mode); 5 switches four-meter mode on or off. The meters are redrawn.
    virtual void SetMeterType(std::int32_t type) = 0;
    // In four-meter mode with a selected quadrant, that quadrant shows the plot-list entry; else all
    // four do. The meters are refreshed.
    virtual void SetMeterDataSet(std::int32_t index) = 0;
    [[nodiscard]] virtual bool IsFourMeterMode() const = 0;
};
