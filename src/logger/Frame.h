#pragma once

#include <cstdint>
#include <vector>

// One command frame as it goes to the port: written whole, in one write.
using Frame = std::vector<std::uint8_t>;
