// What `view --stats` prints on exit: the panel frames' work (host frame,
// redraw and texture upload), the presents, the time from an input event
// to the present that shows it, and the CPU the process used.
#pragma once

#include <chrono>
#include <iosfwd>
#include <vector>

namespace gaugehost::view {

// CPU time of the calling thread, seconds.
double thread_cpu_seconds();

class Stats {
public:
    Stats();
    // From now: the time before the loop (loading, the first pictures) is
    // not the loop's.
    void restart();
    // A panel frame's CPU time, and of it the host's frame (sources,
    // actions, the frame, the drain, the trace), the canvases' redraw and
    // the texture uploads.
    void frame(double cpu_seconds, double host, double redraw, double upload, double wall_seconds, bool late) {
        frame_cpu_.push_back(cpu_seconds);
        host_cpu_.push_back(host);
        redraw_cpu_.push_back(redraw);
        upload_cpu_.push_back(upload);
        frame_wall_.push_back(wall_seconds);
        late_ += late;
    }
    void present(double cpu_seconds) { present_cpu_.push_back(cpu_seconds); }
    void latency(double seconds) { latency_.push_back(seconds); }
    // Frames run while the windows were on screen, and whether something
    // moved in them.
    void idle_frame(bool idle) { idle_frames_ += idle; }

    void print(std::ostream& out, double rate, double refresh) const;

private:
    std::chrono::steady_clock::time_point start_;
    double start_cpu_ = 0;
    std::vector<double> frame_cpu_, host_cpu_, redraw_cpu_, upload_cpu_, frame_wall_, present_cpu_, latency_;
    size_t late_ = 0, idle_frames_ = 0;
};

}  // namespace gaugehost::view
