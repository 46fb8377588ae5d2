// What the host does with the key events of the gauges it knows: the
// variables each event moves and the panel windows it opens and closes, as
// the simulator would.
#include "engine/effects.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "base/error.h"
#include "host_numbers.h"

namespace gaugehost {

namespace {

// COM and NAV radio frequencies: the host keeps the binary-coded-decimal
// code 1 D3 D2 . D1 D0 MHz of the active frequency.
// Whole steps wrap within the band; a fraction step moves one channel and
// wraps within its megahertz without carrying, as the radios' inner knob
// does. A code that is no frequency of the band steps from its lowest one.
uint32_t radio_frequency_step(uint32_t code, RadioBand band, int whole, int channels) {
    const int d3 = (code >> 12) & 0xF, d2 = (code >> 8) & 0xF, d1 = (code >> 4) & 0xF, d0 = code & 0xF;
    int mhz = 100 + 10 * d3 + d2;
    int decimals = 10 * d1 + d0;  // tens of kilohertz
    if (code > 0xFFFF || d2 > 9 || d1 > 9 || d0 > 9 || mhz < band.low_mhz || mhz > band.high_mhz) {
        mhz = band.low_mhz;
        decimals = 0;
    }
    const int count = 1000 / band.channel_khz;
    auto channel_decimals = [&](int k) { return k * band.channel_khz / 10; };
    int channel = count - 1;  // the channel the decimals stand for (or the one below)
    while (channel > 0 && channel_decimals(channel) > decimals) --channel;
    const int span = band.high_mhz - band.low_mhz + 1;
    mhz = band.low_mhz + ((mhz - band.low_mhz + whole) % span + span) % span;
    if (channels != 0) {
        channel = ((channel + channels) % count + count) % count;
        decimals = channel_decimals(channel);
    }
    const int tens_units = mhz - 100;
    return uint32_t((tens_units / 10) << 12 | (tens_units % 10) << 8 | (decimals / 10) << 4 | (decimals % 10));
}

// One binary-coded-decimal digit of a code, the nibble at `shift`, stepped
// within 0 ... range - 1 with wrap and no carry into the next digit, as the
// radios' knobs and thumbwheels do. A digit beyond its range steps from
// its value modulo the range.
uint32_t digit_step(uint32_t code, int shift, int range, int step) {
    const int digit = int(code >> shift & 0xF) % range;
    const int next = ((digit + step) % range + range) % range;
    return (code & ~(0xFu << shift)) | uint32_t(next) << shift;
}

// The ADF's hundreds knob turns the thousands and hundreds together, 0 ...
// 19 hundreds with wrap: the hundreds digit in bits 8 ... 11 of the main
// code, the thousands as the 0x100 flag of the extended code.
void adf_hundreds_step(VariableStore& variables, int step) {
    uint32_t main = variables.code(token::adf_frequency);
    uint32_t extended = variables.code(token::adf_extended_frequency);
    const int hundreds = int(main >> 8 & 0xF) % 10 + (extended >= 0x100 ? 10 : 0);
    const int next = ((hundreds + step) % 20 + 20) % 20;
    main = (main & 0xFFu) | uint32_t(next % 10) << 8;
    extended = (extended & 0xFFu) | (next >= 10 ? 0x100u : 0u);
    variables.set_code(token::adf_frequency, main);
    variables.set_code(token::adf_extended_frequency, extended);
}

// The time of day split into its hour, minute and seconds (fraction kept),
// read within one day; a clock that is no number reads as midnight.
struct TimeOfDay {
    int hour = 0, minute = 0;
    double seconds = 0;
};

TimeOfDay split_time_of_day(double clock) {
    constexpr double kDay = 86400;
    double t = std::isfinite(clock) ? std::fmod(clock, kDay) : 0;
    if (t < 0) t += kDay;
    if (t >= kDay) t = 0;  // fmod of a tiny negative can round up to a whole day
    TimeOfDay parts;
    parts.hour = int(t / 3600);
    parts.minute = int((t - parts.hour * 3600.0) / 60);
    parts.seconds = t - parts.hour * 3600.0 - parts.minute * 60.0;
    return parts;
}

double join_time_of_day(const TimeOfDay& t) {
    return t.hour * 3600.0 + t.minute * 60.0 + t.seconds;
}

// The flap handle's detents, up to full. A step goes from the detent the
// handle is at (or the nearest one) to the next, stopping at the ends.
void flaps_detent_step(VariableStore& variables, int step) {
    constexpr double kDetents[] = {0, 8192, 16383};
    constexpr int kCount = int(std::size(kDetents));
    const double v = variables.number(token::flaps_handle);
    int nearest = 0;
    for (int i = 1; i < kCount; ++i)
        if (std::isfinite(v) && std::abs(v - kDetents[i]) < std::abs(v - kDetents[nearest])) nearest = i;
    variables.set(token::flaps_handle, kDetents[std::clamp(nearest + step, 0, kCount - 1)]);
}

// ---------------------------------------------------------------------------
// The effects, each reading the fields of its row it names.

// A switch that is on while its variable is above 0 flips to 0 or to its
// "on" value, whatever odd value it held, so a click always flips the
// picture.
void toggle_above_zero(EffectContext& c, const EffectRow& row, uint32_t) {
    c.variables.set(row.token, c.variables.number(row.token) > 0 ? 0 : row.value);
}

// A switch that is on while its variable is not 0 (a NaN included) flips
// to 0, or to its "on" value from 0.
void toggle_nonzero(EffectContext& c, const EffectRow& row, uint32_t) {
    c.variables.set(row.token, c.variables.number(row.token) != 0 ? 0 : row.value);
}

void set_value(EffectContext& c, const EffectRow& row, uint32_t) {
    c.variables.set(row.token, row.value);
}

void set_code(EffectContext& c, const EffectRow& row, uint32_t) {
    c.variables.set_code(row.token, row.code);
}

// The whole degrees sent, read as signed, so a knob stepping from a
// negative heading sets a negative one.
void set_signed_value(EffectContext& c, const EffectRow& row, uint32_t value) {
    c.variables.set(row.token, static_cast<int32_t>(value));
}

// A lever set to the value / 16384 of its travel.
void set_travel(EffectContext& c, const EffectRow& row, uint32_t value) {
    constexpr double kFullTravel = 16384;
    c.variables.set(row.token, double(value) / kFullTravel);
}

// A setting stepped within the range its control can reach; one that is no
// number steps from 0.
void clamped_step(EffectContext& c, const EffectRow& row, uint32_t) {
    double v = c.variables.number(row.token);
    if (!std::isfinite(v)) v = 0;
    c.variables.set(row.token, std::clamp(v + row.step, row.minimum, row.maximum));
}

void radio_step(EffectContext& c, const EffectRow& row, uint32_t) {
    c.variables.set_code(row.token,
                         radio_frequency_step(c.variables.code(row.token), row.band, row.whole, row.channels));
}

void bcd_digit_step(EffectContext& c, const EffectRow& row, uint32_t) {
    c.variables.set_code(row.token, digit_step(c.variables.code(row.token), row.shift, row.range, int(row.step)));
}

void adf_hundreds(EffectContext& c, const EffectRow& row, uint32_t) {
    adf_hundreds_step(c.variables, int(row.step));
}

void flaps_detent(EffectContext& c, const EffectRow& row, uint32_t) {
    flaps_detent_step(c.variables, int(row.step));
}

// The hour (0 ... 23) of the time of day, the rest of it kept; a value
// beyond its range changes nothing.
void clock_hours(EffectContext& c, const EffectRow&, uint32_t hour) {
    if (hour > 23) return;
    TimeOfDay t = split_time_of_day(c.clock.time_of_day());
    t.hour = int(hour);
    c.clock.set_time_of_day(join_time_of_day(t));
}

// The minute (0 ... 59) likewise.
void clock_minutes(EffectContext& c, const EffectRow&, uint32_t minute) {
    if (minute > 59) return;
    TimeOfDay t = split_time_of_day(c.clock.time_of_day());
    t.minute = int(minute);
    c.clock.set_time_of_day(join_time_of_day(t));
}

// Panel windows, the window identifier as the value.
void window_toggle(EffectContext& c, const EffectRow&, uint32_t window) {
    c.windows.toggle(window);
}
void window_open(EffectContext& c, const EffectRow&, uint32_t window) {
    c.windows.set_open(window, true);
}
void window_close(EffectContext& c, const EffectRow&, uint32_t window) {
    c.windows.set_open(window, false);
}

// The simulator's own tool windows, opened as placeholders.
void open_tool(EffectContext& c, const EffectRow& row, uint32_t) {
    c.windows.open_tool(row.tool);
}

constexpr RadioBand kCom{.low_mhz = 118, .high_mhz = 136, .channel_khz = 25};
constexpr RadioBand kNav{.low_mhz = 108, .high_mhz = 117, .channel_khz = 50};
constexpr double kBrakeSet = 32767;
// 400 clicks from stop to stop, a little over one rib of the wheel each.
constexpr double kTrimStep = 0.005;

// clang-format off
constexpr EffectRow kEffects[] = {
    // Light, smoke and NAV/GPS toggles flip between 0 and 1.
    {.event = event::toggle_beacon_lights,     .apply = toggle_above_zero, .token = token::beacon_lights,     .value = 1},
    {.event = event::toggle_landing_lights,    .apply = toggle_above_zero, .token = token::landing_lights,    .value = 1},
    {.event = event::toggle_navigation_lights, .apply = toggle_above_zero, .token = token::navigation_lights, .value = 1},
    {.event = event::toggle_panel_lights,      .apply = toggle_above_zero, .token = token::panel_lights,      .value = 1},
    {.event = event::toggle_strobe_lights,     .apply = toggle_above_zero, .token = token::strobe_lights,     .value = 1},
    {.event = event::toggle_smoke,             .apply = toggle_above_zero, .token = token::smoke_system,      .value = 1},
    {.event = event::toggle_nav_gps,           .apply = toggle_above_zero, .token = token::nav_gps_selection, .value = 1},

    // COM and NAV radios: the heads' whole and fraction knobs.
    {.event = event::com1_whole_up,      .apply = radio_step, .token = token::com1_frequency, .band = kCom, .whole = +1},
    {.event = event::com1_whole_down,    .apply = radio_step, .token = token::com1_frequency, .band = kCom, .whole = -1},
    {.event = event::com1_fraction_up,   .apply = radio_step, .token = token::com1_frequency, .band = kCom, .channels = +1},
    {.event = event::com1_fraction_down, .apply = radio_step, .token = token::com1_frequency, .band = kCom, .channels = -1},
    {.event = event::com2_whole_up,      .apply = radio_step, .token = token::com2_frequency, .band = kCom, .whole = +1},
    {.event = event::com2_whole_down,    .apply = radio_step, .token = token::com2_frequency, .band = kCom, .whole = -1},
    {.event = event::com2_fraction_up,   .apply = radio_step, .token = token::com2_frequency, .band = kCom, .channels = +1},
    {.event = event::com2_fraction_down, .apply = radio_step, .token = token::com2_frequency, .band = kCom, .channels = -1},
    {.event = event::nav1_whole_up,      .apply = radio_step, .token = token::nav1_frequency, .band = kNav, .whole = +1},
    {.event = event::nav1_whole_down,    .apply = radio_step, .token = token::nav1_frequency, .band = kNav, .whole = -1},
    {.event = event::nav1_fraction_up,   .apply = radio_step, .token = token::nav1_frequency, .band = kNav, .channels = +1},
    {.event = event::nav1_fraction_down, .apply = radio_step, .token = token::nav1_frequency, .band = kNav, .channels = -1},
    {.event = event::nav2_whole_up,      .apply = radio_step, .token = token::nav2_frequency, .band = kNav, .whole = +1},
    {.event = event::nav2_whole_down,    .apply = radio_step, .token = token::nav2_frequency, .band = kNav, .whole = -1},
    {.event = event::nav2_fraction_up,   .apply = radio_step, .token = token::nav2_frequency, .band = kNav, .channels = +1},
    {.event = event::nav2_fraction_down, .apply = radio_step, .token = token::nav2_frequency, .band = kNav, .channels = -1},

    // Flight instruments: the altimeter's pressure setting (millibars), the
    // attitude indicators' reference bars, and the head-up display's
    // low-altitude setting (feet), each within what its control reaches.
    {.event = event::pressure_setting_up,   .apply = clamped_step, .token = token::pressure_setting,     .step = +1,  .minimum = 940,  .maximum = 1090},
    {.event = event::pressure_setting_down, .apply = clamped_step, .token = token::pressure_setting,     .step = -1,  .minimum = 940,  .maximum = 1090},
    {.event = event::reference_bars_up,     .apply = clamped_step, .token = token::reference_bars,       .step = +10, .minimum = -400, .maximum = 400},
    {.event = event::reference_bars_down,   .apply = clamped_step, .token = token::reference_bars,       .step = -10, .minimum = -400, .maximum = 400},
    {.event = event::low_altitude_up,       .apply = clamped_step, .token = token::low_altitude_setting, .step = +10, .minimum = 0,    .maximum = 5000},
    {.event = event::low_altitude_down,     .apply = clamped_step, .token = token::low_altitude_setting, .step = -10, .minimum = 0,    .maximum = 5000},

    // Navigation instruments: the two selected courses and the selected
    // heading, set to the degrees sent; the DME the distance reading follows.
    {.event = event::set_nav1_course,      .apply = set_signed_value, .token = token::nav1_course},
    {.event = event::set_nav2_course,      .apply = set_signed_value, .token = token::nav2_course},
    {.event = event::set_selected_heading, .apply = set_signed_value, .token = token::selected_heading},
    {.event = event::select_dme1,          .apply = set_code,         .token = token::selected_dme, .code = 1},
    {.event = event::select_dme2,          .apply = set_code,         .token = token::selected_dme, .code = 2},

    // ADF and transponder digits, each in its own range without carrying:
    // the ADF's tens, units and tenths 0 ... 9, the transponder's four
    // digits 0 ... 7; the ADF's hundreds knob turns thousands and hundreds
    // together, 0 ... 19.
    {.event = event::adf_tens_up,                .apply = bcd_digit_step, .token = token::adf_frequency,          .step = +1, .shift = 4,  .range = 10},
    {.event = event::adf_units_up,               .apply = bcd_digit_step, .token = token::adf_frequency,          .step = +1, .shift = 0,  .range = 10},
    {.event = event::transponder_thousands_up,   .apply = bcd_digit_step, .token = token::transponder_code,       .step = +1, .shift = 12, .range = 8},
    {.event = event::transponder_hundreds_up,    .apply = bcd_digit_step, .token = token::transponder_code,       .step = +1, .shift = 8,  .range = 8},
    {.event = event::transponder_tens_up,        .apply = bcd_digit_step, .token = token::transponder_code,       .step = +1, .shift = 4,  .range = 8},
    {.event = event::transponder_units_up,       .apply = bcd_digit_step, .token = token::transponder_code,       .step = +1, .shift = 0,  .range = 8},
    {.event = event::adf_tens_down,              .apply = bcd_digit_step, .token = token::adf_frequency,          .step = -1, .shift = 4,  .range = 10},
    {.event = event::adf_units_down,             .apply = bcd_digit_step, .token = token::adf_frequency,          .step = -1, .shift = 0,  .range = 10},
    {.event = event::adf_tenths_down,            .apply = bcd_digit_step, .token = token::adf_extended_frequency, .step = -1, .shift = 0,  .range = 10},
    {.event = event::adf_tenths_up,              .apply = bcd_digit_step, .token = token::adf_extended_frequency, .step = +1, .shift = 0,  .range = 10},
    {.event = event::transponder_thousands_down, .apply = bcd_digit_step, .token = token::transponder_code,       .step = -1, .shift = 12, .range = 8},
    {.event = event::transponder_hundreds_down,  .apply = bcd_digit_step, .token = token::transponder_code,       .step = -1, .shift = 8,  .range = 8},
    {.event = event::transponder_tens_down,      .apply = bcd_digit_step, .token = token::transponder_code,       .step = -1, .shift = 4,  .range = 8},
    {.event = event::transponder_units_down,     .apply = bcd_digit_step, .token = token::transponder_code,       .step = -1, .shift = 0,  .range = 8},
    {.event = event::adf_hundreds_up,            .apply = adf_hundreds, .step = +1},
    {.event = event::adf_hundreds_down,          .apply = adf_hundreds, .step = -1},

    // The clock's hour and minute.
    {.event = event::clock_hours_set,   .apply = clock_hours},
    {.event = event::clock_minutes_set, .apply = clock_minutes},

    // Engines and electrics: battery, generator and converter switches and
    // the fuel shut-off valves flip between 0 and 1; the starters are set
    // running; throttles and fuel levers are set to their travel.
    {.event = event::toggle_battery,               .apply = toggle_nonzero, .token = token::battery_switch,           .value = 1},
    {.event = event::toggle_converter,             .apply = toggle_nonzero, .token = token::converter_output,         .value = 1},
    {.event = event::toggle_engine1_generator,     .apply = toggle_nonzero, .token = token::engine1_generator_switch, .value = 1},
    {.event = event::toggle_engine2_generator,     .apply = toggle_nonzero, .token = token::engine2_generator_switch, .value = 1},
    {.event = event::toggle_engine1_shutoff_valve, .apply = toggle_nonzero, .token = token::engine1_shutoff_valve,    .value = 1},
    {.event = event::toggle_engine2_shutoff_valve, .apply = toggle_nonzero, .token = token::engine2_shutoff_valve,    .value = 1},
    {.event = event::engine1_starter,              .apply = set_value,      .token = token::engine1_starter,          .value = 1},
    {.event = event::engine2_starter,              .apply = set_value,      .token = token::engine2_starter,          .value = 1},
    {.event = event::engine1_throttle_set,         .apply = set_travel,     .token = token::engine1_throttle},
    {.event = event::engine2_throttle_set,         .apply = set_travel,     .token = token::engine2_throttle},
    {.event = event::engine1_fuel_lever_set,       .apply = set_travel,     .token = token::engine1_fuel_lever},
    {.event = event::engine2_fuel_lever_set,       .apply = set_travel,     .token = token::engine2_fuel_lever},

    // Levers and trim: the gear lever is set up (0) or down (1), the legs
    // following it in the host's gear model while time passes; the flap
    // handle steps one detent in or out; the parking brake toggles between
    // released and set; the trim moves by a small step a click.
    {.event = event::gear_up,              .apply = set_value,         .token = token::gear_handle,   .value = 0},
    {.event = event::gear_down,            .apply = set_value,         .token = token::gear_handle,   .value = 1},
    {.event = event::flaps_step_up,        .apply = flaps_detent,      .step = -1},
    {.event = event::flaps_step_down,      .apply = flaps_detent,      .step = +1},
    {.event = event::toggle_parking_brake, .apply = toggle_above_zero, .token = token::parking_brake, .value = kBrakeSet},
    {.event = event::elevator_trim_down,   .apply = clamped_step,      .token = token::elevator_trim, .step = -kTrimStep, .minimum = -1, .maximum = 1},
    {.event = event::elevator_trim_up,     .apply = clamped_step,      .token = token::elevator_trim, .step = +kTrimStep, .minimum = -1, .maximum = 1},

    // Panel windows and the simulator's own tool windows.
    {.event = event::panel_window_toggle,     .apply = window_toggle},
    {.event = event::panel_window_open,       .apply = window_open},
    {.event = event::panel_window_close,      .apply = window_close},
    {.event = event::toggle_atc_window,       .apply = open_tool, .tool = "atc"},
    {.event = event::toggle_kneeboard_window, .apply = open_tool, .tool = "kneeboard"},
    {.event = event::toggle_map_window,       .apply = open_tool, .tool = "map"},
};
// clang-format on

constexpr bool each_event_once(std::span<const EffectRow> rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j)
            if (rows[i].event == rows[j].event) return false;
    return true;
}
static_assert(each_event_once(kEffects), "two effect rows for one key event");

}  // namespace

std::span<const EffectRow> EventEffects::standard_rows() {
    return kEffects;
}

EventEffects::EventEffects(std::span<const EffectRow> extra) {
    for (const EffectRow& row : kEffects) rows_.push_back(&row);
    for (const EffectRow& row : extra) rows_.push_back(&row);
    std::sort(rows_.begin(), rows_.end(), [](const EffectRow* a, const EffectRow* b) { return a->event < b->event; });
    for (size_t i = 1; i < rows_.size(); ++i)
        if (rows_[i]->event == rows_[i - 1]->event)
            throw HostError("two effect rows for key event " + std::to_string(rows_[i]->event));
}

const EffectRow* EventEffects::find(KeyEvent event) const {
    const auto it = std::lower_bound(
        rows_.begin(), rows_.end(), event, [](const EffectRow* row, KeyEvent e) { return row->event < e; });
    return it != rows_.end() && (*it)->event == event ? *it : nullptr;
}

bool EventEffects::apply(EffectContext& context, KeyEvent event, uint32_t value) const {
    const EffectRow* row = find(event);
    if (!row) return false;
    row->apply(context, *row, value);
    context.log.push_back({event, value});
    return true;
}

bool EventEffects::apply(VariableStore& variables, KeyEvent event, uint32_t value) const {
    PanelWindows windows;
    std::vector<AppliedEffect> log;
    EffectContext context{variables, windows, Clock(variables), log};
    return apply(context, event, value);
}

}  // namespace gaugehost
