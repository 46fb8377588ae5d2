/*
 * Runs `validate --stress` by starting this same program again as child processes. First one
 * --stress-list child per module reads the gauge table and load-time checks. Then one
 * --stress-child per selected gauge drives that gauge with a shared seed and frame count. Children
 * write report lines on descriptor 3, and `run_children` passes them to a `Records` listener,
 * which hands each finished child's record to a callback that fills the module lists or the gauge
 * runs. A module whose listing crashes, hangs or stops early becomes a finding rather than ending
 * the run. The merged report is text or JSON, with a replay command for each run that has
 * findings.
 */
#include "cli/validate_stress.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "base/error.h"
#include "engine/checks.h"
#include "engine/host.h"
#include "stress/report.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// The descriptor both child modes write their report lines to, kept apart from the standard output
// and error.
constexpr int kReportDescriptor = 3;
// Reading a module and its checks takes a moment even under a sanitizer.
constexpr double kListSeconds = 120;

// The outcome of one child: a gauge's stress run, or a module whose listing failed, in which case
// `index` is empty and `name` is "". An empty `findings` means a clean run.
struct GaugeRun {
    size_t module = 0;            // index into the options' modules
    std::optional<size_t> index;  // none for the module's own load
    std::string name;
    std::vector<StressFinding> findings;
    double seconds = 0;
    uint64_t peak_memory = 0;
};

// What one listing child reported: gauge names in table order, so position i is the index passed
// to --stress-child, and the module's load-time findings.
struct ModuleList {
    std::vector<std::string> gauges;
    std::vector<Finding> checks;
};

std::string place_text(const Finding& f) {
    switch (f.place) {
        case Finding::Place::Element:
            return "element " + std::to_string(f.index) + (f.kind.empty() ? "" : " (" + f.kind + ")") + ": ";
        case Finding::Place::MouseArea: return "mouse area " + std::to_string(f.index) + ": ";
        default: return "";
    }
}

// Writes names and values as they are, with no clipping; for example "m.gau: gauge ASI: element 2:
// bad bitmap: x.bmp".
std::string check_line(const Finding& f) {
    return f.module + ": " + (f.gauge.empty() ? "" : "gauge " + f.gauge + ": ") + place_text(f) + f.what +
           (f.value.empty() ? "" : ": " + f.value);
}

// The same shape as validate's JSON findings, without the gauge_index key.
nlohmann::json check_json(const Finding& f) {
    using nlohmann::json;
    json entry{{"module", f.module}, {"gauge", f.gauge}, {"what", f.what}, {"value", f.value}};
    entry["element"] = f.place == Finding::Place::Element ? json(f.index) : json(nullptr);
    entry["kind"] = f.place == Finding::Place::Element && !f.kind.empty() ? json(f.kind) : json(nullptr);
    entry["mouse_area"] = f.place == Finding::Place::MouseArea ? json(f.index) : json(nullptr);
    return entry;
}

// A word of a command line, quoted for a POSIX shell when it needs it.
std::string shell_word(const std::string& word) {
    // Words made only of the listed characters are returned as they are, so an empty word is never
    // left unquoted.
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+./:=!,@%") ==
            std::string::npos)
        return word;
    std::string quoted = "'";
    // Each single quote becomes '\'' (close, escaped quote, reopen), so "it's" becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// An empty `gauge` (a module whose listing failed) leaves out --gauge, so the replay covers the
// whole module with the same seed and frames.
std::string replay_command(const StressOptions& options, const std::string& module, const std::string& gauge,
                           uint64_t seed) {
    std::ostringstream out;
    out << "gaugehost validate --stress " << shell_word(module);
    if (!gauge.empty()) out << " --gauge " << shell_word(gauge);
    out << " --seed " << seed << " --frames " << options.frames;
    return out.str();
}

std::string seconds_text(double seconds) {
    std::ostringstream out;
    // General format counts significant digits: 3.14159 prints as "3.1" and 42.567 as "42.6".
    out.precision(seconds < 10 ? 2 : 3);
    out << seconds;
    return out.str();
}

double mebibytes(uint64_t bytes) {
    // Bytes to MiB rounded to one decimal: 1572864 bytes gives 1.5.
    return std::round(double(bytes) / (1 << 20) * 10) / 10;
}

// The children are this program run again: gaugehost, not a program that
// calls its command table in-process (a test), which would run itself.
// They run it by /proc/self/exe, the file this process runs even if a
// build has put another in its place since.
fs::path own_program() {
    // Resolves the link only to check the program's name; what is returned is the link path
    // itself, which the children are started with.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw HostError("--stress: cannot find this program's own file to run its children");
    // rfind with position 0 is a starts-with test, so "gaugehost" and "gaugehost-asan" pass and a
    // test binary is refused.
    if (self.filename().string().rfind("gaugehost", 0) != 0)
        throw HostError("--stress runs gaugehost again for each gauge; " + self.filename().string() +
                        " is not gaugehost");
    return "/proc/self/exe";
}

// Each child's record as it runs; `ended` is called with it as it ends.
class Records : public ChildListener {
public:
    using Ended = std::function<void(size_t index, const ChildRecord& record, const ChildEnd& end)>;
    // One record per child index, sized to the number of children `run_children` is given.
    Records(size_t count, Ended ended) : records_(count), ended_(std::move(ended)) {}
    void line(size_t index, const std::string& text) override { records_[index].line(text); }
    void diagnostics(size_t index, const std::string& text) override { records_[index].diagnostics(text); }
    // Hands the finished record to the callback, then resets it to an empty record.
    void ended(size_t index, const ChildEnd& end) override {
        ended_(index, records_[index], end);
        records_[index] = {};
    }

private:
    std::vector<ChildRecord> records_;
    Ended ended_;
};

// Every module's gauge table and load-time findings, each read in a
// child: a module that crashes as it loads is a finding, not our end.
std::vector<ModuleList> list_modules(const StressOptions& options, const fs::path& self, const ChildLimits& limits,
                                     std::vector<GaugeRun>& load_failures) {
    // One --stress-list child per module, all run before any gauge is stressed.
    std::vector<std::vector<std::string>> runs;
    for (const std::string& module : options.modules) {
        std::error_code ec;
        // A missing module file is refused in the parent, before any child starts.
        if (!fs::is_regular_file(module, ec)) throw HostError(module + ": no such module file");
        runs.push_back({self.string(), "validate", "--stress-list", module});
    }
    std::vector<ModuleList> lists(options.modules.size());
    std::optional<std::string> refused;
    ChildLimits list_limits = limits;
    // Listing gets at least `kListSeconds`, or the gauge timeout if that is longer; the memory
    // limit stays the same.
    list_limits.seconds = std::max(limits.seconds, kListSeconds);
    Records records(runs.size(), [&](size_t m, const ChildRecord& record, const ChildEnd& end) {
        bool done = record.done();
        for (const auto& fields : record.other_lines()) {
            // The field layouts match what `stress_list_child` writes. A "gauge" line carries the
            // index and the name, and a "check" line carries gauge, place, index, kind, what and
            // value.
            if (fields[0] == "gauge" && fields.size() >= 3) {
                lists[m].gauges.push_back(fields[2]);
            } else if (fields[0] == "check" && fields.size() >= 7) {
                Finding f;
                f.module = options.modules[m];
                f.gauge = fields[1];
                f.place = fields[2] == "element"      ? Finding::Place::Element
                          : fields[2] == "mouse_area" ? Finding::Place::MouseArea
                                                      : Finding::Place::Gauge;
                // An empty index field is read as 0.
                f.index = std::stoul(fields[3].empty() ? "0" : fields[3]);
                f.kind = fields[4];
                f.what = fields[5];
                f.value = fields[6];
                lists[m].checks.push_back(std::move(f));
            } else if (fields[0] == "error" && fields.size() >= 2) {
                // The host refused the module. The first such message is kept and thrown once all
                // listings have ended, and the run counts as done, so it is not also a load
                // failure.
                if (!refused) refused = fields[1];
                done = true;
            }
        }
        // A child that never wrote "done", or did not end by exiting, becomes a load failure for
        // the module, stored as a run with no index.
        if (!done || (end.how != ChildEnd::How::Exited)) {
            GaugeRun failure{
                m, std::nullopt, "", stress_findings(record, end, list_limits), end.seconds, end.peak_memory};
            // Makes sure a failed listing always carries at least one finding, even when the
            // record and end gave none.
            if (failure.findings.empty())
                failure.findings.push_back({stress_finding::kExit, "the module's listing ended early", ""});
            for (StressFinding& f : failure.findings)
                if (f.step.empty()) f.step = "load the module";
            load_failures.push_back(std::move(failure));
        }
    });
    run_children(runs, options.jobs, list_limits, {}, records);
    // Thrown only after `run_children` returns, so every listing child has ended first.
    if (refused) throw HostError(*refused);
    return lists;
}

// NAME, or MODULE!NAME with the module's file name without extension.
bool gauge_named(const std::string& wanted, const std::string& module, const std::string& gauge) {
    if (auto bang = wanted.find('!'); bang != std::string::npos)
        return wanted.substr(0, bang) == fs::path(module).stem().string() && wanted.substr(bang + 1) == gauge;
    return wanted == gauge;
}

bool gauge_selected(const StressOptions& options, const std::string& module, const std::string& gauge) {
    // With no --gauge given, every gauge is selected.
    if (options.gauges.empty()) return true;
    for (const std::string& wanted : options.gauges)
        if (gauge_named(wanted, module, gauge)) return true;
    return false;
}

// The stressed gauge's heap is measured by the bytes in use, which the
// allocator's per-thread cache of freed blocks would blur: it is off in
// the children (a sanitizer build has an allocator of its own).
size_t load_failures_count(const std::vector<GaugeRun>& runs) {
    // Runs without an index are failed module listings; this counts them.
    size_t n = 0;
    for (const GaugeRun& run : runs) n += !run.index;
    return n;
}

std::string stress_environment() {
    // Appended after any GLIBC_TUNABLES already set, joined with ':'. For example,
    // "glibc.malloc.arena_max=2" becomes
    // "GLIBC_TUNABLES=glibc.malloc.arena_max=2:glibc.malloc.tcache_count=0".
    std::string tunables = "glibc.malloc.tcache_count=0";
    if (const char* given = std::getenv("GLIBC_TUNABLES"); given && *given)
        tunables = std::string(given) + ":" + tunables;
    return "GLIBC_TUNABLES=" + tunables;
}

}  // namespace

// The listing child. It reports the step first, so a crash while loading is placed at "load the
// module". It then writes one line per gauge, one per load-time finding and a final "done". A
// `HostError` becomes an "error" line and exit status 2, with no "done".
int stress_list_child(const std::string& module) {
    try {
        write_report_line(kReportDescriptor, {"step", "load the module"});
        Host host;
        const LoadedModule& loaded = host.load_module(module);
        for (size_t i = 0; i < loaded.gauges().size(); ++i)
            write_report_line(kReportDescriptor,
                              {"gauge", std::to_string(i), loaded.gauges()[i]->name ? loaded.gauges()[i]->name : ""});
        for (const Finding& f : check_module(loaded)) {
            const char* place = f.place == Finding::Place::Element     ? "element"
                                : f.place == Finding::Place::MouseArea ? "mouse_area"
                                                                       : "gauge";
            write_report_line(kReportDescriptor,
                              {"check", f.gauge, place, std::to_string(f.index), f.kind, f.what, f.value});
        }
    } catch (const HostError& e) {
        write_report_line(kReportDescriptor, {"error", e.what()});
        return 2;
    }
    write_report_line(kReportDescriptor, {"done"});
    return 0;
}

// The stress child. Its findings go through the log on descriptor 3; "done" is written only when
// `stress_gauge` returns normally, and the exit status is then 0.
int stress_gauge_child(const std::string& module, size_t index, uint64_t seed, long frames) {
    DescriptorLog log(kReportDescriptor);
    try {
        stress_gauge(module, index, StressPlan{.seed = seed, .frames = frames}, log);
    } catch (const std::exception& e) {
        // The host refused something of the gauge's: a finding of its own.
        log.finding(stress_finding::kError, e.what(), "");
        return 1;
    }
    log.done();
    return 0;
}

// Lists the modules in children, chooses the gauges, stresses each in a child with `jobs` running
// at once, and prints the merged report. It returns 1 if any load-time check or stress finding
// remains, 0 otherwise.
int validate_stress(const StressOptions& options, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    // Without --seed, one random seed is drawn. It is passed to every child and printed in the
    // report, so any run can be replayed.
    const uint64_t seed = options.seed ? *options.seed : uint64_t(std::random_device{}());
    const fs::path self = own_program();
    // MiB to bytes by shifting 20 bits: 2048 gives 2147483648.
    const ChildLimits limits{.seconds = options.timeout, .memory_bytes = uint64_t(options.memory_mib) << 20};

    std::vector<GaugeRun> runs;
    // `runs` starts with the failed module listings, and the gauge runs are appended after them.
    const std::vector<ModuleList> lists = list_modules(options, self, limits, runs);

    // The gauges chosen, and the load-time findings of those.
    std::vector<Finding> checks;
    std::vector<std::vector<std::string>> arguments;
    // Needed because child indexes count gauges only, while `runs` begins with the load failures.
    std::vector<size_t> run_of;  // the run each child's arguments are for
    size_t gauges = 0;
    for (size_t m = 0; m < lists.size(); ++m) {
        const std::string& module = options.modules[m];
        for (size_t i = 0; i < lists[m].gauges.size(); ++i) {
            const std::string& name = lists[m].gauges[i];
            if (!gauge_selected(options, module, name)) continue;
            ++gauges;
            run_of.push_back(runs.size());
            runs.push_back({m, i, name, {}, 0, 0});
            arguments.push_back({self.string(),
                                 "validate",
                                 "--stress",
                                 "--stress-child",
                                 std::to_string(i),
                                 "--seed",
                                 std::to_string(seed),
                                 "--frames",
                                 std::to_string(options.frames),
                                 module});
        }
        // With a --gauge list, only the named gauges' checks are kept; checks with no gauge name
        // are dropped.
        for (const Finding& f : lists[m].checks)
            if (options.gauges.empty() || (!f.gauge.empty() && gauge_selected(options, module, f.gauge)))
                checks.push_back(f);
    }
    // Each --gauge name must match some listed gauge. The check is skipped when a module failed to
    // list, since its names are unknown.
    for (const std::string& wanted : options.gauges) {
        bool found = false;
        std::string offered;
        for (size_t m = 0; m < lists.size(); ++m)
            for (const std::string& name : lists[m].gauges) {
                found = found || gauge_named(wanted, options.modules[m], name);
                offered += (offered.empty() ? " " : ", ") + name;
            }
        // A module that could not be listed has no names to offer.
        if (!found && load_failures_count(runs) == 0)
            throw HostError("--gauge: no gauge '" + wanted +
                            "' in the modules given; they offer:" + (offered.empty() ? " none" : offered));
    }

    // The progress line is drawn only when the error stream is std::cerr on a terminal. "\r\033[K"
    // returns to the start of the line and clears it, so each update overwrites the last.
    const bool progress = isatty(STDERR_FILENO) && &err == &std::cerr;
    size_t finished = 0;
    Records records(arguments.size(), [&](size_t child, const ChildRecord& record, const ChildEnd& end) {
        GaugeRun& run = runs[run_of[child]];
        run.findings = stress_findings(record, end, limits);
        run.seconds = end.seconds;
        run.peak_memory = end.peak_memory;
        ++finished;
        if (progress)
            err << "\r\033[Kstress: " << finished << " of " << arguments.size() << " gauges, " << run.name
                << (run.findings.empty() ? "" : ": " + std::to_string(run.findings.size()) + " finding(s)")
                << std::flush;
    });
    // The tunables environment goes to the gauge children only; the listing children ran without
    // it.
    run_children(arguments, options.jobs, limits, {stress_environment()}, records);
    if (progress) err << "\r\033[K" << std::flush;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    size_t stress_count = 0;
    for (const GaugeRun& run : runs) stress_count += run.findings.size();
    // An empty word for load failures, so their replay command has no --gauge.
    auto gauge_word = [](const GaugeRun& run) { return run.index ? run.name : std::string(); };

    if (options.json) {
        using nlohmann::json;
        json modules = json::array();
        for (size_t m = 0; m < lists.size(); ++m) {
            size_t own_checks = 0, own_stress = 0;
            for (const Finding& f : checks) own_checks += f.module == options.modules[m];
            // Stress findings per module include those from a failed listing, since those runs
            // carry the module index too.
            for (const GaugeRun& run : runs) own_stress += run.module == m ? run.findings.size() : 0;
            modules.push_back({{"module", options.modules[m]},
                               {"gauges", lists[m].gauges.size()},
                               {"findings", own_checks},
                               {"stress_findings", own_stress}});
        }
        json check_list = json::array();
        for (const Finding& f : checks) check_list.push_back(check_json(f));
        json gauge_list = json::array();
        for (const GaugeRun& run : runs) {
            json found = json::array();
            for (const StressFinding& f : run.findings)
                found.push_back(
                    {{"what", f.what}, {"detail", f.detail}, {"step", f.step.empty() ? json(nullptr) : json(f.step)}});
            gauge_list.push_back(
                {{"module", options.modules[run.module]},
                 {"gauge", run.index ? json(run.name) : json(nullptr)},
                 {"index", run.index ? json(*run.index) : json(nullptr)},
                 {"seconds", std::round(run.seconds * 1000) / 1000},
                 {"peak_memory_mib", mebibytes(run.peak_memory)},
                 {"findings", found},
                 {"replay", replay_command(options, options.modules[run.module], gauge_word(run), seed)}});
        }
        out << json{{"modules", modules},
                    {"findings", check_list},
                    {"stress",
                     {{"seed", seed},
                      {"frames", options.frames},
                      {"timeout", options.timeout},
                      {"memory_mib", options.memory_mib},
                      {"jobs", options.jobs},
                      {"seconds", std::round(seconds * 100) / 100},
                      {"findings", stress_count},
                      {"gauges", gauge_list}}}}
                   .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
    } else {
        // Text report: load-time checks first, then each run's stress findings, each ending with
        // the seed, followed by one replay line per run that has findings.
        for (const Finding& f : checks) out << check_line(f) << "\n";
        for (const GaugeRun& run : runs) {
            if (run.findings.empty()) continue;
            const std::string& module = options.modules[run.module];
            for (const StressFinding& f : run.findings)
                out << module << ": " << (run.index ? "gauge " + run.name + ": " : "") << "stress: " << f.what << ": "
                    << f.detail << (f.step.empty() ? "" : "; at " + f.step) << " (seed " << seed << ")\n";
            out << "  replay: " << replay_command(options, module, gauge_word(run), seed) << "\n";
        }
        // The total adds checks and stress findings; `gauges` counts only the gauges selected for
        // stress.
        const size_t total = checks.size() + stress_count;
        out << total << (total == 1 ? " finding" : " findings") << " in " << gauges
            << (gauges == 1 ? " gauge" : " gauges") << " of " << options.modules.size()
            << (options.modules.size() == 1 ? " module" : " modules") << "; stress: seed " << seed << ", "
            << options.frames << " frames a gauge, " << seconds_text(seconds) << " s\n";
    }
    return checks.empty() && stress_count == 0 ? 0 : 1;
}

}  // namespace gaugehost
