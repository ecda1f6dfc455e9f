#pragma once

#include "sensors/SetupHost.h"

class CQuarlintDoc;

// The document and its logger link as the Setup sheet and the trigger dialog see them. Holds the
// document by reference; UI thread only.
class CDocumentSetupHost final : public ISetupHost {
public:
    explicit CDocumentSetupHost(CQuarlintDoc& doc) : m_doc(doc) {}

    [[nodiscard]] HandheldModelFlags GetModelFlags() const override;
    [[nodiscard]] SetupLoggerState GetLoggerState() const override;
    [[nodiscard]] const CSensorTypeTable& GetSensorTypes() const override;
    // The built-in types and the user-defined sensors that exist: their slots start at 37 on a
    // logger of model 6, else at 51.
    [[nodiscard]] int GetSensorTypeCount() const override;
    [[nodiscard]] double ConvertSensorValue(std::int16_t sensor, double raw) override;
    [[nodiscard]] const CAppSettings& GetSettings() const override;
    [[nodiscard]] const CPlotLineInfo& GetChannelLine(int input) const override;
    [[nodiscard]] const CPlotLineInfo& GetXAxisLine() const override;
    [[nodiscard]] std::array<std::int32_t, 4>& ControlLevels() override;
    void SetLoggerAutoDetect(int flag) override;
    bool ApplySetup(SetupDialogBase& sheet) override;
    void OnSetupSheetClosed() override;

private:
    CQuarlintDoc& m_doc;
};
