// The host's limits, one home for each: what it refuses rather than run,
// so that no input can make it work or allocate without bound. The README
// lists them ("Limits"); each is refused with a one-line error.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gaugehost::limits {

// Files the user hands the host. Far above any real panel file, state file,
// flight file or panel picture.
inline constexpr size_t kTextFileBytes = 16u << 20;
inline constexpr size_t kPictureFileBytes = 64u << 20;
// Far above any gauge module (the main one with every picture is a few MiB).
inline constexpr size_t kModuleBytes = 256u << 20;

// A picture (a bitmap, a panel background, a rendered window) has at most
// this many pixels a side (Cairo's own limit; long digit strips come near
// it) and in all (2^26 pixels are 256 MiB of RGBA).
inline constexpr int kPictureSide = 32767;
inline constexpr uint64_t kPicturePixels = uint64_t(1) << 26;

// A window's size_mm and a gauge's position and size stay within this
// many panel units (a window is drawn one pixel a unit, times --scale).
inline constexpr double kPanelUnits = 16384;

// A module's records, as the loader copies and the checks walk them.
inline constexpr size_t kGauges = 4096;        // gauges in a module's table
inline constexpr size_t kImports = 64;         // entries of its ImportTable
inline constexpr int kElementDepth = 64;       // element lists nested
inline constexpr size_t kElements = 4096;      // elements in one gauge
inline constexpr size_t kListLength = 1024;    // elements in one list
inline constexpr size_t kMouseEntries = 4096;  // entries of a mouse list
inline constexpr int kParentDepth = 2;         // mouse-area parents nested
inline constexpr int kFailureBindings = 64;    // an element's failure list
// The text buffer a StringElement's callback writes into, NUL included.
inline constexpr size_t kTextCapacity = 128;

// Probe's actions: a few seconds of work each, and a document of a
// readable size.
inline constexpr long kFrames = 100000;      // one --frames
inline constexpr long kHoldRepeats = 10000;  // one --hold; a flight's holds starting on one frame

// Host time: one advance covers at most an hour; the models step by at
// most this much. A flight's host time, its frames and advances together,
// is within kFlightSeconds.
inline constexpr double kAdvanceSeconds = 3600;
inline constexpr double kModelStep = 0.05;

// Flights: frames of host time per second, and what a flight may cover.
inline constexpr double kFlightRate = 1000;
inline constexpr double kFlightSeconds = 4 * 3600;
inline constexpr size_t kFlightFrames = 1000000;
inline constexpr size_t kFlightSteps = 100000;
// The values a flight file holds (numbers, names, keys), each use of a YAML
// alias counting its values again: a small file cannot expand to more.
inline constexpr size_t kFlightValues = 2000000;

// A flight's plot: strips, and series drawn in one strip.
inline constexpr size_t kPlotRows = 24;
inline constexpr size_t kPlotSeries = 8;

}  // namespace gaugehost::limits
