#pragma once

#include "platform/PromptHandler.h"

#include <cstdint>
#include <optional>
#include <string>

// Message boxes. They forward to the installed prompt handler (see platform/PromptHandler.h) and
// must be called on the UI thread. Without a handler a warning goes to the debug output, a Yes/No
// question answers No and a Yes/No/Cancel question answers Cancel.
int ShowWarning(std::string text, std::string caption); // always 0
int AskYesNo(std::string text);                         // kAnswerYes (6) or kAnswerNo (7)
// The same with the default button of the given answer (see DefaultAnswer); Escape answers No.
int AskYesNo(std::string text, DefaultAnswer defaultAnswer);
int AskYesNoCancel(std::string text);                   // 6, 7 or kAnswerCancel (2)

// The folder of the settings, calibration and user-defined-sensor files, with a trailing '/'.
[[nodiscard]] std::string GetAppFolder();
// The folder "Quarlint Data" of the project and CSV files (DataFolderPath), with a trailing '/';
// created when missing.
[[nodiscard]] std::string GetDataFolder();

// Available physical memory in bytes.
[[nodiscard]] std::uint64_t GetFreeMemory();

// Hands memory freed by large deletions back to the system.
void CompactHeap();

// A colour value with red in bits 16-23, green in 8-15 and blue in 0-7, as the gradient meter's
// lightness changes use it. Channels are doubles from 0 to 1.
struct HlsColour {
    double hue = 0.0;
    double lightness = 0.0;
    double saturation = 0.0;
};
[[nodiscard]] HlsColour RgbToHls(std::uint32_t colour);
[[nodiscard]] std::uint32_t HlsToRgb(double hue, double lightness, double saturation);
