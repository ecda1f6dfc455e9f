#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// The parts one after the other, for expected byte strings built piece by piece.
inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}
