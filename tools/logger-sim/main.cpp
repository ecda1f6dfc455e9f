// quarlint-logger-sim: serves a simulated data logger on a pseudo-terminal until stopped.
//
// Prints the device path on the first line of standard output, then answers the program's commands
// in either dialect and writes what it receives and sends to standard error. Start Quarlint
// with QUARLINT_PORT set to the printed path. `quarlint-logger-sim --help` lists the options.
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
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The type that a signal handler may portably write. Being volatile, it is read afresh each time
// the loop in main tests it.
volatile std::sig_atomic_t g_stop = 0;

// Does no more than set the flag, because printing or freeing memory is not allowed in a handler.
// The loop in main then ends normally and the logger is destroyed on the way out.
void OnSignal(int) {
    g_stop = 1;
}

// The ranges given here are repeated by hand in the checks in main, such as 0 to 4096 for
// --noise-before, so both have to change together.
constexpr const char* kHelp = R"(usage: quarlint-logger-sim [option...]

Serves a simulated data logger on a pseudo-terminal and prints its device path; start Quarlint with
QUARLINT_PORT set to that path. It answers either dialect: the external logger (19200 baud) and the
handheld's built-in logger (57600 baud), runs the experiments the program sets up (slow runs with a
status and a frame per sample, fast runs as a stream of frames, built-in runs of data frames that
stop at the sample count, manual samples), answers live values and timing runs, and logs every
command and reply with the time on standard error.

Behaviour:
  --silent                 reads every command and answers none
                           example: quarlint-logger-sim --silent
  --noise                  answers each identify frame with noise only
                           example: quarlint-logger-sim --noise
  --noise-before N         N noise bytes (0 to 4096) before every reply
                           example: quarlint-logger-sim --noise-before 16

What the logger reports:
  --sensors LIST           the sensor numbers of inputs 1 to 8 in the external logger's status
                           example: quarlint-logger-sim --sensors 2,0,1
  --zero-counts LIST       the zero counts of inputs 1 to 8 in that status
                           example: quarlint-logger-sim --sensors 2,0,1 --zero-counts 0,0,2048
  --readings START,STEP    the raw 12-bit reading of channel k at sample s: START + 400 k + STEP s
                           example: quarlint-logger-sim --readings 1000,5
  --live LIST              the live readings of channels 1 to 8 (external) or of every input
                           (built-in, the first value)
                           example: quarlint-logger-sim --live 2048,1000
  --stored COUNT,SAMPLES   COUNT experiments (1 to 9) of SAMPLES samples (1 to 50000) each in the
                           logger's memory, with the inputs of --sensors and the --readings
                           values, for the download and the selective download
                           example: quarlint-logger-sim --sensors 2,0,1 --stored 2,500
  --probes LIST            the built-in logger's inputs 1 to 8 by the identification codes their
                           sensors present (0 to 4095: 175 a voltage 0 - 5 V sensor, 1953 a
                           temperature sensor, 4095 none), reported while it detects sensors
                           example: quarlint-logger-sim --probes 175,1953
  --references FULL,HALF   the raw readings of the built-in logger's two reference levels in its
                           info block (nominal 4095 and 2047)
                           example: quarlint-logger-sim --references 4090,2050
  --passages LIST          the photogate passages of a timing run, t1/t2/t3 each in 0.1 ms
                           (built-in: counts of its 18.432 MHz clock from 0), separated by commas
                           example: quarlint-logger-sim --passages 500/5000/500,400/4000/450

Faults of a run, each at a sample counted from 0:
  --noise-in-run K         noise bytes ahead of sample K
                           example: quarlint-logger-sim --noise-in-run 3
  --cut-frame K            only the first half of sample K's frame goes out
                           example: quarlint-logger-sim --cut-frame 5
  --drop-sample K          sample K goes out not at all
                           example: quarlint-logger-sim --drop-sample 5
  --silent-from K          from sample K on nothing is sent or answered
                           example: quarlint-logger-sim --silent-from 5
  --hang-up-at K           the line hangs up at sample K
                           example: quarlint-logger-sim --hang-up-at 5

  --help                   this text
)";

// Returns the exit code, so that main can write return Usage(). Code 2 marks a bad command line,
// while 1 is kept for exceptions.
int Usage() {
    std::fprintf(stderr, "usage: quarlint-logger-sim [option...]; --help lists the options\n");
    return 2;
}

// Accepts a decimal number only when it fills the rest of the text, so an empty text and "12x"
// both fail. The text must not be null.
std::optional<long> Number(const char* text, long low, long high) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // A number too large for long comes back from strtol as the largest long, which the range test
    // turns away as long as high lies below it.
    if (end == text || *end != '\0' || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Numbers separated by `separator`, each within low..high; std::nullopt for anything else.
std::optional<std::vector<long>> Numbers(const std::string& text, char separator, long low, long high) {
    std::vector<long> values;
    std::size_t from = 0;
    // "2,0,1" gives three values. An empty item fails in Number, so "2,,1", "2," and an empty text
    // are refused, and a returned list has at least one value.
    for (;;) {
        const std::size_t to = text.find(separator, from);
        const std::string item = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
        const std::optional<long> value = Number(item.c_str(), low, high);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
        if (to == std::string::npos) {
            return values;
        }
        // After a trailing separator this equals the length of the text, where substr still gives
        // an empty string instead of throwing.
        from = to + 1;
    }
}

} // namespace

// Reads the options into the logger, fills its memory, installs the signal handlers and only then
// prints the path and serves. The try block encloses all of it, so an exception in any step ends
// with a message and exit code 1.
int main(int argc, char** argv) {
    try {
        CSimulatedLogger logger;
        // This default is used for stored experiments only. The logger receives a function of its
        // own just when --readings is given, and without one a run uses the formula in
        // CSimulatedLogger::Readings.
        std::function<std::uint16_t(int, int)> readings = [](int, int) { return std::uint16_t{2048}; };
        // Remembered here until all options are read. A count of 0 stores nothing.
        long storedCount = 0;
        long storedSamples = 0;
        for (int i = 1; i < argc; ++i) {
            const std::string option = argv[i];
            // Null when the option is the last argument. It is only a look ahead: an option
            // without a value leaves i alone, and the next argument is then read as an option.
            const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
            // Steps over the value by raising i, so it may be called only once for an option. A
            // missing value and one out of range look the same to the caller, which answers both
            // with the usage line.
            const auto takeNumber = [&](long low, long high) {
                const std::optional<long> n = value != nullptr ? Number(value, low, high) : std::nullopt;
                ++i;
                return n;
            };
            const auto takeList = [&](char separator, long low, long high) {
                std::optional<std::vector<long>> list =
                    value != nullptr ? Numbers(value, separator, low, high) : std::nullopt;
                ++i;
                return list;
            };
            // Ends at once, so options after it are not looked at, while a bad option before it
            // has already ended the program.
            if (option == "--help") {
                std::fputs(kHelp, stdout);
                return 0;
            }
            // Options apply in the order given, and for one setting the last wins: --silent
            // --noise leaves the logger with noise.
            if (option == "--silent") {
                logger.SetBehaviour(CSimulatedLogger::Behaviour::Silent);
            } else if (option == "--noise") {
                logger.SetBehaviour(CSimulatedLogger::Behaviour::Noise);
            } else if (option == "--noise-before") {
                const auto n = takeNumber(0, 4096);
                if (!n) {
                    return Usage();
                }
                logger.SetNoiseBeforeReplies(static_cast<std::size_t>(*n));
            } else if (option == "--sensors" || option == "--zero-counts" || option == "--live") {
                // The limit also makes the later narrowing exact: 60 fits in the byte of a sensor
                // number, and 4095 is the largest 12-bit value.
                const long high = option == "--sensors" ? 60 : 4095;
                const auto list = takeList(',', 0, high);
                // The size test keeps k below 8 in the loop. A shorter list is accepted and leaves
                // the remaining inputs as they were.
                if (!list || list->size() > 8) {
                    return Usage();
                }
                for (std::size_t k = 0; k < list->size(); ++k) {
                    const long v = (*list)[k];
                    if (option == "--sensors") {
                        logger.Status().sensors[k] = static_cast<std::uint8_t>(v);
                    } else if (option == "--zero-counts") {
                        logger.Status().inputWords[k] = static_cast<std::uint16_t>(v);
                    } else {
                        logger.Held().liveReadings[k] = static_cast<std::uint16_t>(v);
                        // The built-in logger has a single live reading for all its inputs, so it
                        // takes the first value and the rest go to the external logger alone.
                        if (k == 0) {
                            logger.BuiltIn().liveReading = static_cast<std::uint16_t>(v);
                        }
                    }
                }
                // Zeros in the list keep their place but are not counted, so 2,0,1 gives 2. The
                // stored experiments below use this count as their number of channels.
                if (option == "--sensors") {
                    // The status counts the inputs with a sensor, as after a set-up of them.
                    const auto& sensors = logger.Status().sensors;
                    logger.Status().inputsUsed = static_cast<std::uint8_t>(
                        std::count_if(sensors.begin(), sensors.end(), [](std::uint8_t n) { return n != 0; }));
                }
            } else if (option == "--probes") {
                const auto list = takeList(',', 0, 4095);
                if (!list || list->size() > 8) {
                    return Usage();
                }
                std::array<std::uint16_t, 8> codes;
                // Inputs beyond the end of the list must read as empty, so every place starts with
                // the code for no sensor: 175,1953 leaves inputs 3 to 8 at 4095.
                codes.fill(0x0FFF);
                std::copy(list->begin(), list->end(), codes.begin());
                logger.BuiltIn().probeCodes = codes;
            } else if (option == "--references") {
                // The upper limit is the largest value of the signed 16-bit fields. Both levels
                // are required, so one value alone is refused.
                const auto list = takeList(',', 0, 32767);
                if (!list || list->size() != 2) {
                    return Usage();
                }
                logger.BuiltIn().fullScaleReading = static_cast<std::int16_t>((*list)[0]);
                logger.BuiltIn().halfScaleReading = static_cast<std::int16_t>((*list)[1]);
            } else if (option == "--readings") {
                const auto list = takeList(',', -4095, 4095);
                if (!list || list->size() != 2) {
                    return Usage();
                }
                const long start = (*list)[0];
                const long step = (*list)[1];
                // Start and step are captured by value because the function is used after this
                // block has ended. With 1000,5, channel 1 at sample 10 reads 1000 + 400 + 50 =
                // 1450. The mask wraps sums outside 12 bits, so -1 becomes 4095.
                readings = [start, step](int channel, int sample) {
                    return static_cast<std::uint16_t>((start + 400L * channel + step * sample) & 0x0FFF);
                };
                logger.SetReadings(readings);
            } else if (option == "--stored") {
                const auto list = takeList(',', 1, 50000);
                // One range serves both values of the list, so the count needs its own limit of 9.
                // The 50000 samples still fit the 16-bit field they are stored in.
                if (!list || list->size() != 2 || (*list)[0] > 9) {
                    return Usage();
                }
                storedCount = (*list)[0];
                storedSamples = (*list)[1];
            } else if (option == "--passages") {
                std::vector<SimPassage> passages;
                // The list has two levels, commas between passages and slashes within one, so it
                // is split here instead of by takeList. A missing value becomes an empty text,
                // which fails in the first round.
                const std::string text = value != nullptr ? value : "";
                ++i;
                std::size_t from = 0;
                // The comparison includes the end of the text, so a trailing comma leads to one
                // more round with an empty passage, and that is refused.
                while (from <= text.size()) {
                    const std::size_t to = text.find(',', from);
                    const auto times =
                        Numbers(text.substr(from, to == std::string::npos ? std::string::npos : to - from),
                                '/', 0, 65535);
                    if (!times || times->size() != 3) {
                        return Usage();
                    }
                    // For 500/5000/500 the counts become 0, 921600, 9216000 and 10137600. The sum
                    // of t2 and t3 is formed as an int, so it does not wrap at 16 bits, and even
                    // the largest sum, 131070, gives about 241.6 million counts, which fits in 32
                    // bits.
                    SimPassage p;
                    p.t1 = static_cast<std::uint16_t>((*times)[0]);
                    p.t2 = static_cast<std::uint16_t>((*times)[1]);
                    p.t3 = static_cast<std::uint16_t>((*times)[2]);
                    // The built-in logger's counts: the first gate blocked from 0 to t1, the second from
                    // t2 to t2 + t3, at 1843.2 counts per 0.1 ms.
                    p.counts = {0, static_cast<std::uint32_t>(p.t1 * 1843.2),
                                static_cast<std::uint32_t>(p.t2 * 1843.2),
                                static_cast<std::uint32_t>((p.t2 + p.t3) * 1843.2)};
                    passages.push_back(p);
                    if (to == std::string::npos) {
                        break;
                    }
                    from = to + 1;
                }
                logger.SetPassages(std::move(passages));
            } else if (option == "--noise-in-run" || option == "--cut-frame" || option == "--drop-sample" ||
                       option == "--silent-from" || option == "--hang-up-at") {
                // The limit keeps the sample number within an int, the type of the fault fields.
                const auto n = takeNumber(0, 1000000000);
                if (!n) {
                    return Usage();
                }
                SimRunFaults& faults = logger.Faults();
                // A reference to the chosen field, so that one assignment serves all five options.
                // The last branch takes whatever is left, so an option added to the condition
                // above needs its own branch here.
                int& fault = option == "--noise-in-run"  ? faults.noiseBefore
                             : option == "--cut-frame"   ? faults.cutFrame
                             : option == "--drop-sample" ? faults.dropSample
                             : option == "--silent-from" ? faults.silentFrom
                                                         : faults.hangUpAt;
                fault = static_cast<int>(*n);
            } else {
                return Usage();
            }
        }
        // Stored after every option, so that they have the inputs and readings the options name.
        for (long e = 0; e < storedCount; ++e) {
            // A copy, so that the sample count of the stored experiment does not change the status
            // the logger reports.
            SimStatus setup = logger.Status();
            setup.samples = static_cast<std::uint16_t>(storedSamples);
            std::vector<std::uint16_t> values;
            for (long sample = 0; sample < storedSamples; ++sample) {
                // Channels run inside samples, so the values lie sample by sample. Two inputs and
                // 500 samples make 1000 values, and without any inputs the list stays empty.
                for (int channel = 0; channel < setup.inputsUsed; ++channel) {
                    // Each experiment starts 100 samples later, so their contents can be told
                    // apart. With --readings 1000,5 the first begins at 1000 on channel 0 and the
                    // second at 1500.
                    values.push_back(readings(channel, static_cast<int>(sample + 100 * e)));
                }
            }
            logger.StoreExperiment({setup, std::move(values)});
        }
        logger.SetAwaitDelivery(false);
        // Milliseconds since the start, so that a watching user sees the program's pace.
        const auto start = std::chrono::steady_clock::now();
        // The log goes to standard error, which leaves standard output to the device path, so a
        // script can read the path without sorting out log lines.
        logger.SetLog([start](const std::string& line) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            std::fprintf(stderr, "logger-sim %7lld ms: %s\n", static_cast<long long>(ms.count()),
                         line.c_str());
        });
        // Installed before the path is printed, so a script that stops the program as soon as it
        // has the path still gets an orderly end.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::printf("%s\n", logger.DevicePath().c_str());
        // Standard output to a pipe is held back in a buffer. Without the flush a script waiting
        // for the path would see nothing while the loop runs.
        std::fflush(stdout);
        // The flag is tested between calls of Pump, so a stop takes effect once the current call
        // returns.
        while (g_stop == 0) {
            // Short waits, so that a fast run's frames go out at their pace.
            logger.Pump(5);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarlint-logger-sim: %s\n", error.what());
        return 1;
    }
    // Reached only after a signal has ended the loop, so stopping the simulator that way counts as
    // success.
    return 0;
}
