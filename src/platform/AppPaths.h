#pragma once

#include <string>

// The folder that holds the settings, calibration and user-defined-sensor files:
// QUARLINT_HOME when set, else $XDG_DATA_HOME/Quarlint, else ~/.local/share/Quarlint.
// The folder is created when missing. The result has no trailing separator.
[[nodiscard]] std::string AppFolderPath();

// The folder of the project and CSV files, "Quarlint Data": under QUARLINT_HOME when set, else under
// the user's Documents folder (~/Documents). Not created here; its users create it when they write.
// The result has no trailing separator.
[[nodiscard]] std::string DataFolderPath();
