#pragma once

// The two kinds of data logger the program serves. They differ in dialect, baud rate, highest
// sample rates and the samples value that means continuous recording.
enum class LoggerKind {
    External, // an external logger on a serial port
    BuiltIn,  // the logger built into the handheld
};

// The kind that the handheld model flags give (IsOnHandheld): BuiltIn on the handheld, External
// otherwise. Reads the flags at every call, so it follows DetectHandheldModel.
[[nodiscard]] LoggerKind CurrentLoggerKind();
