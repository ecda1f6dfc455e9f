#pragma once

#include "platform/HandheldModelQuery.h"

#include <array>
#include <cstdint>

class CAppSettings;
class CPlotLineInfo;
class CSensorTypeTable;
class SetupDialogBase;

// What the logger last reported, as far as the Setup sheet and the trigger dialog start from it.
struct SetupLoggerState {
    std::array<std::uint8_t, 8> inputSensors{}; // per input, 0 none
    std::int16_t rateCode = 0;
    std::uint8_t builtInRateByte = 0; // the built-in logger's own rate entry
    std::int32_t samples = 0;
    std::int32_t triggerType = 0;
    std::int32_t triggerLevel = 0;
    std::int32_t triggerSource = 0; // input index
    std::uint8_t loggerModel = 9;
    std::int16_t inputCount = 0; // the inputs the logger reports in use
    std::int32_t autoDetect = 0; // the logger detects its sensors
    std::int32_t powerSaving = 0;
    std::int32_t twelveBit = 0; // readings are 12-bit
    bool builtInDialect = false;
};

// What the Setup sheet and its trigger dialog need of the document and the logger link: the
// machine, the logger's state, the sensor types, the display defaults, the control levels, the
// auto-detect request, and the hand-over of the set-up. The document implements it; logic tests use
// a fake. UI thread only; every reference stays valid while the host lives.
class ISetupHost {
public:
    virtual ~ISetupHost() = default;

    [[nodiscard]] virtual HandheldModelFlags GetModelFlags() const = 0;
    [[nodiscard]] virtual SetupLoggerState GetLoggerState() const = 0;
    // The sensor types and how many of them are in use (the built-in ones and the user-defined ones
    // that exist), which the lists offer.
    [[nodiscard]] virtual const CSensorTypeTable& GetSensorTypes() const = 0;
    [[nodiscard]] virtual int GetSensorTypeCount() const = 0;
    // A raw reading of a sensor as the logger link converts it; sensor numbers above 60 give 0.
    [[nodiscard]] virtual double ConvertSensorValue(std::int16_t sensor, double raw) = 0;
    // The settings' input display records and preferences.
    [[nodiscard]] virtual const CAppSettings& GetSettings() const = 0;
    // The document's display settings of input 0 to 7, and of the X axis.
    [[nodiscard]] virtual const CPlotLineInfo& GetChannelLine(int input) const = 0;
    [[nodiscard]] virtual const CPlotLineInfo& GetXAxisLine() const = 0;
    // The document's control level of inputs 0 to 3 for the trigger type "Control level", each a
    // level step 0 to 63 or -1 for none. The trigger dialog writes them as soon as they are chosen.
    [[nodiscard]] virtual std::array<std::int32_t, 4>& ControlLevels() = 0;

    // The user switched the logger's auto-detection: the link keeps the flag, the request for the
    // logger's dialect is queued and the queue started.
    virtual void SetLoggerAutoDetect(int flag) = 0;
    // The sheet's OK: the document takes the set-up and sends it. False when the set-up was refused
    // (the user has been told why); nothing was taken or sent then and the sheet stays open.
    virtual bool ApplySetup(SetupDialogBase& sheet) = 0;
    // The sheet was closed or cancelled: the commands come back.
    virtual void OnSetupSheetClosed() = 0;
};
