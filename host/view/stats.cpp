/*
 * Collects timings in vectors, one sample per call, and prints their summaries on demand. Wall
 * time and process CPU are measured from the last restart. Per-frame thread CPU comes from the
 * caller's samples. print only reads, so it may be called more than once.
 */
#include "view/stats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <ostream>
#include <string>

namespace gaugehost::view {
namespace {

// User plus system CPU of the whole process, all threads, as getrusage reports it.
double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Summary {
    double mean = 0, p50 = 0, p95 = 0, max = 0;
};

// The vector is taken by value, so sorting leaves the caller's samples untouched. An empty vector
// gives all zeros.
Summary summary(std::vector<double> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    // The nearest rank, without interpolation: of 10 samples, p50 is v[5], the sixth smallest.
    s.p50 = v[v.size() / 2];
    // The min keeps the index in range. Of 10 samples, 10 * 0.95 = 9.5 truncates to 9, the
    // largest; of 100 samples, it gives index 95.
    s.p95 = v[std::min(v.size() - 1, size_t(double(v.size()) * 0.95))];
    s.max = v.back();
    return s;
}

std::string ms(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000);
    return text;
}

}  // namespace

double thread_cpu_seconds() {
    timespec t{};
    // Only the calling thread's CPU, so work done on other threads does not count in a frame.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Stats::Stats() {
    restart();
}

void Stats::restart() {
    start_ = std::chrono::steady_clock::now();
    start_cpu_ = process_cpu_seconds();
}

void Stats::print(std::ostream& out, double rate, double refresh) const {
    // The wall > 0 checks below guard the divisions for a print made at once.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double cpu = process_cpu_seconds() - start_cpu_;
    char line[256];
    std::snprintf(line,
                  sizeof line,
                  "stats: %zu panel frames in %.1f s (%.1f a second, %zu late), %zu with nothing to redraw\n",
                  frame_cpu_.size(),
                  wall,
                  wall > 0 ? double(frame_cpu_.size()) / wall : 0.0,
                  late_,
                  idle_frames_);
    out << line;
    // Present time is sampled apart from the frame's CPU, which the caller records with present
    // time already taken out.
    const Summary f = summary(frame_cpu_), fw = summary(frame_wall_), p = summary(present_cpu_);
    out << "stats: panel frame CPU (host frame, redraw, texture upload): mean " << ms(f.mean) << ", median "
        << ms(f.p50) << ", 95% " << ms(f.p95) << ", max " << ms(f.max) << "; wall: mean " << ms(fw.mean) << ", max "
        << ms(fw.max) << "\n";
    out << "stats: of it, medians: host frame " << ms(summary(host_cpu_).p50) << ", redraw "
        << ms(summary(redraw_cpu_).p50) << ", upload " << ms(summary(upload_cpu_).p50) << "\n";
    out << "stats: present CPU: " << present_cpu_.size() << " presents, mean " << ms(p.mean) << ", 95% " << ms(p.p95)
        << ", max " << ms(p.max) << "\n";
    // Latency samples exist only for inputs that reached a present.
    if (latency_.empty()) {
        out << "stats: input to present: no input\n";
    } else {
        const Summary l = summary(latency_);
        // The goal compares latency with one panel period plus one display refresh: at 18 Hz and
        // 60 Hz, that is 55.56 ms and 16.67 ms.
        out << "stats: input to present: " << latency_.size() << " inputs, mean " << ms(l.mean) << ", median "
            << ms(l.p50) << ", 95% " << ms(l.p95) << ", max " << ms(l.max) << " (goal: one panel frame, "
            << ms(1 / rate) << ", and one refresh, " << ms(refresh) << ")\n";
    }
    // Process CPU counts every thread, so this can pass 100 % when several threads run at once.
    std::snprintf(line,
                  sizeof line,
                  "stats: CPU %.2f s in %.1f s: %.2f %% of one core\n",
                  cpu,
                  wall,
                  wall > 0 ? 100 * cpu / wall : 0.0);
    out << line;
}

}  // namespace gaugehost::view
