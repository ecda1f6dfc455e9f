/*
 * Lists experiment numbers and bounds the averaging level, with no state kept.
 */
#include "sensors/TransferChoices.h"

#include <algorithm>

std::optional<std::vector<std::string>> ExperimentChoices(int count) {
    // Zero passes this test and gives an empty list, not std::nullopt.
    if (count < 0 || count > kMaxListedExperiments) {
        return std::nullopt;
    }
    std::vector<std::string> entries;
    for (int i = 1; i <= count; ++i) {
        entries.push_back(std::to_string(i));
    }
    return entries;
}

int AveragingLevelOf(int level) {
    return std::clamp(level, 0, kMaxAveragingLevel);
}
