#pragma once

#include <cstdint>
#include <variant>

// The value of an archived variant, as a saved plot line keeps it. The alternatives are the variant
// types the project file knows; VariantTypeCode gives the number that the file stores before the
// value.
struct VariantBool {
    std::int16_t value = 0; // 0 false, -1 true
    bool operator==(const VariantBool&) const = default;
};

using VariantValue =
    std::variant<std::monostate, std::int16_t, std::int32_t, float, double, VariantBool, std::uint8_t>;

// The type codes that an archived variant stores before its value.
enum VariantType : std::uint16_t {
    kVariantEmpty = 0,
    kVariantI16 = 2,
    kVariantI32 = 3,
    kVariantFloat = 4,
    kVariantDouble = 5,
    kVariantBool = 11,
    kVariantByte = 17,
};

// The type code of a value, in the order of VariantValue's alternatives.
[[nodiscard]] constexpr std::uint16_t VariantTypeCode(const VariantValue& value) {
    constexpr std::uint16_t kCodes[] = {kVariantEmpty,  kVariantI16,  kVariantI32, kVariantFloat,
                                        kVariantDouble, kVariantBool, kVariantByte};
    return kCodes[value.index()];
}
