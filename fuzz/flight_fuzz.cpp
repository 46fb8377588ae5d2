// Flight files on arbitrary text: every refusal is a HostError naming the
// file, and what is accepted writes back as a flight that reads again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "formats/flight_yaml/flight_yaml.h"
#include "session/flight.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    gaugehost::Flight flight;
    try {
        flight = gaugehost::parse_flight(text, "fuzz.yaml");
    } catch (const gaugehost::HostError& e) {
        if (std::string(e.what()).rfind("fuzz.yaml", 0) != 0) __builtin_trap();
        return 0;
    }
    if (!(flight.rate > 0) || gaugehost::flight_frame_count(flight) > gaugehost::limits::kFlightFrames)
        __builtin_trap();
    // As a recording of itself: every step at the frame it would start on.
    gaugehost::Recording recording;
    recording.flight = flight;
    recording.flight.steps.clear();
    recording.frames = gaugehost::flight_frame_count(flight);
    for (const gaugehost::Action& step : flight.steps) {
        const size_t frame = gaugehost::frame_at(step.at, flight.rate);
        // Steps after the last frame never start, and are not recorded.
        if (step.kind != gaugehost::Action::Expect && frame < recording.frames)
            recording.steps.push_back({frame, step});
    }
    const std::string written = gaugehost::write_flight(recording);
    try {
        gaugehost::parse_flight(written, "again.yaml");
    } catch (const gaugehost::HostError&) {
        __builtin_trap();
    }
    return 0;
}
