// A flight file played on the host frame by frame, to PNG frames, an
// animation, a trace of JSON lines, a time plot and a recording; the
// flight's own checks decide the exit status. Beside a live source the
// flight's panel, steps and checks run in wall time while the source sets
// the variables.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace gaugehost {

class LiveSource;

struct PlayOptions {
    std::string flight;
    std::string output;  // folder for frames, animation and plot; none: no pictures, no plot
    std::optional<double> from, to;
    std::string trace;  // JSON lines; "-" the standard output
    std::optional<std::string> plot;
    std::string format = "webp";  // webp, gif, mp4 or none
    std::optional<double> scale;
    long every = 1;
    int quality = 80;
    bool pictures = true;
    bool strict = false;
    std::string record;
    std::optional<std::string> lighting;  // day, night or auto: instead of the flight's
    bool progress = false;                // a bar on `err`, rewritten in place
    // A live source polled before each frame; frames then run in wall
    // time, with the host's models off and host time the source's. Null:
    // a flight on host time alone.
    LiveSource* live = nullptr;
    std::optional<double> duration;  // wall seconds of a live run
};

// Plays the flight; prints what it wrote, one path a line, and the checks'
// result. Returns 0, or 1 when a check failed. Throws HostError for a bad
// flight or output.
int play_flight(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gaugehost
