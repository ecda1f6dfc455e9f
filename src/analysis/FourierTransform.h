#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CDataSet;
class CDataSeries;
class IAnalysisHost;

// The magnitude spectrum of a data series, computed with a fast transform (FFTW) in double
// precision for any number of samples, prime numbers included. UI thread only: FFTW's planner keeps
// global state, and the plan of the last length transformed is kept for the next transform.

// |F_k| / N for k = 0 .. (N - 1) / 2, where F is the discrete Fourier transform of the N samples:
// F_k = Σ_j signal[j] e^(-2πi jk / N). Empty for no samples.
[[nodiscard]] std::vector<double> DftMagnitudes(std::span<const float> signal);

// The spectrum of the source's Y values over the inclusive index range (normalised by
// ClampIndexRange). Makes two derived series, first the frequency series and then the spectrum:
// - frequency: N points, point i at the source's X[i] with Y = i df, df = 1 / (N dt); named
//   "Frequency(0 - <fmax>Hz) for <name>" with fmax = 1 / (2 dt) to at most 3 decimals, unit "Hz",
//   no unit prefix; frequencyOut receives it;
// - spectrum (returned): point k = 0 .. (N - 1) / 2 at the source's X[k] with Y = |F_k| / N; the
//   given name and unit, the source's unit prefix.
// Both take the source's recording fields. Makes neither, and returns null with frequencyOut null,
// when the host has no computed-data folder, the range holds fewer than 3 samples or a sample
// without a value, the X array is shorter than the range, or the source's sample interval is not a
// positive number.
CDataSeries* CalcFnDft(IAnalysisHost& host, const CDataSet* source, std::int32_t from, std::int32_t to,
                       const std::string& name, const std::string& unit, CDataSeries*& frequencyOut);
