/*
 * Runs one gauge of a loaded module through a fixed, seeded series of lives and reports on it
 * through a StressLog. GaugeStress loads the module into a Host, then places, installs and
 * connects instances and feeds their variables ordinary and extreme numbers, clicks, service
 * codes, failures and platform faults. After each frame it checks what the instances drew, which
 * events they sent and which sound objects they opened. Each step is logged before it runs, so a
 * crash can be matched to the last step. One Random, seeded from the plan's seed and the module's
 * and gauge's names, drives every choice, so a replay with the same seed repeats the same run. At
 * the end the module is loaded again in fresh hosts to watch the heap.
 */
#include "stress/stress.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "base/error.h"
#include "base/limits.h"
#include "draw/element_drawing.h"
#include "draw/image.h"
#include "engine/element_kinds.h"
#include "engine/host.h"
#include "engine/mouse.h"
#include "gauge_platform/audio.h"
#include "gauge_platform/platform.h"
#include "host_numbers.h"
#include "stress/report.h"
#include "stress/sanitizers.h"

namespace gaugehost {
namespace {

// Advances `state` by a fixed step and returns a mixed 64-bit word from it; two calls on the same
// starting state give the same word.
uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// xoshiro256**: the same numbers from one seed on every build, unlike the
// standard library's distributions, so a replay is exact.
class Random {
public:
    // Fills the four state words from successive splitmix outputs of the seed, so every seed, zero
    // included, gives a distinct and non-zero-looking state.
    explicit Random(uint64_t seed) {
        for (uint64_t& word : s_) word = splitmix(seed);
    }
    uint64_t next() {
        // The output is taken from s_[1] before the state moves on, so the first number already
        // depends on all of the seeding.
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // 0 ... n - 1.
    uint64_t below(uint64_t n) { return n ? next() % n : 0; }
    // Draws 0 to 99 and compares: chance(40) is true for 40 of the 100 outcomes, chance(0) never
    // and chance(100) always.
    bool chance(unsigned percent) { return below(100) < percent; }
    // The top 53 bits scaled by 2^-53 give a fraction in [0, 1), so the result lies in [low, high)
    // and never reaches high.
    double uniform(double low, double high) { return low + (high - low) * (double(next() >> 11) * 0x1p-53); }
    template <class T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(N)];
    }

private:
    // Called only with k of 7 and 45, so neither shift is by 0 or 64 bits.
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4];
};

// Numbers a simulator could give, from fractions of a travel to 32-bit codes.
double ordinary_value(Random& r) {
    // Exact values a gauge may meet at the edges of common integer and angle ranges, plus signed
    // zero and tiny positives, picked in a fifth of the draws.
    static constexpr double kMarks[] = {0,     -0.0,  1,       -1,          0.5,         16383,      16384,
                                        32767, 65535, 8388608, 2147483647,  -2147483648, 4294967295, 360,
                                        -360,  90,    -90,     DBL_EPSILON, 1e-300,      180,        0.001};
    // Ten equal cases: 30% in ±1000, 10% each for ±1e6, [0, 1), small integers, any 32-bit
    // unsigned and ±40000, and 20% from the marks.
    switch (r.below(10)) {
        case 0:
        case 1:
        case 2: return r.uniform(-1000, 1000);
        case 3: return r.uniform(-1e6, 1e6);
        case 4: return r.uniform(0, 1);
        // below(45) gives 0 to 44, so this case yields the whole numbers -5 to 39.
        case 5: return double(int64_t(r.below(45)) - 5);
        case 6: return double(uint32_t(r.next()));
        case 7: return r.uniform(-40000, 40000);
        default: return r.pick(kMarks);
    }
}

// Beyond anything a simulator gives: huge, tiny and not numbers at all.
double extreme_value(Random& r) {
    // NaNs of both signs, infinities, the double range's ends and denormals, and numbers just past
    // the 64-bit and 32-bit integer limits, where conversions to integers go out of range.
    static constexpr double kExtremes[] = {
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        DBL_MAX,
        -DBL_MAX,
        DBL_MIN,
        std::numeric_limits<double>::denorm_min(),
        1e300,
        -1e300,
        1e19,
        -1e19,
        9.3e18,
        -9.3e18,
        4294967296,
        -4294967297,
    };
    // Only 40% of draws are extreme, so most frames still mix in numbers a simulator could give.
    return r.chance(40) ? r.pick(kExtremes) : ordinary_value(r);
}

std::string point_text(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Default stream formatting, six significant digits: 1234567 prints as "1.23457e+06", NaN and
// infinities as the library spells them.
std::string number_text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The platform's faults, in its order.
std::vector<std::string> platform_faults() {
    std::vector<std::string> names;
    // The names come packed as NUL-terminated strings one after another, the list ending at an
    // empty name; each step skips past a name and its NUL.
    for (const char* name = platform_fault_names(); *name; name += std::strlen(name) + 1) names.emplace_back(name);
    return names;
}

// A bitmap's opaque pixels: where it draws. A needle's transparent
// corners may turn past a round face with nothing drawn there.
struct Opaque {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;        // their box, x1 and y1 past the last
    std::vector<std::pair<int, int>> outline;  // the corners of their convex hull
};

// The sign tells which way o, a, b turn and zero means they are collinear; it is computed in
// double so products of large coordinate differences cannot overflow int.
double cross(std::pair<int, int> o, std::pair<int, int> a, std::pair<int, int> b) {
    return double(a.first - o.first) * (b.second - o.second) - double(a.second - o.second) * (b.first - o.first);
}

// The convex hull of points (Andrew's monotone chain).
std::vector<std::pair<int, int>> convex_hull(std::vector<std::pair<int, int>> points) {
    // Sorting by x then y and dropping duplicates is what the chain needs; with fewer than three
    // distinct points they are returned as they are.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    // Room for both chains, since the hull cannot hold more than all points twice.
    std::vector<std::pair<int, int>> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain walks back from the last point; `lower` stops it from popping into the
    // finished lower chain.
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // Both chains end on the first point again, so the last entry is dropped; the corners come in
    // one turning order with no repeat.
    hull.resize(k - 1);
    return hull;
}

// The module's bitmaps by their opaque pixels, decoded once each.
class OpaqueBitmaps {
public:
    // Holds the source by reference, so it must outlive this cache; drawn_box makes a new cache
    // when the source's address changes.
    explicit OpaqueBitmaps(const BitmapSource& source) : source_(source) {}
    const BitmapSource& source() const { return source_; }

    // None when the bitmap is missing, cannot be decoded or draws nothing.
    const std::optional<Opaque>& of(uint32_t id) {
        // Failures are cached too, as an empty optional, so a missing or undecodable bitmap is
        // tried once.
        if (auto it = found_.find(id); it != found_.end()) return it->second;
        std::optional<Opaque> found;
        if (auto image = decode_png(source_.encoded(id), nullptr)) {
            // The box starts inverted (x0 at the width, x1 at 0) so the first opaque row's min and
            // max set it.
            Opaque o{image->width, image->height, 0, 0, {}};
            std::vector<std::pair<int, int>> corners;
            for (int y = 0; y < image->height; ++y) {
                // Only the leftmost and rightmost opaque pixels of a row matter for a box and a
                // convex outline; gaps between them are ignored.
                int left = -1, right = -1;
                for (int x = 0; x < image->width; ++x)
                    if (image->alpha(x, y) != 0) {
                        if (left < 0) left = x;
                        right = x;
                    }
                if (left < 0) continue;
                // The outline is left empty here and filled from the collected corners once every
                // row has been seen.
                o = {std::min(o.x0, left), std::min(o.y0, y), std::max(o.x1, right + 1), std::max(o.y1, y + 1), {}};
                // Each pixel row adds the corners of its opaque span at its top and bottom edge,
                // so the hull covers whole pixels: a row y = 2 opaque from x 3 to 5 adds (3, 2),
                // (6, 2), (3, 3) and (6, 3).
                for (int cy : {y, y + 1}) {
                    corners.emplace_back(left, cy);
                    corners.emplace_back(right + 1, cy);
                }
            }
            // With no opaque pixel the box stays inverted (or empty for a zero-width image) and
            // the bitmap counts as drawing nothing.
            if (o.x1 > o.x0) {
                o.outline = convex_hull(std::move(corners));
                found = std::move(o);
            }
        }
        // std::map keeps references to its values valid across later insertions, so the returned
        // reference can be held while other ids are looked up.
        return found_.emplace(id, std::move(found)).first->second;
    }

private:
    const BitmapSource& source_;
    std::map<uint32_t, std::optional<Opaque>> found_;
};

// Sizes only: a bitmap cut to a box, or to a single point of an outline,
// for the drawing columns to place.
class CutBitmaps : public BitmapSource {
public:
    explicit CutBitmaps(BitmapSize size) : size_(size) {}
    // Every id gets the same size, so any bitmap an element names is taken to be the cut one.
    std::optional<BitmapSize> size(uint32_t) const override { return size_; }

private:
    BitmapSize size_;
};

// The simulator's key events are numbered from 0x10000 up to 0x1FFFF.
constexpr KeyEvent kFirstKeyEvent = 0x10000;
// check_events reports any event id outside this inclusive range.
constexpr KeyEvent kLastKeyEvent = 0x1FFFF;

// Picture coordinates run to a few thousand pixels; well inside int, so
// nothing the host works out from them overflows.
constexpr int kFarAway = 1000000;

// Drives one gauge through its lives; one object per run, holding the host it works on, the
// instances alive in it and what has been reported so far so each finding is logged once.
class GaugeStress {
public:
    GaugeStress(const std::string& module_path, size_t index, const StressPlan& plan, StressLog& log)
        : path_(module_path), index_(index), plan_(plan), log_(log), random_(0) {}

    void run() {
        // Steps are logged before the work they name, so if the process dies the last step logged
        // is where it died.
        log_.step("load the module");
        {
            HostOptions options;
            // Every non-zero token a gauge looks up is remembered; these are the variables
            // set_values later fills.
            options.lookup_observer = [this](VariableToken token) {
                if (token != 0) read_.insert(token);
            };
            Host host(std::move(options));
            // host_ points at this stack Host only inside the block and is cleared before the
            // block ends; heap_after_lives points it at its own hosts in turn.
            host_ = &host;
            LoadedModule& module = host.load_module(path_);
            // The module stays mapped to the end (a reference of our own,
            // never let go), so that a sanitizer's report at exit can name
            // its functions and the lives in hosts of their own find it as
            // the first left it.
            (void)dlopen(std::filesystem::absolute(path_).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
            // The index is checked against the module's gauge table before use, and an error is
            // thrown rather than a finding logged.
            if (index_ >= module.gauges().size())
                throw HostError(path_ + ": no gauge " + std::to_string(index_) + " in its table");
            // This pointer into the module's table is still used by heap_after_lives after this
            // host is gone, which relies on the module staying mapped by the reference taken
            // above.
            gauge_ = module.gauges()[index_];
            name_ = gauge_->name ? gauge_->name : "";
            // Seeded only now, once the module's and gauge's names are known, so the sequence
            // depends on the plan's seed and on which gauge is stressed.
            random_ = Random(gauge_seed(plan_.seed, module.name(), name_));
            // Sound objects open before any instance exists; the baseline that check_events and
            // sound_objects_released compare against.
            devices_ = platform_audio_device_count();
            buffers_ = platform_audio_buffer_count();

            // The lives run in this order and share state: first_life learns the tokens and
            // failure keys the later lives use, and the earlier lives set sounded_, which
            // platform_fault_lives reads.
            first_life();
            lives_after();
            two_at_once();
            extreme_life();
            sound_objects_released();
            platform_fault_lives();
            log_.step("unload the module");
            host.unload();
            host_ = nullptr;
        }
        // Runs after the first host is destroyed, so its lives load the module into fresh hosts.
        heap_after_lives();
    }

private:
    // A fraction of the plan's frames, never below `least`: with 1000 frames share(0.45, 20) is
    // 450, with 10 frames it is 20.
    long share(double fraction, long least) const { return std::max(least, long(double(plan_.frames) * fraction)); }

    // Places the gauge with the first loaded module's bitmaps, handle and record, then installs
    // and connects it, logging before each call.
    size_t place(std::optional<std::string> parameters) {
        const size_t i = host_->place(*gauge_,
                                      parameters,
                                      &host_->modules().front()->bitmaps(),
                                      reinterpret_cast<uintptr_t>(host_->modules().front()->handle()),
                                      host_->modules().front().get());
        log_.step("install instance " + std::to_string(i) +
                  (parameters ? " with parameters \"" + printable(*parameters) + "\"" : " without parameters"));
        host_->install(i);
        log_.step("connect instance " + std::to_string(i));
        host_->connect(i);
        // Added to live_ only once connected, so check() looks at it from the next frame on.
        live_.push_back(i);
        // After connect, so tokens the gauge looks up on connect are already known and its
        // elements' own tokens are added.
        learn_tokens(i);
        return i;
    }

    void kill(size_t i) {
        log_.step("kill instance " + std::to_string(i));
        host_->kill(i);
        // Removes every copy of the index from live_, so check() stops looking at it.
        live_.erase(std::remove(live_.begin(), live_.end(), i), live_.end());
    }

    static std::string printable(const std::string& text) {
        std::string shown;
        // The first 60 bytes, printable ASCII kept and anything else or a double quote shown as
        // '?'; longer text gets "..." after it, so a 2000-byte parameter prints as 63 characters.
        for (unsigned char c : text.substr(0, 60)) shown += c >= 32 && c < 127 && c != '"' ? char(c) : '?';
        return text.size() > 60 ? shown + "..." : shown;
    }

    void learn_tokens(size_t i) {
        const Placed& p = host_->placed(i);
        for (size_t e = 0; e < p.instance->elements().size(); ++e) {
            const Element* element = p.instance->elements()[e];
            // Elements' tokens go into the same set as those seen by the lookup observer.
            add_read_tokens(element, p.states[e], read_);
            // A failure list ends at a null pointer or a zero key, and at most 4096 keys are kept
            // however many instances add to the set.
            for (const FailureBinding* f = element->failures; f && f->key != 0 && bound_.size() < 4096; ++f)
                bound_.insert(f->key);
        }
    }

    // ---- values and frames

    void set_values(bool extreme, unsigned change_percent) {
        // Each read token is changed with the given chance, so at 40% a frame changes roughly two
        // in five variables and keeps the rest.
        for (VariableToken token : read_)
            if (random_.chance(change_percent))
                host_->variables().set(token, extreme ? extreme_value(random_) : ordinary_value(random_));
    }

    void set_all(double value) {
        for (VariableToken token : read_) host_->variables().set(token, value);
    }

    // One frame of the live instances, then what they drew and sent.
    void frame(bool ordinary) {
        // Drawing checks run after the frame, so they look at what the frame just drew.
        host_->frame();
        check(ordinary);
    }

    void check(bool ordinary) {
        for (size_t i : live_) check_instance(i, ordinary);
        check_events();
    }

    // The key events sent since the last look, right after what sent them.
    void check_events() {
        HostActivity activity = host_->drain();
        // Each out-of-range id is reported once for the whole run, however often or by which
        // instance it is sent.
        for (const SentEvent& sent : activity.events)
            if ((sent.id < kFirstKeyEvent || sent.id > kLastKeyEvent) && reported_events_.insert(sent.id).second)
                log_.finding(stress_finding::kKeyEvent,
                             "event " + std::to_string(sent.id) + " (value " + std::to_string(sent.value) +
                                 ") is outside the simulator's key events, " + std::to_string(kFirstKeyEvent) + " to " +
                                 std::to_string(kLastKeyEvent),
                             "");
        // The play log is dropped at every check so it does not grow over a long run.
        platform_audio_clear_play_log();
        // Once any check sees more sound devices or buffers than the baseline, the gauge counts as
        // one that sounds, and its platform faults run in processes of their own.
        if (platform_audio_device_count() > devices_ || platform_audio_buffer_count() > buffers_) sounded_ = true;
    }

    std::string element_name(size_t e, const Element* element) const {
        const ElementKind* kind = element_kind(element->kind);
        // Elements are numbered from 1 in the finding, while the index e counts from 0.
        return "element " + std::to_string(e + 1) + " (" + (kind ? kind->name : "unknown kind") + ")";
    }

    // Both reports are kept per element index, not per instance, so an element reported in one
    // life is not reported again in a later one.
    void check_instance(size_t i, bool ordinary) {
        const Placed& p = host_->placed(i);
        const auto size = host_->size(i);
        for (size_t e = 0; e < p.instance->elements().size(); ++e) {
            const Element* element = p.instance->elements()[e];
            const ElementState& state = p.states[e];
            // Elements not drawn yet or hidden are skipped; their drawn state says nothing.
            if (!state.has_drawn || state.hidden) continue;
            // A needle's callback that makes NaN out of ordinary numbers: the
            // host cannot turn it and shows nothing.
            if (ordinary && element->kind == kKindNeedle && std::isnan(state.drawn.value)) {
                const Needle* needle = reinterpret_cast<const Needle*>(element);
                // Only needles with a value callback are reported, once per element index.
                if (needle->callback && reported_nan_.insert(e).second) {
                    const VariableToken token = needle->variable.token;
                    log_.finding(stress_finding::kNaN,
                                 element_name(e, element) + ": its value callback returned NaN" +
                                     (token ? " with token " + std::to_string(token) + " at " +
                                                  number_text(host_->variables().number(token))
                                            : std::string()),
                                 "");
                }
            }
            // Needs the gauge's size and bitmaps; an element reported as outside once is not
            // measured again, which also saves decoding.
            if (size && p.bitmaps && !reported_outside_.count(e)) {
                if (const auto box = drawn_box(element, state, *p.bitmaps, *size)) {
                    reported_outside_.insert(e);
                    log_.finding(
                        stress_finding::kOutside,
                        element_name(e, element) +
                            (element->kind == kKindNeedle ? " at value " + number_text(state.drawn.value) : "") +
                            " draws from " + number_text(std::round(box->x0)) + ", " +
                            number_text(std::round(box->y0)) + " to " + number_text(std::round(box->x1)) + ", " +
                            number_text(std::round(box->y1)) + ", beyond its gauge's " + std::to_string(size->width) +
                            " x " + std::to_string(size->height),
                        "");
                }
            }
        }
    }

    // Where an element draws, when that is beyond its gauge: its opaque
    // pixels as the kind's drawing column places them. A slider moves its
    // picture across the gauge by design, as far as its value takes it, and
    // the gauge's edge clips it; a text on a transparent box is checked by
    // where it starts, as how far it reaches depends on the font.
    std::optional<GaugeRect> drawn_box(const Element* element, const ElementState& state, const BitmapSource& bitmaps,
                                       BitmapSize gauge) {
        const ElementDrawing* drawing = element_drawing(element->kind);
        const ElementKind* kind = element_kind(element->kind);
        // Kinds without a drawing column or an extent are not measured, and sliders are never
        // reported.
        if (!drawing || !drawing->extent || !kind || element->kind == kKindSlider) return std::nullopt;
        uint32_t id = element->bitmap;
        // An icon draws the bitmap offset by its current image, so an icon showing no image is
        // skipped; a moving image and a sprite are measured by the bitmap after their own.
        if (element->kind == kKindIcon) {
            if (!state.image) return std::nullopt;
            id += uint32_t(*state.image);
        } else if (element->kind == kKindMovingImage || element->kind == kKindSprite) {
            id += 1;
        }
        // A copy of the record placed as if its bitmap were cut to its
        // opaque pixels.
        std::vector<std::max_align_t> copy(kind->record_size / sizeof(std::max_align_t) + 1);
        // The vector of max_align_t gives aligned storage of at least record_size bytes (the added
        // element covers any remainder), so the copy's position can be moved without touching the
        // gauge's record.
        std::memcpy(copy.data(), element, kind->record_size);
        Element* moved = reinterpret_cast<Element*>(copy.data());
        std::optional<GaugeRect> box;
        if (element->kind == kKindString) {
            box = drawing->extent(element, state, bitmaps);
            const StringElement* text = reinterpret_cast<const StringElement*>(element);
            // A transparent text box is shrunk to zero width at its start, so only where the text
            // begins is checked against the gauge.
            if (box && text->background_colour == 0) box->x1 = box->x0;
            if (!box) return std::nullopt;
        } else {
            // The cache is tied to one bitmap source; a different source (by address) starts a
            // fresh cache.
            if (!opaque_ || &opaque_->source() != &bitmaps) opaque_ = std::make_unique<OpaqueBitmaps>(bitmaps);
            const auto& cut = opaque_->of(id);
            if (!cut) return std::nullopt;
            if (element->kind == kKindNeedle) {
                // Over its scale only: past the ends of its table a needle
                // without stops goes round, as far as its value takes it.
                const Needle* needle = reinterpret_cast<const Needle*>(element);
                // The scale runs from the smallest to the largest table value, read up to the list
                // length limit; a table of fewer than two entries leaves the needle measured at
                // any value.
                if (needle->table && needle->table_count >= 2) {
                    double low = needle->table[0].value, high = low;
                    for (uint32_t t = 1; t < needle->table_count && t < limits::kListLength; ++t) {
                        low = std::min(low, needle->table[t].value);
                        high = std::max(high, needle->table[t].value);
                    }
                    // Written as a negated range test so that a NaN value, which fails both
                    // comparisons, is also skipped.
                    if (!(state.drawn.value >= low && state.drawn.value <= high)) return std::nullopt;
                }
                // Each corner of the outline, turned as the bitmap's own
                // corners are: a bitmap of one point at it.
                const CutBitmaps point({0, 0});
                for (const auto& [px, py] : cut->outline) {
                    // Moving the pivot by the corner's offset puts the zero-size bitmap's origin
                    // where that corner of the real bitmap would be, so the extent is where that
                    // corner turns to.
                    moved->pivot_x = element->pivot_x - px;
                    moved->pivot_y = element->pivot_y - py;
                    const auto at = drawing->extent(moved, state, point);
                    if (!at) return std::nullopt;
                    // The union of every turned corner's point, which bounds the turned opaque
                    // outline.
                    box = box ? GaugeRect{std::min(box->x0, at->x0),
                                          std::min(box->y0, at->y0),
                                          std::max(box->x1, at->x1),
                                          std::max(box->y1, at->y1)}
                              : *at;
                }
            } else {
                // Moving the element by the opaque box's origin and giving the box's size makes
                // the column place only the opaque pixels.
                moved->x += cut->x0;
                moved->y += cut->y0;
                box = drawing->extent(moved, state, CutBitmaps({cut->x1 - cut->x0, cut->y1 - cut->y0}));
            }
        }
        // A turned corner's rounding, and the filter's edge.
        constexpr double kSlack = 1.0;
        if (box && (box->x0 < -kSlack || box->y0 < -kSlack || box->x1 > gauge.width + kSlack ||
                    box->y1 > gauge.height + kSlack))
            return box;
        return std::nullopt;
    }

    void frames(long count, bool extreme, const std::string& what) {
        for (long f = 0; f < count; ++f) {
            // One step per frame, numbered from 1, so a crash names the frame it came in.
            log_.step("frame " + std::to_string(f + 1) + " of " + std::to_string(count) + ", " + what);
            // The first frame sets every read variable, the rest change 40% of them.
            set_values(extreme, f == 0 ? 100 : 40);
            if (!live_.empty() && random_.chance(12)) random_click(live_[random_.below(live_.size())]);
            // Extreme runs check drawing but skip the NaN report, which only counts for ordinary
            // numbers.
            frame(!extreme);
        }
    }

    // ---- the mouse

    struct Point {
        // A click's coordinates and a phrase naming where they lie, used in the step text.
        int x, y;
        const char* where;
    };

    // A point of a box, held within the ints a click takes (a box may reach
    // past them).
    static Point at(int64_t x, int64_t y, const char* where) {
        // Clamping the 64-bit sums keeps points built from huge boxes inside int instead of
        // wrapping.
        const auto held = [](int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
        return {held(x), held(y), where};
    }

    static std::vector<Point> points_of(const Box& b) {
        // A zero or negative size counts as one pixel, so right and bottom are never left of or
        // above the box's start: a box at x 10, 20 wide, has right 29.
        const int64_t right = b.x + std::max<int64_t>(b.width, 1) - 1,
                      bottom = b.y + std::max<int64_t>(b.height, 1) - 1;
        // The centre must stay fifth: every_area takes points[4] as where a drag starts.
        return {
            at(b.x, b.y, "its top-left corner"),
            at(right, b.y, "its top-right corner"),
            at(b.x, bottom, "its bottom-left corner"),
            at(right, bottom, "its bottom-right corner"),
            at(b.x + b.width / 2, b.y + b.height / 2, "its centre"),
            at(b.x - 1, b.y - 1, "just beyond its top-left corner"),
            at(right + 1, bottom + 1, "just beyond its bottom-right corner"),
            at(b.x - b.width, b.y + b.height / 2, "beyond its left edge"),
            at(right + b.width, b.y + b.height / 2, "beyond its right edge"),
            at(b.x + b.width / 2, b.y - b.height, "beyond its top edge"),
            at(b.x + b.width / 2, bottom + b.height, "beyond its bottom edge"),
            at(-kFarAway, -kFarAway, "far beyond the gauge, up and left"),
            at(kFarAway, kFarAway, "far beyond the gauge, down and right"),
        };
    }

    std::vector<PlacedArea> areas(size_t i) {
        const Placed& p = host_->placed(i);
        // Areas are placed against the gauge's size when the host knows it.
        return place_areas(p.instance->mouse_areas(), host_->size(i));
    }

    void random_click(size_t i) {
        // A gauge of unknown size is clicked as if it were 100 by 100.
        const auto size = host_->size(i).value_or(BitmapSize{100, 100});
        // Reaches half the gauge past each side: width 100 gives below(201), 0 to 200, minus 50,
        // so x runs from -50 to 150.
        const int x = int(random_.below(uint64_t(size.width) * 2 + 1)) - size.width / 2;
        const int y = int(random_.below(uint64_t(size.height) * 2 + 1)) - size.height / 2;
        static constexpr ClickKind kKinds[] = {ClickKind::Press, ClickKind::Repeat, ClickKind::Drag};
        const ClickKind kind = random_.pick(kKinds);
        log_.step(std::string(kind == ClickKind::Press    ? "press"
                              : kind == ClickKind::Repeat ? "repeat"
                                                          : "drag") +
                  " on instance " + std::to_string(i) + " at " + point_text(x, y));
        // Events are checked right after the click so each one follows the step that caused it.
        host_->click(i, x, y, kind);
        check_events();
    }

    // Every area pressed, held and dragged at its corners, its centre and
    // beyond its edges; then the gauge's own corners and beyond.
    void every_area(size_t i, bool ordinary) {
        const auto size = host_->size(i);
        std::vector<std::pair<std::string, Box>> boxes;
        // The mouse areas first, then the whole gauge when its size is known.
        for (const PlacedArea& area : areas(i))
            boxes.emplace_back("area " + std::to_string(area.index) + " (mouse list position)", area.box);
        if (size) boxes.emplace_back("the gauge", Box{0, 0, size->width, size->height});
        for (const auto& [name, box] : boxes) {
            const auto points = points_of(box);
            const std::string on = " on instance " + std::to_string(i) + ", " + name;
            for (const Point& p : points) {
                log_.step("press" + on + " at " + point_text(p.x, p.y) + ", " + p.where);
                host_->click(i, p.x, p.y, ClickKind::Press);
                check_events();
                log_.step("hold" + on + " at " + point_text(p.x, p.y) + ", " + p.where);
                // A press held for 12 units of the host's hold, at the same point.
                host_->hold(i, p.x, p.y, 12);
                check_events();
            }
            const Point& centre = points[4];
            log_.step("press" + on + " at its centre " + point_text(centre.x, centre.y) + " to drag");
            // A press at the centre starts a drag that visits every point in turn.
            host_->press(i, centre.x, centre.y);
            check_events();
            for (const Point& p : points) {
                log_.step("drag" + on + " to " + point_text(p.x, p.y) + ", " + p.where);
                host_->click(i, p.x, p.y, ClickKind::Drag);
                check_events();
            }
            log_.step("frame after the clicks" + on);
            // One frame per box, so what the clicks changed is drawn and checked before the next
            // box.
            frame(ordinary);
        }
    }

    void centres(size_t i, bool ordinary) {
        for (const PlacedArea& area : areas(i)) {
            // Integer halves: a 5-wide area at x 10 is pressed at x 12.
            const int x = area.box.x + area.box.width / 2, y = area.box.y + area.box.height / 2;
            log_.step("press on instance " + std::to_string(i) + ", area " + std::to_string(area.index) +
                      " at its centre " + point_text(x, y));
            host_->click(i, x, y, ClickKind::Press);
            check_events();
        }
        frame(ordinary);
    }

    // ---- the lives of instances

    void first_life() {
        const size_t i = place(std::nullopt);
        log_.step("frame 1 with every variable zero");
        // Every variable is still zero here, as nothing has been set yet.
        frame(true);
        frames(share(0.45, 20), false, "ordinary values");
        every_area(i, true);
        service_codes(i);
        failures(i);
        kill(i);
    }

    // Codes the host sends at the stages of a life, and some it never
    // sends, in an order no host keeps to.
    void service_codes(size_t i) {
        // The life-stage codes in duplicated and shuffled order, plus codes outside them, the
        // int32 ends included.
        static constexpr int32_t kCodes[] = {kServiceInstall,
                                             kServicePreUpdate,
                                             kServicePreUpdate,
                                             kServicePreKill,
                                             kServiceKill,
                                             kServiceConnect,
                                             kServiceConnect,
                                             0,
                                             1,
                                             3,
                                             7,
                                             15,
                                             99,
                                             -1,
                                             INT32_MIN,
                                             INT32_MAX};
        // Forty picks with replacement, each sometimes followed by a click and, half the time, by
        // new values and a frame.
        for (int n = 0; n < 40; ++n) {
            const int32_t code = random_.pick(kCodes);
            log_.step("service code " + std::to_string(code) + " to instance " + std::to_string(i) + " (" +
                      std::to_string(n + 1) + " of 40 in random order)");
            host_->service(i, code);
            check_events();
            if (random_.chance(30)) random_click(i);
            if (random_.chance(50)) {
                set_values(false, 30);
                log_.step("frame after service code " + std::to_string(code));
                frame(true);
            }
        }
        log_.step("service codes 2 and 14 to instance " + std::to_string(i) + ", to settle it");
        // The instance gets the install and connect codes again before its next frame.
        host_->service(i, kServiceInstall);
        host_->service(i, kServiceConnect);
        frame(true);
    }

    void failures(size_t i) {
        // The keys the gauge's failure lists name, plus 1 to 63 whether named or not; the set
        // keeps each key once.
        std::set<uint32_t> keys = bound_;
        for (uint32_t key = 1; key < 64; ++key) keys.insert(key);
        VariableStore& variables = host_->variables();
        for (uint32_t key : keys) {
            // Each key is turned on for two frames with a possible click between, then off for a
            // frame, so both edges are seen.
            log_.step("failure " + std::to_string(key) + " on");
            variables.set_failure(key, true);
            set_values(false, 50);
            frame(false);
            if (random_.chance(20)) random_click(i);
            frame(false);
            log_.step("failure " + std::to_string(key) + " off");
            variables.set_failure(key, false);
            frame(false);
        }
        log_.step("every failure on at once");
        // All keys at once, for four frames, with every area clicked before they go off again.
        for (uint32_t key : keys) variables.set_failure(key, true);
        for (int f = 0; f < 4; ++f) {
            set_values(false, 50);
            frame(false);
        }
        every_area(i, false);
        log_.step("every failure off");
        for (uint32_t key : keys) variables.set_failure(key, false);
        frame(false);
    }

    std::string random_parameters() {
        static constexpr const char* kCommon[] = {"", "0", "1", "2", "3", "4", "9", "-1", " 2", "2 /x"};
        // Half of the draws pick a common string, the empty one included; the other half build
        // random text.
        switch (random_.below(4)) {
            case 0:
            case 1: return random_.pick(kCommon);
            default: {
                // One to 40 characters usually, and one in five times up to 2000.
                std::string text(random_.below(random_.chance(20) ? 2000 : 40) + 1, ' ');
                // Printable, or now and then any byte but NUL (not UTF-8).
                const bool any_byte = random_.chance(25);
                // A quarter of the texts may hold any byte from 1 to 255; the rest only 32 to 126.
                for (char& c : text) c = char(any_byte ? 1 + random_.below(255) : 32 + random_.below(95));
                return text;
            }
        }
    }

    void lives_after() {
        for (int life = 0; life < 5; ++life) {
            // Five short lives in turn: the first without parameters, the others with random ones.
            const size_t i = place(life == 0 ? std::nullopt : std::optional(random_parameters()));
            frames(share(0.02, 3), false, "ordinary values, reinstalled");
            centres(i, true);
            kill(i);
        }
    }

    void two_at_once() {
        // Two instances live together and the first dies first, so the second runs on alone after
        // it.
        const size_t a = place(std::nullopt);
        const size_t b = place(random_parameters());
        frames(share(0.08, 10), false, "ordinary values, two instances");
        every_area(a, true);
        every_area(b, true);
        kill(a);
        frames(share(0.02, 3), false, "ordinary values, the second instance alone");
        centres(b, true);
        kill(b);
    }

    void extreme_life() {
        const size_t i = place(std::nullopt);
        // Each value is set on every read variable at once, followed by a frame and every area
        // clicked.
        static constexpr double kEveryone[] = {std::numeric_limits<double>::quiet_NaN(),
                                               std::numeric_limits<double>::infinity(),
                                               -std::numeric_limits<double>::infinity(),
                                               DBL_MAX,
                                               -DBL_MAX,
                                               0};
        for (double v : kEveryone) {
            log_.step("frame with every variable " + number_text(v));
            set_all(v);
            frame(false);
            every_area(i, false);
        }
        // Then frames where most variables move to extreme values and the rest stay.
        frames(share(0.3, 20), true, "extreme values");
        every_area(i, false);
        kill(i);
    }

    // A gauge lets go of the sound objects it made when its last instance
    // is killed.
    void sound_objects_released() {
        log_.step("every instance killed: the platform's sound objects");
        // Runs after every life so far has killed its instances; counts above the baseline taken
        // at load are reported.
        const uint32_t devices = platform_audio_device_count(), buffers = platform_audio_buffer_count();
        // The shown counts are the differences clamped at zero, so a count below its baseline
        // shows 0 beside the one that grew.
        if (devices > devices_ || buffers > buffers_)
            log_.finding(stress_finding::kLeak,
                         std::to_string(devices - std::min(devices, devices_)) + " sound device(s) and " +
                             std::to_string(buffers - std::min(buffers, buffers_)) +
                             " sound buffer(s) still open after every instance was killed",
                         "");
    }

    // Each platform fault in a life of its own: from install on, and from
    // a click on. Sound goes off for the whole module at its first fault,
    // so a gauge that sounds takes each in a process of its own.
    void platform_fault_lives() {
        // Read once before the loop; the fault lives run here can still set sounded_, but the
        // choice stays the one made by the earlier lives.
        const bool sounds = sounded_;
        for (const std::string& fault : platform_faults()) {
            // A gauge that never sounded runs each fault life in this process.
            if (!sounds) {
                fault_life(fault);
                continue;
            }
            log_.step("platform fault '" + fault + "': a process of its own");
            const pid_t pid = fork();
            // The child runs the fault life, unloads the module and exits with 0; its steps and
            // findings go through its copy of log_.
            if (pid == 0) {
                fault_life(fault);
                host_->unload();
                std::exit(0);
            }
            int status = 0;
            // A failed fork or a wait that does not return this child is logged as an error, and
            // the next fault is tried.
            if (pid < 0 || waitpid(pid, &status, 0) != pid) {
                log_.finding(
                    stress_finding::kError, "cannot start a process for the platform's '" + fault + "' fault", "");
                continue;
            }
            // A signal is a crash, a non-zero exit status an exit finding; a clean exit adds
            // nothing.
            if (WIFSIGNALED(status))
                log_.finding(stress_finding::kCrash,
                             signal_text(WTERMSIG(status)) + " while the platform's '" + fault + "' operation failed",
                             "");
            else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                log_.finding(stress_finding::kExit,
                             "exit status " + std::to_string(WEXITSTATUS(status)) + " while the platform's '" + fault +
                                 "' operation failed",
                             "");
        }
    }

    void fault_life(const std::string& fault) {
        log_.step("platform fault '" + fault + "' from install on");
        // The fault is set before the instance is placed, so it holds from install on.
        platform_set_fault(fault.c_str(), 1);
        size_t i = place(std::nullopt);
        frames(3, false, "the platform's '" + fault + "' failing");
        centres(i, true);
        kill(i);
        // Faults are cleared before the second instance, so it installs normally and only its
        // later clicks and frames meet the fault.
        platform_clear_faults();
        i = place(std::nullopt);
        centres(i, true);
        log_.step("platform fault '" + fault + "' from a click on");
        platform_set_fault(fault.c_str(), 1);
        centres(i, true);
        frames(2, false, "the platform's '" + fault + "' failing");
        kill(i);
        platform_clear_faults();
    }

    // Outside a sanitizer build, memory a life leaks shows as the bytes in
    // use growing with every life. (AddressSanitizer's leak check names
    // the allocation instead, when the process ends.)
    void heap_after_lives() {
        // Under AddressSanitizer its leak check reports at exit, so this count is skipped.
        if (kUnderAddressSanitizer) return;
        // Eight lives; the first three only set the starting count, as the heap settles.
        constexpr int kLives = 8, kWarmUp = 3;
        size_t before = 0, grew = 0;
        int growing = 0;
        for (int life = 0; life < kLives; ++life) {
            log_.step("heap: life " + std::to_string(life + 1) + " of " + std::to_string(kLives) +
                      " in a host of its own");
            {
                // A default Host, without the lookup observer, fed the tokens learnt by the
                // earlier lives.
                Host host;
                // host_ is set because areas() reads the instance and size through it.
                host_ = &host;
                host.load_module(path_);
                const size_t i = host.place(*gauge_,
                                            std::nullopt,
                                            &host.modules().front()->bitmaps(),
                                            reinterpret_cast<uintptr_t>(host.modules().front()->handle()),
                                            host.modules().front().get());
                host.install(i);
                host.connect(i);
                for (VariableToken token : read_) host.variables().set(token, 1);
                host.frame();
                for (const PlacedArea& area : areas(i))
                    host.click(i, area.box.x + area.box.width / 2, area.box.y + area.box.height / 2);
                host.frame();
                host.kill(i);
                host.unload();
                // Drained so events kept by the host are dropped before the heap is measured.
                host.drain();
                host_ = nullptr;
            }
            platform_audio_clear_play_log();
            // Bytes in use by malloc after the host is gone.
            const size_t in_use = mallinfo2().uordblks;
            // Lives 4 to 8 each compare with the one before, five comparisons in all.
            if (life >= kWarmUp) {
                if (in_use > before) {
                    ++growing;
                    grew += in_use - before;
                }
            }
            before = in_use;
        }
        // Reported only when every one of those five lives grew; the amount is the mean: 512 more
        // bytes after each gives 2560 over five, shown as 512.
        if (growing == kLives - kWarmUp)
            log_.finding(stress_finding::kLeak,
                         std::to_string(grew / (kLives - kWarmUp)) +
                             " bytes more in use after each life (install, frames, clicks, kill, unload)",
                         "");
    }

    std::string path_;
    size_t index_;
    const StressPlan& plan_;
    StressLog& log_;
    Random random_;
    Host* host_ = nullptr;
    Gauge* gauge_ = nullptr;
    std::string name_;
    std::vector<size_t> live_;
    // The variable tokens set_values and set_all write.
    std::set<VariableToken> read_;
    std::set<uint32_t> bound_;
    // Element indexes already reported for NaN and for drawing outside, shared across instances
    // and lives.
    std::set<size_t> reported_nan_, reported_outside_;
    std::unique_ptr<OpaqueBitmaps> opaque_;
    std::set<KeyEvent> reported_events_;
    // Sound device and buffer counts taken at load, the baseline for sounded_ and for the release
    // check.
    uint32_t devices_ = 0, buffers_ = 0;
    bool sounded_ = false;
};

}  // namespace

// The same seed, module name and gauge name always give the same value, so a gauge's run can be
// replayed alone.
uint64_t gauge_seed(uint64_t seed, const std::string& module_name, const std::string& gauge_name) {
    // FNV-1a of "MODULE!GAUGE", mixed into the run's seed.
    uint64_t hash = 0xCBF29CE484222325ull;
    // The '!' between the names keeps "ab" with "c" apart from "a" with "bc".
    for (unsigned char c : module_name + "!" + gauge_name) hash = (hash ^ c) * 0x100000001B3ull;
    uint64_t state = seed ^ hash;
    // XORing the hash into the seed and mixing once spreads a one-bit change in either over the
    // whole result.
    return splitmix(state);
}

void stress_gauge(const std::string& module_path, size_t index, const StressPlan& plan, StressLog& log) {
    // One GaugeStress per call; errors thrown while loading or finding the gauge pass to the
    // caller.
    GaugeStress(module_path, index, plan, log).run();
}

}  // namespace gaugehost
