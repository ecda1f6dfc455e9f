#pragma once

#include <optional>
#include <string>
#include <vector>

// What the experiment chooser and the averaging dialog offer, without widgets.

// The most experiments the chooser lists; a count outside 0 to this closes it as cancelled.
inline constexpr int kMaxListedExperiments = 99;
// The logger's averaging levels.
inline constexpr int kMaxAveragingLevel = 15;

// The chooser's entries "1" to "N" for the logger's experiment count N, or std::nullopt when the
// count is outside 0 to 99 (nothing sensible to list). Entry i stands for experiment i + 1.
[[nodiscard]] std::optional<std::vector<std::string>> ExperimentChoices(int count);
// The averaging level shown for the logger's byte: 0 to 15.
[[nodiscard]] int AveragingLevelOf(int level);
