// `gaugehost play` on a fuzzed flight, through its real entry point: the
// input is the flight file, played on one fixed module for at most a fifth
// of a second of flight time (a few hundred frames at the highest rate)
// without pictures, its trace, plot and recording written into a folder of
// its own. Whatever the flight says, play ends with a status, a refusal is
// one readable line, a recording replays, and no temporary is left behind;
// libFuzzer's -timeout and -rss_limit_mb (scripts/fuzz) catch the hangs
// and the memory a small file must not cost.
#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "cli/commands.h"
#include "formats/flight_yaml/flight_yaml.h"

namespace {

namespace fs = std::filesystem;

fs::path g_folder;

std::string last_line(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Kept loaded, so each run's load and unload is cheap.
    dlopen(FUZZ_MODULE, RTLD_NOW | RTLD_LOCAL);
    char name[] = "/tmp/fuzz_player_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    g_folder = name;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Other modules and panels are not this target's surface (the panel
    // target's); the flight plays on the module given here.
    if (text.find("modules") != std::string::npos || text.find("panel") != std::string::npos) return 0;
    text = "modules: [\"" FUZZ_MODULE "\"]\n" + text;
    const fs::path flight = g_folder / "flight.yaml", out = g_folder / "out", record = g_folder / "recorded.yaml";
    std::ofstream(flight, std::ios::binary) << text;
    std::error_code ec;
    fs::remove(record, ec);
    std::vector<std::string> arguments{"play",
                                       flight.string(),
                                       "--no-pictures",
                                       "-o",
                                       out.string(),
                                       "--to",
                                       "0.2",
                                       "--trace",
                                       (out / "trace.jsonl").string(),
                                       "--record",
                                       record.string()};
    // A plot always: the flight's own, or one of a variable.
    if (text.find("plot") == std::string::npos) arguments.insert(arguments.end(), {"--plot", "61"});
    std::ostringstream standard_out, standard_err;
    const int status = gaugehost::run_cli(arguments, standard_out, standard_err);
    const std::string err = standard_err.str();
    if (status != 0 && status != 1 && status != 2) __builtin_trap();
    // A refusal is one readable line of the host's own.
    if (status == 2) {
        const std::string line = last_line(err);
        if (!line.starts_with("gaugehost: ") || line.size() > 1000) __builtin_trap();
    }
    // What played was recorded, and the recording reads as a flight.
    if (status != 2) {
        std::ifstream in(record, std::ios::binary);
        const std::string recorded{std::istreambuf_iterator<char>(in), {}};
        try {
            gaugehost::parse_flight(recorded, record.string());
        } catch (const gaugehost::HostError&) {
            __builtin_trap();
        }
    }
    // Nothing half-written is left.
    for (const fs::path& folder : {g_folder, out})
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().filename().string().starts_with(".gaugehost-")) __builtin_trap();
    return 0;
}
