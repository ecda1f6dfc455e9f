#pragma once

// The values the two voltage sensors' formulas give for a raw 12-bit reading, worked out from their
// coefficients (zero count, span, divisor, decimal), as the tests expect recorded and live values.

// Sensor 2 (0 - 5 V): zero 0, span 83, divisor 68, decimal 100.
[[nodiscard]] inline double Volts0To5(int raw) {
    const double p = raw * 83.0;
    return (p < 65536.0 ? p / 68.0 : raw / 68.0 * 83.0) / 1000.0;
}

// Sensor 1 (±25 V) on an input whose zero count is 2048: span 98, divisor 80, decimal 10.
[[nodiscard]] inline double VoltsPlusMinus25(int raw) {
    const double d = raw - 2048.0;
    const double p = d * 98.0;
    return (p < 65536.0 ? p / 80.0 : d / 80.0 * 98.0) / 100.0;
}
