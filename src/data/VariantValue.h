#pragma once

#include <cstdint>
#include <variant>

// The value of an archived variant, as a saved plot line keeps it. The alternatives are the variant
// types the project file knows; TypeCode gives the number that the file stores before the value.
struct VariantBool {
    std::int16_t value = 0; // 0 false, -1 true
    bool operator==(const VariantBool&) const = default;
};

using VariantValue =
    std::variant<std::monostate, std::int16_t, std::int32_t, float, double, VariantBool, std::uint8_t>;

// 0 empty, 2 16-bit integer, 3 32-bit integer, 4 float, 5 double, 11 boolean, 17 byte.
[[nodiscard]] constexpr std::uint16_t VariantTypeCode(const VariantValue& value) {
    constexpr std::uint16_t kCodes[] = {0, 2, 3, 4, 5, 11, 17};
    return kCodes[value.index()];
}
