// `gaugehost play`, its trace, plot, animation and recording, and `probe
// --record`, on input meant to break them: each refusal is one line naming
// the file, line or argument (exit status 2), the work stays bounded, and
// no file is left half-written by a run that fails or is interrupted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "cli_support.h"
#include "engine/host.h"
#include "formats/plot/plot.h"
#include "session/flight.h"
#include "session/timeline.h"

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::run_gaugehost;

namespace {

const std::string kExe = GAUGEHOST_EXE;

// A folder of the test's own, removed afterwards.
class Scratch {
public:
    Scratch()
        : path_(fs::temp_directory_path() / ("play_robust_" + std::to_string(getpid()) + "_" + std::to_string(n_++))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name, const std::string& text) const {
        const fs::path p = path_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int n_ = 0;
    fs::path path_;
};

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

size_t temporaries_in(const std::string& folder) {
    const auto names = names_in(folder);
    return size_t(
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.starts_with(".gaugehost-"); }));
}

size_t lines_of(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

// The message, on the last line of standard error, and exit status 2.
void expect_refused(const test_support::CliResult& result, const std::string& message) {
    EXPECT_EQ(result.status, 2) << result.err;
    const std::string last = result.err.substr(result.err.rfind('\n', result.err.size() - 2) + 1);
    EXPECT_NE(last.find(message), std::string::npos) << result.err;
    EXPECT_LT(last.size(), 400u) << "a readable line";
}

// The real program in a process of its own; `prepare` runs in the child
// before it starts. Returns the child, whose output goes to `output`.
pid_t start_gaugehost(const std::vector<std::string>& arguments, const std::string& output,
                      const std::function<void()>& prepare = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (prepare) prepare();
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv{const_cast<char*>(kExe.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(kExe.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

int wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// In the child: files larger than `bytes` cannot be written (EFBIG), as
// on a full disk.
std::function<void()> file_size_limit(rlim_t bytes) {
    return [bytes] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// A flight on the gauges of the build's module, with its steps.
std::string gauges_flight(const std::string& gauges, const std::string& more) {
    return "gauges: [" + gauges + "]\n" + more;
}

}  // namespace

// A small file cannot ask for unbounded work: what it covers, after YAML's
// aliases, in host time, in one frame and past its own end, is refused at
// the line that asks for it.
TEST(PlayBounds, FlightsThatWouldRunAwayAreRefusedWhereTheyAsk) {
    Scratch dir;
    std::string tokens;
    for (int i = 0; i < 2000; ++i) tokens += (i ? ", " : "") + std::to_string(1000 + i) + ": 1";
    std::string aliased = "gauges: [Airspeed]\nsteps:\n  - {at: 0, set: &a {" + tokens + "}}\n";
    for (int i = 0; i < 1100; ++i) aliased += "  - {at: 0, set: *a}\n";
    std::string advances = "gauges: [Airspeed]\nduration: 1\nsteps:\n";
    for (int i = 0; i < 100; ++i) advances += "  - {at: 0, advance: 3600}\n";
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {aliased, ":3: steps[499].set.2248: more than 2000000 values in the flight (each use of a YAML alias"},
        {advances, ":7: steps[3].advance: the flight's host time, its frames and advances together, passes 14400"},
        {gauges_flight("Breguet_Timer",
                       "steps:\n"
                       "  - {at: 0.02, hold: {gauge: Breguet_Timer, x: 150, y: 340, repeats: 6000}}\n"
                       "  - {at: 0.03, hold: {gauge: Breguet_Timer, x: 150, y: 340, repeats: 6000}}\n"),
         ":4: steps[1].hold.repeats: the holds starting on the frame at 0.056 s repeat 12000 times; at most 10000"},
        {gauges_flight("Airspeed", "duration: 1\nsteps:\n  - {at: 0.5, set: {61: 1}}\n  - {at: 2, set: {61: 2}}\n"),
         ":5: steps[1].at: 2.000 s is after the flight's last frame, at 1.000 s"},
        {gauges_flight("Airspeed", "frames: 3\nsteps:\n  - {at: 1, fail: 3}\n"),
         ":4: steps[0].at: 1.000 s is after the flight's last frame, at 0.111 s"},
        {gauges_flight("Airspeed", "steps:\n  - {at: 0, set: {61: 1}}\n---\ngauges: [Altimeter]\n"),
         ":4: a second YAML document begins here; a flight file holds one flight"},
        // Text on which yaml-cpp finds empty documents without end.
        {" ,# a comment\n", ":1: the file holds no flight"},
        {"recorded_steps: 2\ngauges: [Airspeed]\nframes: 3\nsteps:\n  - {at: 0, set: {61: 1}}\n",
         ":1: recorded_steps: the recording wrote 2 steps and the file holds 1: it was cut short"},
        {"recorded_steps: 1\ngauges: [Airspeed]\nframes: 3\n",
         ":1: recorded_steps: the recording wrote 1 steps and the file holds 0: it was cut short"},
        {gauges_flight("Airspeed", "duration: 1" + std::string(300, '0') + "\n"),
         ":2: duration: expected seconds from 0 to 14400, got 1000000000000000000000000000000000000000... (301 bytes)"},
        {gauges_flight("Airspeed",
                       "rate: 1000\nsteps:\n  - {at: 0, set: {61: 1}}\n  - {at: 1100, over: 1, ramp: {61: 2}}\n"),
         ":5: steps[1]: a flight lasts at most 14400 seconds and 1000000 frames"},
        {gauges_flight("Airspeed", "rate: 1e-300\nduration: 1\n"),
         ":3: duration: the last frame falls at 1e+300 s, past the limit of 14400 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string flight = dir.file("f.yaml", c.text);
        expect_refused(run_gaugehost({"play", flight, "--no-pictures"}), flight + c.message);
    }
}

// Memory that runs out is one line naming the flight, not the library's
// word for it.
TEST(PlayBounds, RunningOutOfMemoryNamesTheFlight) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
    Scratch dir;
    std::string text = "gauges: [Airspeed]\nsteps:\n";
    for (int i = 0; i < 100000; ++i) text += "  - {at: 0, advance: 1}\n";
    const std::string flight = dir.file("f.yaml", text);
    const pid_t pid = start_gaugehost({"play", flight, "--no-pictures"}, dir / "out.txt", [] {
        const rlimit limit{250u << 20, 250u << 20};
        setrlimit(RLIMIT_AS, &limit);
    });
    const int status = wait_for(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(read_text(dir / "out.txt"), "gaugehost: " + flight + ": out of memory playing the flight\n");
}

// With a panel, every window a step or the view names is one of its own;
// a window whose ident is no standard name is still chosen by its title.
TEST(PlayBounds, WindowsAreThePanels) {
    Scratch dir;
    const std::string panel = fs::absolute(SOURCE_DIR "/examples/shipped/panel.cfg").string();
    struct Case {
        std::string more, message;
    };
    const Case cases[] = {
        {"steps:\n  - {at: 0, open: Side}\n",
         ":4: steps[0].open: window 'Side' has ident=SIDE_PANEL, neither a number nor a standard name"},
        {"steps:\n  - {at: 0, close: 77}\n",
         ":4: steps[0].close: the panel has no window with ident 77 (its windows: Main"},
        {"view: [COMPASS_PANEL]\n", ":3: view[0]: the panel has no window with ident 75"},
        {"view: [Nowhere]\n", ":3: view[0]: no window 'Nowhere': expected an identifier, a standard name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string flight = dir.file("f.yaml", "panel: " + panel + "\nduration: 0.1\n" + c.more);
        expect_refused(run_gaugehost({"play", flight, "--no-pictures"}), flight + c.message);
    }
    // The side window has no standard ident, and is drawn by its title.
    const std::string flight = dir.file("side.yaml", "panel: " + panel + "\nduration: 0.1\nview: [Side]\n");
    const auto result = run_gaugehost(
        {"play", flight, "-o", dir / "out", "--format", "none", "--scale", "0.1", "--record", dir / "side_again.yaml"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(names_in(dir / "out/frames").size(), 3u);
    EXPECT_NE(read_text(dir / "side_again.yaml").find("view:\n  - \"Side\"\n"), std::string::npos);
    const auto again =
        run_gaugehost({"play", dir / "side_again.yaml", "-o", dir / "again", "--format", "none", "--scale", "0.1"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(names_in(dir / "again/frames").size(), 3u);
}

// --to past the end (however far) plays to the end; a part of the flight
// holding no frame, or fewer frames than --every, is refused before any
// work.
TEST(PlayCut, PastTheEndIsTheEndAndAnEmptyPartIsRefused) {
    Scratch dir;
    const std::string flight = dir.file("f.yaml", gauges_flight("Airspeed", "duration: 1\n"));
    for (const char* to : {"1e19", "inf", "1e300", "1"}) {
        SCOPED_TRACE(to);
        const auto result = run_gaugehost({"play", flight, "--no-pictures", "--to", to, "--trace", "-"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(lines_of(result.out), 19u);
    }
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--from", "0.01", "--to", "0.02"},
         "--from 0.010 --to 0.020: no frame falls between them (frames are 0.056 s apart)"},
        {{"--every", "302000"}, "--every 302000: the part shown has 19 frames; expected 1 to 19"},
        {{"--from", "0.5", "--every", "11"}, "--every 11: the part shown has 10 frames; expected 1 to 10"},
        {{"--from", "1e300"}, "--from 1e+300: the flight ends at 1.000 s"},
        {{"--from", "nan"}, "expected 0 <= from <= to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args{"play", flight, "-o", dir / "out"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        expect_refused(run_gaugehost(args), c.message);
        EXPECT_FALSE(fs::exists(dir / "out")) << "refused before any work";
    }
}

// With `--trace -` the standard output is the trace's JSON lines and
// nothing else; what was written is named on standard error.
TEST(PlayOutput, TraceToStandardOutputCarriesItsLinesAlone) {
    Scratch dir;
    const std::string flight = dir.file("f.yaml", gauges_flight("Airspeed", "duration: 0.5\nplot: \"61\"\n"));
    const auto result = run_gaugehost(
        {"play", flight, "-o", dir / "out", "--scale", "0.2", "--trace", "-", "--record", dir / "r.yaml"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_TRUE(json::accept(line)) << line;
    EXPECT_EQ(count, 10u);
    for (const char* written : {"/frames/", "f.webp", "plot.png", "r.yaml"})
        EXPECT_NE(result.err.find(written), std::string::npos) << written << " named on standard error";
}

// A second run into a folder another run is writing is refused; a run
// clears what the run before it wrote there, so no folder mixes two runs.
TEST(PlayOutput, AFolderIsOneRunsAtATime) {
    Scratch dir;
    const std::string a = dir.file("a.yaml", gauges_flight("Airspeed", "duration: 0.5\nplot: \"61\"\n"));
    const std::string b = dir.file("b.yaml", gauges_flight("Airspeed", "duration: 0.2\n"));
    const std::string out = dir / "out";
    fs::create_directories(out);
    {
        // Another run holds the folder.
        const int fd = ::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
        const pid_t pid = start_gaugehost({"play", a, "-o", out, "--scale", "0.2"}, dir / "second.txt");
        const int status = wait_for(pid);
        ::close(fd);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(
            read_text(dir / "second.txt").find("-o " + out + ": another gaugehost play is writing into this folder"),
            std::string::npos)
            << read_text(dir / "second.txt");
        EXPECT_TRUE(names_in(out).empty());
    }
    ASSERT_EQ(run_gaugehost({"play", a, "-o", out, "--scale", "0.2", "--trace", out + "/trace.jsonl"}).status, 0);
    EXPECT_EQ(names_in(out),
              (std::vector<std::string>{".gaugehost.outputs", "a.webp", "frames", "plot.png", "trace.jsonl"}));
    EXPECT_EQ(names_in(out + "/frames").size(), 10u);
    const std::string mine = dir.file("out/mine.txt", "the user's own\n");
    ASSERT_EQ(run_gaugehost({"play", b, "-o", out, "--scale", "0.2", "--format", "none"}).status, 0);
    EXPECT_EQ(names_in(out), (std::vector<std::string>{".gaugehost.outputs", "frames", "mine.txt"}));
    EXPECT_EQ(names_in(out + "/frames").size(), 5u) << "b's frames only";
}

// A run that fails part way leaves no part of its output and what was
// there before; one that is interrupted leaves no temporary.
TEST(PlayOutput, AFailedOrInterruptedRunLeavesNoPartialFile) {
    Scratch dir;
    const std::string flight = dir.file("f.yaml", gauges_flight("Airspeed, Altimeter", "duration: 600\n"));
    const std::string out = dir / "out", trace = dir / "trace.jsonl";
    {
        // The disk fills when the trace is some frames long.
        dir.file("trace.jsonl", "the trace of an earlier run\n");
        const pid_t pid =
            start_gaugehost({"play", flight, "-o", out, "--scale", "0.1", "--trace", trace, "--record", dir / "r.yaml"},
                            dir / "full.txt",
                            file_size_limit(16 << 10));
        const int status = wait_for(pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(read_text(dir / "full.txt").find(trace + ": cannot write the trace (File too large)"),
                  std::string::npos)
            << read_text(dir / "full.txt");
        EXPECT_EQ(read_text(trace), "the trace of an earlier run\n");
        EXPECT_TRUE(names_in(out + "/frames").empty());
        EXPECT_EQ(temporaries_in(out) + temporaries_in(dir / ""), 0u);
        EXPECT_FALSE(fs::exists(dir / "r.yaml"));
        EXPECT_FALSE(fs::exists(out + "/f.webp"));
    }
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const pid_t pid = start_gaugehost(
            {"play", flight, "-o", out, "--scale", "0.1", "--trace", trace, "--plot", "61"}, dir / "killed.txt");
        // Once it draws, it is stopped.
        for (int i = 0; i < 2000 && names_in(out + "/frames").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(names_in(out + "/frames").empty()) << read_text(dir / "killed.txt");
        kill(pid, signal);
        const int status = wait_for(pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(read_text(trace), "the trace of an earlier run\n");
        EXPECT_EQ(temporaries_in(out) + temporaries_in(out + "/frames") + temporaries_in(dir / ""), 0u)
            << ::testing::PrintToString(names_in(out));
    }
}

// On a terminal, an error during the run starts a line of its own rather
// than land on the progress bar's.
TEST(PlayOutput, AnErrorOnATerminalIsNotOnTheBarsLine) {
    Scratch dir;
    const std::string flight = dir.file("f.yaml", gauges_flight("Airspeed", "duration: 60\n"));
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        file_size_limit(4096)();
        const std::string trace = dir / "trace.jsonl";
        execl(kExe.c_str(), kExe.c_str(), "play", flight.c_str(), "--no-pictures", "--trace", trace.c_str(), nullptr);
        _exit(127);
    }
    std::string screen;
    char buffer[4096];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) screen.append(buffer, size_t(n));
    close(terminal);
    const int status = wait_for(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << screen;
    ASSERT_NE(screen.find("frame 1/1081"), std::string::npos) << screen;
    const size_t error = screen.find("gaugehost: ");
    ASSERT_NE(error, std::string::npos) << screen;
    ASSERT_GT(error, 0u);
    EXPECT_EQ(screen[error - 1], '\n') << screen;
}

// ffmpeg reads a list of the frames (no name of a folder is a pattern to
// it), and one that ends without error but writes nothing has failed.
TEST(PlayOutput, FfmpegReadsAListAndMustWriteItsFile) {
    Scratch dir;
    const std::string flight = dir.file("f.yaml", gauges_flight("Airspeed", "duration: 0.3\n"));
    const std::string bin = dir / "bin";
    const std::string silent = dir.file("bin/silent/ffmpeg", "#!/bin/sh\nexit 0\n");
    const std::string working = dir.file("bin/working/ffmpeg",
                                         "#!/bin/sh\n"
                                         "printf '%s\\n' \"$@\" > '" +
                                             dir / "args.txt" +
                                             "'\n"
                                             "previous=\n"
                                             "for a; do\n"
                                             "  if [ \"$previous\" = -i ]; then cp \"${a#file:}\" '" +
                                             dir / "list.txt" +
                                             "'; fi\n"
                                             "  previous=$a; last=$a\n"
                                             "done\n"
                                             "echo GIF89a > \"${last#file:}\"\n");
    for (const std::string& script : {silent, working}) fs::permissions(script, fs::perms::owner_all);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    auto play_with = [&](const std::string& ffmpeg_folder, const std::string& out) {
        setenv("PATH", (ffmpeg_folder + ":" + path).c_str(), 1);
        const auto result = run_gaugehost({"play", flight, "-o", out, "--scale", "0.2", "--format", "gif"});
        setenv("PATH", path.c_str(), 1);
        return result;
    };
    const std::string odd = dir / "out[1]*?";
    const auto made = play_with(bin + "/working", odd);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(read_text(odd + "/f.gif"), "GIF89a\n");
    const std::string args = read_text(dir / "args.txt");
    EXPECT_NE(args.find("-f\nconcat\n-i\nfile:" + odd + "/frames/.gaugehost-"), std::string::npos) << args;
    EXPECT_EQ(args.find("glob"), std::string::npos) << args;
    EXPECT_EQ(read_text(dir / "list.txt"),
              "ffconcat version 1.0\nfile frame_000000.png\nduration 0.0555555556\nfile frame_000001.png\n"
              "duration 0.0555555556\nfile frame_000002.png\nduration 0.0555555556\nfile frame_000003.png\n"
              "duration 0.0555555556\nfile frame_000004.png\nduration 0.0555555556\nfile frame_000005.png\n"
              "duration 0.0555555556\nfile frame_000006.png\nduration 0.0555555556\n");
    EXPECT_EQ(temporaries_in(odd) + temporaries_in(odd + "/frames"), 0u);

    expect_refused(play_with(bin + "/silent", dir / "silent"),
                   dir / "silent/f.gif: ffmpeg ended without error but wrote no animation");
    EXPECT_FALSE(fs::exists(dir / "silent/f.gif"));
    EXPECT_TRUE(names_in(dir / "silent/frames").empty()) << "a failed run leaves none of its output";
}

// Text that is not UTF-8 (a flight's title, a window's title, a gauge's
// parameter string) is drawn with U+FFFD for each stray byte, as render
// and probe show it, and the run completes with its recording.
TEST(PlayText, TextThatIsNotUtf8IsDrawn) {
    Scratch dir;
    dir.file("panel.cfg",
             "[Window Titles]\nWindow00=Closed \xff window\nWindow01=Open\n"
             "[Window00]\nsize_mm=200,200\nvisible=0\nident=10001\ngauge00=Tervalin!Airspeed,0,0,100,100\n"
             "[Window01]\nsize_mm=200,200\nident=10002\ngauge00=Tervalin!Engine_N2,0,0,100,100,\xfe\n");
    const std::string flight = dir.file("f.yaml",
                                        "flight: \"Title \xff\"\npanel: panel.cfg\nduration: 0.2\n"
                                        "plot: \"Engine_N2:\xfe.2, 61\"\n");
    const auto result =
        run_gaugehost({"play", flight, "-o", dir / "out", "--scale", "0.25", "--record", dir / "r.yaml"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::exists(dir / "out/plot.png"));
    EXPECT_EQ(names_in(dir / "out/frames").size(), 5u);
    EXPECT_EQ(run_gaugehost({"play", dir / "r.yaml", "--no-pictures"}).status, 0);
}

// A plot draws at most so many rows and series, refuses more in a line of
// readable length, keeps a sample count that follows its width, and
// draws flat or enormous values without end.
TEST(PlayPlot, SeriesAndMemoryAreBoundedAndAnyValueDraws) {
    Scratch dir;
    const std::string flight = dir.file("f.yaml", gauges_flight("Airspeed", "duration: 0.2\n"));
    std::string rows;
    for (int i = 0; i < 5000; ++i) rows += (i ? "," : "") + std::string("74");
    expect_refused(run_gaugehost({"play", flight, "--no-pictures", "-o", dir / "out", "--plot", rows}),
                   "--plot 74,74,");
    expect_refused(run_gaugehost({"play", flight, "--no-pictures", "-o", dir / "out", "--plot", rows}),
                   "(14999 bytes): at most 24 rows");
    expect_refused(run_gaugehost({"play", flight, "--no-pictures", "-o", dir / "out", "--plot", "1+2+3+4+5+6+7+8+9"}),
                   "'1+2+3+4+5+6+7+8+9': more than 8 series in a row");

    // Values the doubles barely tell apart, or a whole double's range apart.
    for (const char* steps : {"  - {at: 0, set: {61: 1e17}}\n  - {at: 1, set: {61: 100000000000000016}}\n",
                              "  - {at: 0, over: 2, ramp: {61: [1e10, 10000000000.000002]}}\n",
                              "  - {at: 0, over: 2, ramp: {61: [-1e308, 1e308]}}\n  - {at: 1, expect: {variable: "
                              "61, equals: 0}}\n"}) {
        SCOPED_TRACE(steps);
        const std::string f =
            dir.file("v.yaml", gauges_flight("Airspeed", "duration: 2\nplot: \"61\"\nsteps:\n") + steps);
        const auto result = run_gaugehost({"play", f, "--no-pictures", "-o", dir / "values"});
        EXPECT_EQ(result.status, 0) << result.err;
    }

    // An hour at 18 frames a second, a spike in the middle: the plot keeps
    // a few samples a pixel column, the spike among them.
    gaugehost::Host host;
    host.load_module(TERVALIN_GAU);
    host.install(host.place("Airspeed", std::nullopt));
    gaugehost::Flight plotted;
    gaugehost::Plot plot("61", "--plot 61", plotted, host, {{"Airspeed", std::nullopt}}, 0, 3600);
    const size_t frames = 3600 * 18 + 1;
    for (size_t i = 0; i < frames; ++i) {
        host.variables().set(61, i == frames / 2 ? 1000 : double(i % 7));
        plot.sample(host, double(i) / 18);
    }
    const auto& points = plot.rows()[0].series[0].points;
    EXPECT_LE(points.size(), 991u * 6);
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](const auto& p) { return p.second == 1000; }));
    EXPECT_FALSE(plot.png("plot.png", "an hour").empty());
}

// A drag's ends a whole int's range apart still go the way they point,
// and a flight that drags so far plays.
TEST(PlayDrag, ADragAcrossTheIntRangeGoesTheRightWay) {
    struct Case {
        int from, to;
        double f;
        int at;
    };
    for (const Case& c : {Case{-1, INT32_MAX, 0.5, 1073741823},
                          Case{-1, INT32_MAX, 1, INT32_MAX},
                          Case{INT32_MAX, INT32_MIN, 0.5, -1},
                          Case{339, INT32_MIN, 0, 339},
                          Case{339, INT32_MIN, 1.0 / 18, -119304327},
                          Case{45, 266, 0.5, 156}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(gaugehost::drag_point(c.from, c.to, c.f), c.at);
    }
    Scratch dir;
    const std::string flight =
        dir.file("f.yaml",
                 gauges_flight("Throttle_Levers",
                               "duration: 1\nsteps:\n"
                               "  - {at: 0, over: 1, drag: {gauge: Throttle_Levers, from: [45, 339], to: [45, "
                               "-2147483648]}}\n"));
    const auto result = run_gaugehost({"play", flight, "--no-pictures"});
    EXPECT_EQ(result.status, 0) << result.err;
}

// A check whose interval runs past the flight's end is not reached, as
// one past --to is; the others still decide.
TEST(PlayChecks, ACheckRunningPastTheEndIsNotReached) {
    Scratch dir;
    const std::string flight = dir.file("f.yaml",
                                        gauges_flight("Airspeed",
                                                      "duration: 1\nsteps:\n"
                                                      "  - {at: 0, over: 1, expect: {variable: 61, equals: 0}}\n"
                                                      "  - {at: 0.5, over: 5, expect: {variable: 61, equals: 0}}\n"));
    const auto result = run_gaugehost({"play", flight, "--no-pictures"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "checks: 1 passed, 1 not reached before the flight's end\n");
}

// What `play` would not replay, `probe --record` refuses before it runs.
TEST(ProbeRecord, SessionsPlayWouldRefuseAreRefusedFirst) {
    Scratch dir;
    const std::string record = dir / "r.yaml";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--frames", "100000", "--frames", "100000", "--frames", "100000", "--set", "61=1"},
         "--record " + record +
             ": the session runs 300001 frames; a recording replays at most 259201 (4 hours at 18 "
             "frames a second)"},
        {{"--time", "nan"}, "--record " + record + ": --time nan: a flight's clock takes a finite time"},
        {{"--time", "inf"}, "--time inf: a flight's clock takes a finite time"},
        {{"--time", "-inf"}, "--time -inf: a flight's clock takes a finite time"},
        {{"--hold", "0:1,1,10000", "--hold", "0:1,1,10000"},
         "steps[1].hold.repeats: the holds starting on the frame at 0.000 s repeat 20000 times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args{"probe", "--module", TERVALIN_GAU, "--place", "Airspeed", "--record", record};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = run_gaugehost(args);
        expect_refused(result, c.message);
        EXPECT_TRUE(result.out.empty()) << "refused before it ran";
        EXPECT_FALSE(fs::exists(record));
    }
}

// Module paths that are no regular file say what they are; an unknown
// gauge's message names a few gauges, not all.
TEST(BadInput, ModulePathsSayWhatTheyAreAndUnknownGaugesStayShort) {
    Scratch dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path, message;
    };
    const Case cases[] = {
        {dir / "", "a folder, not a module file"},
        {dir / "fifo", "not a regular file (a device, pipe or socket), so not a module file"},
        {"/dev/zero", "/dev/zero: not a regular file"},
        {dir / "none.gau", "none.gau: no such module file"},
    };
    for (const Case& c : cases) expect_refused(run_gaugehost({"list", c.path}), c.message);
    const auto unknown = run_gaugehost({"probe", "--module", TERVALIN_GAU, "--place", "Airspeeed"});
    expect_refused(unknown, "unknown gauge 'Airspeeed'; the modules offer: Airspeed, ");
    EXPECT_NE(unknown.err.find(" more (gaugehost list MODULE shows them all)"), std::string::npos) << unknown.err;
}
