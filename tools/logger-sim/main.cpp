// quarlint-logger-sim: serves a simulated data logger on a pseudo-terminal until stopped.
//
//   quarlint-logger-sim [--silent | --noise] [--noise-before N] [--probes CODE,...]
//                       [--references FULL,HALF]
//
// Prints the device path on the first line of standard output, then answers the program's commands
// in either dialect and writes what it receives and sends to standard error. Start Quarlint
// with QUARLINT_PORT set to the printed path.
//
// The built-in logger: --probes plugs sensors into inputs 1, 2, ... by the identification codes
// they present (0 to 4095, e.g. 175 for a voltage 0 - 5 V sensor, 4095 for none), which the logger
// reports while it detects sensors; --references sets the raw readings of its full-scale and
// half-scale references in the info block (nominal 4095 and 2047).
#include "SimulatedLogger.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

int Usage() {
    std::fprintf(stderr, "usage: quarlint-logger-sim [--silent | --noise] [--noise-before N] "
                         "[--probes CODE,...] [--references FULL,HALF]\n");
    return 2;
}

// A comma-separated list of at most `most` numbers from 0 to `highest`; false for anything else.
bool ParseNumbers(const char* text, std::size_t most, unsigned long highest, std::vector<unsigned long>& out) {
    out.clear();
    const char* at = text;
    for (;;) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(at, &end, 10);
        if (end == at || value > highest || out.size() == most) {
            return false;
        }
        out.push_back(value);
        if (*end == '\0') {
            return true;
        }
        if (*end != ',') {
            return false;
        }
        at = end + 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    CSimulatedLogger::Behaviour behaviour = CSimulatedLogger::Behaviour::Answer;
    std::size_t noiseBefore = 0;
    std::optional<std::array<std::uint16_t, 8>> probes;
    std::optional<std::array<std::int16_t, 2>> references;
    std::vector<unsigned long> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--silent") == 0) {
            behaviour = CSimulatedLogger::Behaviour::Silent;
        } else if (std::strcmp(argv[i], "--noise") == 0) {
            behaviour = CSimulatedLogger::Behaviour::Noise;
        } else if (std::strcmp(argv[i], "--noise-before") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long count = std::strtoul(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || count > 4096) {
                return Usage();
            }
            noiseBefore = count;
        } else if (std::strcmp(argv[i], "--probes") == 0 && i + 1 < argc) {
            if (!ParseNumbers(argv[++i], 8, 4095, numbers)) {
                return Usage();
            }
            probes.emplace();
            probes->fill(0x0FFF);
            std::copy(numbers.begin(), numbers.end(), probes->begin());
        } else if (std::strcmp(argv[i], "--references") == 0 && i + 1 < argc) {
            if (!ParseNumbers(argv[++i], 2, 32767, numbers) || numbers.size() != 2) {
                return Usage();
            }
            references = {static_cast<std::int16_t>(numbers[0]), static_cast<std::int16_t>(numbers[1])};
        } else {
            return Usage();
        }
    }
    try {
        CSimulatedLogger logger;
        logger.SetBehaviour(behaviour);
        logger.SetNoiseBeforeReplies(noiseBefore);
        logger.BuiltIn().probeCodes = probes;
        if (references) {
            logger.BuiltIn().fullScaleReading = (*references)[0];
            logger.BuiltIn().halfScaleReading = (*references)[1];
        }
        logger.SetAwaitDelivery(false);
        // Milliseconds since the start, so that a watching user sees the program's pace.
        const auto start = std::chrono::steady_clock::now();
        logger.SetLog([start](const std::string& line) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            std::fprintf(stderr, "logger-sim %7lld ms: %s\n", static_cast<long long>(ms.count()), line.c_str());
        });
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::printf("%s\n", logger.DevicePath().c_str());
        std::fflush(stdout);
        while (g_stop == 0) {
            logger.Pump(100);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarlint-logger-sim: %s\n", error.what());
        return 1;
    }
    return 0;
}
