#pragma once

#include <string>

// Number texts for tables, axis labels, read-outs, fitted formulas and exported files. The texts
// never depend on the C library's locale: the decimal point is always '.', an exponent is written
// "E" followed by its sign and at least two digits ("5.00E-04"). A negative count of decimals
// counts as 0. Safe to call from any thread.

// The general number text: value with at most `decimals` decimals, trailing zeros dropped
// (20.0 with 2 decimals gives "20", 2.5 with 3 gives "2.5"). MissingValue gives "N/A". withSign puts
// a '+' before a value that is not negative. The exponent form ("%.<decimals>E") is used when asked
// for, or when a non-zero value is too small for its decimals (magnitude below 10^-(max(decimals,
// 2) + 1) with at most 6 decimals). When the value times 10^decimals lies outside the signed 32-bit
// range no decimal is dropped (123456.0 with 5 decimals gives "123456.00000").
[[nodiscard]] std::string FormatNumber(float value, int decimals, bool withSign = false,
                                       bool exponentForm = false);

// The value with exactly `decimals` decimals ("%.<decimals>f").
[[nodiscard]] std::string FormatFixed(double value, int decimals);

// The coefficient text of a fitted formula. A whole value is written as an integer ("2"); otherwise
// with one decimal per zero right after the point (at most 5) plus extraDecimals (0.0123 with 2 extra
// gives "0.012"). When that asks for more than 4 decimals and the magnitude is below 0.001, the
// exponent form with two decimals is used ("1.23E-05"). withSign puts a '+' before a value that is
// not negative, in every form, so that terms join into one formula.
[[nodiscard]] std::string FormatValue(double value, bool withSign, int extraDecimals);
