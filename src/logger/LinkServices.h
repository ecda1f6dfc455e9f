#pragma once

#include "logger/RunRecorder.h"
#include "logger/SerialPort.h"
#include "platform/Clock.h"
#include "platform/GpoDriver.h"
#include "platform/HandheldModelQuery.h"
#include "platform/UsbBridgeService.h"
#include "platform/WallClock.h"

#include <memory>
#include <string>

class CAppSettings;

// Everything the logger link is built with. The services are the caller's and must outlive the
// link; the port becomes the link's.
struct LinkServices {
    const IClock& clock; // the pauses, the power cycle, the parser's pause after a run
    IGpoDriver& gpo;     // the logger's power and output lines
    std::unique_ptr<CSerialPort> port;
    CAppSettings& settings;      // the preferences, the port name and the logger-found mark
    HandheldModelFlags model;    // which logger the link serves (QueryHandheldModelFlags gives them)
    const IWallClock& wallClock; // the local time that the set-up frame and a run's start carry
    IUsbBridgeService& bridge;   // given the line back at the end when it held it at the start
    std::string appFolder;       // the folder of the calibration and user-sensor files, with '/'
    // The moving average that smooths the readings of sensor types with a smoothing half-width (the
    // analyses' MovingAverageAt); none records them unsmoothed.
    MovingAverageFunction movingAverage = nullptr;
};
