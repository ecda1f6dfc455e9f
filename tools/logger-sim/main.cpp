// quarlint-logger-sim: serves a simulated data logger on a pseudo-terminal until stopped.
//
//   quarlint-logger-sim [--silent | --noise] [--noise-before N]
//
// Prints the device path on the first line of standard output, then answers the program's commands
// in either dialect and writes what it receives and sends to standard error. Start Quarlint
// with QUARLINT_PORT set to the printed path.
#include "SimulatedLogger.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

int Usage() {
    std::fprintf(stderr, "usage: quarlint-logger-sim [--silent | --noise] [--noise-before N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    CSimulatedLogger::Behaviour behaviour = CSimulatedLogger::Behaviour::Answer;
    std::size_t noiseBefore = 0;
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
        } else {
            return Usage();
        }
    }
    try {
        CSimulatedLogger logger;
        logger.SetBehaviour(behaviour);
        logger.SetNoiseBeforeReplies(noiseBefore);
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
