/*
 * Answers a sheet's questions from public fields that a test may change at any moment, since each
 * getter reads its field when called. Traffic the other way is appended to lists or counted, so a
 * test can check both the order and the number of requests. HeadlessSheet ties a sheet to such a
 * host and must be opened explicitly, after the host's fields are set.
 */
#pragma once

#include "data/PlotLineInfo.h"
#include "sensors/SensorTypeTable.h"
#include "sensors/SetupDialogBase.h"
#include "sensors/SetupHost.h"
#include "settings/AppSettings.h"

#include <array>
#include <functional>
#include <vector>

// The Setup sheet's host for logic tests: the machine, the logger's state, the sensor types and the
// display defaults as the test sets them, a conversion the test chooses, and a record of the
// requests and hand-overs.
class FakeSetupHost final : public ISetupHost {
public:
    FakeSetupHost() : settings("unused-settings-file") {
        // Each input gets its own values, so a mixed-up index shows: input 3 has colour 0x103,
        // autoscale 1 and Y range -4..4, and its display default has colour 0x203 and line width
        // 4.
        for (int i = 0; i < 8; ++i) {
            channelLines[static_cast<std::size_t>(i)].m_colour = 0x100u + static_cast<std::uint32_t>(i);
            channelLines[static_cast<std::size_t>(i)].m_autoscale = i % 2;
            channelLines[static_cast<std::size_t>(i)].m_yMin = -1.0f - static_cast<float>(i);
            channelLines[static_cast<std::size_t>(i)].m_yMax = 1.0f + static_cast<float>(i);
            settings.m_inputDisplays[static_cast<std::size_t>(i)].colour = 0x200u + static_cast<std::uint32_t>(i);
            settings.m_inputDisplays[static_cast<std::size_t>(i)].lineWidth = static_cast<std::int16_t>(i + 1);
        }
    }

    [[nodiscard]] HandheldModelFlags GetModelFlags() const override { return model; }
    [[nodiscard]] SetupLoggerState GetLoggerState() const override { return state; }
    [[nodiscard]] const CSensorTypeTable& GetSensorTypes() const override { return types; }
    [[nodiscard]] int GetSensorTypeCount() const override { return typeCount; }
    [[nodiscard]] double ConvertSensorValue(std::int16_t sensor, double raw) override {
        return convert(sensor, raw);
    }
    [[nodiscard]] const CAppSettings& GetSettings() const override { return settings; }
    [[nodiscard]] const CPlotLineInfo& GetChannelLine(int input) const override {
        // The index is not checked; input must be 0..7.
        return channelLines[static_cast<std::size_t>(input)];
    }
    [[nodiscard]] const CPlotLineInfo& GetXAxisLine() const override { return xLine; }
    // Hands out the array itself, so the caller's changes show in controlLevels at once.
    [[nodiscard]] std::array<std::int32_t, 4>& ControlLevels() override { return controlLevels; }
    void SetLoggerAutoDetect(int flag) override { autoDetectRequests.push_back(flag); }
    bool ApplySetup(SetupDialogBase& sheet) override {
        // Recorded before the answer, so a refused sheet is listed too.
        applied.push_back(&sheet);
        return acceptSetup;
    }
    void OnSetupSheetClosed() override { ++closes; }

    HandheldModelFlags model = kDesktopModelFlags;
    SetupLoggerState state;
    CSensorTypeTable types;
    int typeCount = CSensorTypeTable::kFirstUserSlot;
    // Passes the raw value through unless replaced; an emptied function would throw when called.
    std::function<double(std::int16_t, double)> convert = [](std::int16_t, double raw) { return raw; };
    CAppSettings settings;
    std::array<CPlotLineInfo, 8> channelLines{};
    CPlotLineInfo xLine;
    std::array<std::int32_t, 4> controlLevels{-1, -1, -1, -1};
    std::vector<int> autoDetectRequests;
    // Addresses only: the sheets belong to the caller and may be gone when a test looks here.
    std::vector<SetupDialogBase*> applied;
    bool acceptSetup = true;
    int closes = 0;
};

// A headless sheet on a fake host, shown as the document shows it.
struct HeadlessSheet {
    // Keeps the host's address, so the host must outlive the sheet.
    explicit HeadlessSheet(FakeSetupHost& host) : sheet("Setup", 0) { sheet.m_pHost = &host; }
    void Open() { sheet.OpenFromLoggerState(); }
    SetupDialogBase sheet;
};
