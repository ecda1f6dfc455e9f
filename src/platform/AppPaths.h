#pragma once

#include <string>

// The folder that holds the settings, calibration and user-defined-sensor files:
// QUARLINT_HOME when set, else $XDG_DATA_HOME/Quarlint, else ~/.local/share/Quarlint.
// The folder is created when missing. The result has no trailing separator.
[[nodiscard]] std::string AppFolderPath();

// The folder of the project and CSV files, "Quarlint Data": under QUARLINT_HOME when that is set,
// else under the user's documents folder (XDG_DOCUMENTS_DIR of the user's user-dirs.dirs, else
// ~/Documents). The folder is created when missing. The result has no trailing separator.
[[nodiscard]] std::string DataFolderPath();
