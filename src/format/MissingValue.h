#pragma once

// The sample value that stands for "no value": data series store it, every reader skips it, and
// number texts show it as "N/A". Compared as the float widened to double.
inline constexpr float MissingValue = -9999999.0f;
