// The FlightGear bridge's mapping: the conversions, then the one table of
// rows, by token.
#include "live/mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "host_numbers.h"

namespace gaugehost::live {

namespace {

// Formats with snprintf into a 48-character buffer; the default %.10g keeps ten significant digits
// and drops trailing zeros, so 1013.2 is "1013.2".
std::string text(double value, const char* format = "%.10g") {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// std::fmod keeps the sign, so -90 comes out as -90 and is moved to 270.
double wrap_360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    // A tiny negative value plus 360 can round to exactly 360.0, which is returned as 0 to keep
    // the result below 360.
    return d >= 360.0 ? 0.0 : d;
}

// COM and NAV frequencies: megahertz to the code 1 D3 D2 . D1 D0 of the
// band's whole megahertz (NaN off the band), and back. A COM code keeps two
// decimals of a 25 kHz channel (118.025 is 0x1802), so the 5 kHz a
// channel ending in 2 or 7 drops come back on the way out.
double radio_code(double mhz, int low_mhz, int high_mhz) {
    // Rounded to whole kilohertz first, so 118.0249999 still gives 118025.
    const long khz = std::lround(mhz * 1000);
    const long whole = khz / 1000;
    // 137.0 against the COM band 118 ... 136 gives NaN.
    if (whole < low_mhz || whole > high_mhz) return NAN;
    // Only the first two decimals survive: 118.025 gives decimals 2 and tens_units 18.
    const long decimals = khz % 1000 / 10, tens_units = whole - 100;
    // One nibble per digit: 1, 8, 0, 2 pack to 0x1802; for NAV, 110.90 packs 1, 0, 9, 0 to 0x1090.
    return double(tens_units / 10 << 12 | tens_units % 10 << 8 | decimals / 10 << 4 | decimals % 10);
}

std::string radio_mhz(const VariableStore& variables, VariableToken token) {
    const uint32_t code = variables.code(token);
    // Unpacks the same nibbles: 0x1802 gives whole 118 and khz 20.
    const int whole = 100 + 10 * int(code >> 12 & 0xF) + int(code >> 8 & 0xF);
    int khz = 10 * (10 * int(code >> 4 & 0xF) + int(code & 0xF));
    // A remainder of 20 against 25 marks a channel whose last 5 kHz were dropped: 20 becomes 25
    // and 70 becomes 75, while 50 stays 50, so 0x1802 is written as "118.025".
    if (khz % 25 == 20) khz += 5;
    return text(whole + khz / 1000.0, "%.3f");
}

// The ADF: kilohertz to its two codes (hundreds, tens and units as digits
// H T U; the thousands as the 0x100 flag beside the tenths digit), and
// back from both.
double adf_digits(double khz, double) {
    // Works in tenths of kilohertz so the tenths digit is rounded once: 1025.5 gives 10255, and
    // whole keeps only 25, the thousands going to the other code.
    const long tenths = std::lround(khz * 10);
    const long whole = tenths / 10 % 1000;
    // 350 gives the digits 3, 5, 0, packed as 0x350.
    return double(whole / 100 << 8 | whole / 10 % 10 << 4 | whole % 10);
}

double adf_thousands_tenths(double khz, double) {
    const long tenths = std::lround(khz * 10);
    // 1025.5 gives the flag 0x100 and the tenths digit 5, so 0x105; 350 gives 0.
    return double((tenths >= 10000 ? 0x100 : 0) | tenths % 10);
}

std::string adf_khz(const VariableStore& variables, VariableToken) {
    // Reads both ADF codes whatever token it is given, so the two rows sharing selected-khz write
    // back the same frequency.
    const uint32_t a = variables.code(token::adf_frequency), b = variables.code(token::adf_extended_frequency);
    const int whole = 100 * int(a >> 8 & 0xF) + 10 * int(a >> 4 & 0xF) + int(a & 0xF);
    // 0x025 with 0x105 gives 1000 + 25 + 0.5, written as "1025.5".
    return text((b >= 0x100 ? 1000 : 0) + whole + int(b & 0xFF) % 10 / 10.0, "%.1f");
}

// The transponder: four octal digits, as FlightGear's number shows them
// (1200), to their code (0x1200); a digit of 8 or 9 is no code.
double squawk_code(double value, double) {
    // Takes the four lowest decimal digits, units first, each into its own nibble: 1200 gives 0,
    // 0, 2, 1 and so 0x1200.
    const long n = std::lround(value);
    uint32_t code = 0;
    for (int shift = 0, rest = int(n); shift < 16; shift += 4, rest /= 10) {
        // 7800 has a digit 8, which no octal code can hold, and gives NaN.
        if (rest % 10 > 7) return NAN;
        code |= uint32_t(rest % 10) << shift;
    }
    return double(code);
}

std::string squawk_number(const VariableStore& variables, VariableToken token) {
    const uint32_t code = variables.code(token);
    int n = 0;
    // Reads the nibbles back from the top as decimal digits; % 8 keeps each in 0 ... 7, so 0x1200
    // is written "1200".
    for (int shift = 12; shift >= 0; shift -= 4) n = n * 10 + int(code >> shift & 0xF) % 8;
    return std::to_string(n);
}

// Writes the stored number back unchanged, with ten significant digits.
std::string same(const VariableStore& variables, VariableToken token) {
    return text(variables.number(token));
}
// Any positive number is written as 1; zero and negatives as 0.
std::string switch_on(const VariableStore& variables, VariableToken token) {
    return variables.number(token) > 0 ? "1" : "0";
}

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMillibarsPerInch = 33.8639;
constexpr double kPoundsPerGallon = 6.0;  // avgas; FlightGear's own default density
// The full-scale host values: the travel, tank and parking-brake conversions multiply a 0 ... 1
// value by these.
constexpr double kFullTravel = 16383, kFullTank = 8388608, kBrakeSet = 32767;

// clang-format off
constexpr Conversion kKnots{"knots", -100, 5000, [](double v, double) { return v; }, nullptr};
// Each Conversion holds a description, two bounds for FlightGear's value, a function from that
// value to the host's, and a function writing the host's value back as text, null for rows that
// are only read. Mach 0.5 becomes 10240.
constexpr Conversion kMach{"Mach x 20480", -1, 10, [](double v, double) { return v * 20480; }, nullptr};
constexpr Conversion kFeet{"feet", -5000, 200000, [](double v, double) { return v; }, nullptr};
// 1000 ft above ground becomes 304.8.
constexpr Conversion kFeetToMetres{"feet to metres", -5000, 200000, [](double v, double) { return v * kMetresPerFoot; }, nullptr};
// 29.92 inHg becomes about 1013.2 mbar; going back divides by the same factor and keeps four
// decimals.
constexpr Conversion kInchesToMillibars{"inches of mercury to millibars (x 33.8639)", 20, 40,
    [](double v, double) { return v * kMillibarsPerInch; },
    [](const VariableStore& s, VariableToken t) { return text(s.number(t) / kMillibarsPerInch, "%.4f"); }};
// Degrees pass both ways unchanged, written back through same.
constexpr Conversion kDegrees{"degrees", -3600, 3600, [](double v, double) { return v; }, same};
// A roll of 20° to the right reaches the host as -20.
constexpr Conversion kBank{"degrees, sign turned (FlightGear's roll is positive right wing down)", -3600, 3600,
    [](double v, double) { return -v; }, nullptr};
// Wrapped both ways: -10 arrives as 350, and 370 is written back as 10.
constexpr Conversion kHeading{"degrees, 0 ... 360", -3600, 3600, [](double v, double) { return wrap_360(v); },
    [](const VariableStore& s, VariableToken t) { return text(wrap_360(s.number(t))); }};
// The second argument is the row's with property, the magnetic heading: a bearing of 30 with
// heading 350 gives wrap_360(-320) = 40.
constexpr Conversion kRelativeBearing{"degrees from the nose: the bearing to the station less the heading", -3600, 3600,
    [](double v, double heading) { return wrap_360(v - heading); }, nullptr};
// 10 ft/s gives 10 × 0.3048 × 256 = 780.288.
constexpr Conversion kVerticalSpeed{"feet per second to 1/256 m/s (x 78.0288)", -3000, 3000,
    [](double v, double) { return v * kMetresPerFoot * 256; }, nullptr};
// 1.5 g gives 936.
constexpr Conversion kLoadFactor{"g x 624", -30, 30, [](double v, double) { return v * 624; }, nullptr};
// 10° gives about 0.1745 radians.
constexpr Conversion kDegreesToRadians{"degrees to radians", -180, 180,
    [](double v, double) { return v * std::numbers::pi / 180; }, nullptr};
constexpr Conversion kPercent{"percent", -1, 200, [](double v, double) { return v; }, nullptr};
// 1000 °F gives 1459.67 °R.
constexpr Conversion kRankine{"°F to Rankine (+ 459.67)", -460, 5000, [](double v, double) { return v + 459.67; }, nullptr};
// 10 gallons an hour gives 60 pounds an hour.
constexpr Conversion kFuelFlow{"US gallons an hour to pounds an hour (x 6)", -1, 100000,
    [](double v, double) { return v * kPoundsPerGallon; }, nullptr};
// 50 psi gives 7200 pounds per square foot.
constexpr Conversion kPsiToPsf{"psi to pounds per square foot (x 144)", -100, 100000, [](double v, double) { return v * 144; }, nullptr};
constexpr Conversion kVolts{"volts", -1, 1000, [](double v, double) { return v; }, nullptr};
// Beyond these bounds, radio_code also tests the whole megahertz and gives NaN outside 118 ...
// 136; the value is written back through radio_mhz.
constexpr Conversion kCom{"MHz to the code 1 D3 D2 . D1 D0 (118.025: 0x1802)", 118, 136.9999,
    [](double v, double) { return radio_code(v, 118, 136); }, radio_mhz};
constexpr Conversion kNav{"MHz to the code 1 D3 D2 . D1 D0 (110.90: 0x1090)", 108, 117.9999,
    [](double v, double) { return radio_code(v, 108, 117); }, radio_mhz};
// The two ADF rows read the same property into two codes, and both write it back through adf_khz.
constexpr Conversion kAdfDigits{"kHz to the digits H T U (350: 0x350)", 0, 1999.95, adf_digits, adf_khz};
constexpr Conversion kAdfThousands{"kHz to the thousands flag 0x100 and the tenths digit (1025.5: 0x105)", 0, 1999.95,
    adf_thousands_tenths, adf_khz};
// The bounds 0 ... 7777 still admit 800, whose digit 8 squawk_code turns into NaN.
constexpr Conversion kSquawk{"four octal digits to their code (1200: 0x1200)", 0, 7777, squawk_code, squawk_number};
constexpr Conversion kTravel{"0 ... 1 to 0 ... 16383", -0.05, 1.05,
    [](double v, double) { return std::clamp(v, 0.0, 1.0) * kFullTravel; },
    [](const VariableStore& s, VariableToken t) { return text(s.number(t) / kFullTravel, "%.4g"); }};
// Read only: a tank 0.25 full gives 2097152.
constexpr Conversion kTankLevel{"0 ... 1 to 0 ... 8388608", -0.05, 1.05,
    [](double v, double) { return std::clamp(v, 0.0, 1.0) * kFullTank; }, nullptr};
constexpr Conversion kGallons{"US gallons", 0, 1e7, [](double v, double) { return v; }, nullptr};
// Clamped like kTravel but kept as 0 ... 1, so a throttle at 0.75 stays 0.75.
constexpr Conversion kFraction{"0 ... 1", -0.05, 1.05, [](double v, double) { return std::clamp(v, 0.0, 1.0); },
    [](const VariableStore& s, VariableToken t) { return text(s.number(t), "%.4g"); }};
// Trim keeps its sign: -1.02 is clamped to -1.
constexpr Conversion kTrim{"-1 ... 1", -1.05, 1.05, [](double v, double) { return std::clamp(v, -1.0, 1.0); },
    [](const VariableStore& s, VariableToken t) { return text(s.number(t), "%.4g"); }};
// Any nonzero value is on: panel lighting at 0.3 becomes 1.
constexpr Conversion kSwitch{"off 0, on 1", -1e9, 1e9, [](double v, double) { return v != 0 ? 1.0 : 0.0; }, switch_on};
// FlightGear's cutoff 1 is the host's valve 0; a host value above 0 writes cutoff "0".
constexpr Conversion kCutOff{"a cut-off turned round: cut off 0, open 1", -1e9, 1e9,
    [](double v, double) { return v != 0 ? 0.0 : 1.0; },
    [](const VariableStore& s, VariableToken t) { return std::string(s.number(t) > 0 ? "0" : "1"); }};
// A set brake of 1 gives 32767 and a half-set 0.5 gives 16383.5; any positive value is written
// back as 1.
constexpr Conversion kParkingBrake{"0 ... 1 to 0 ... 32767", -0.05, 1.05,
    [](double v, double) { return std::clamp(v, 0.0, 1.0) * kBrakeSet; }, switch_on};
constexpr Conversion kSeconds{"seconds", -1, 1e10, [](double v, double) { return v; }, nullptr};
// Negative time becomes 0, and 86400.5 wraps to 0.5, so the value stays below 86400.
constexpr Conversion kDaySeconds{"seconds of the day", -1, 86401, [](double v, double) { return std::fmod(std::max(v, 0.0), 86400.0); }, nullptr};
// The to-flag comes first and the row's with property, the from-flag, second; a set TO flag wins
// over FROM.
constexpr Conversion kToFrom{"TO flag 1, FROM flag 2, neither 0", -1e9, 1e9,
    [](double to, double from) { return to != 0 ? 1.0 : from != 0 ? 2.0 : 0.0; }, nullptr};
// Out of range (0) gives 128; in range gives 0.
constexpr Conversion kNavStatus{"in range 0, else 0x80 (the bearing pointer parks)", -1e9, 1e9,
    [](double v, double) { return v != 0 ? 0.0 : 128.0; }, nullptr};
// 0.25 gives exactly 256.
constexpr Conversion kSignal{"0 ... 1 to 0 ... 1024 (below 256 raises the flag)", -0.05, 1.05,
    [](double v, double) { return std::clamp(v, 0.0, 1.0) * 1024; }, nullptr};
// Deflection is clamped first: 1.5 gives 127 and -0.5 gives -63.5.
constexpr Conversion kCourseNeedle{"-1 ... 1 to -127 ... 127", -10, 10,
    [](double v, double) { return std::clamp(v, -1.0, 1.0) * 127; }, nullptr};
// Works like kCourseNeedle on a scale of 119: 0.5 gives 59.5.
constexpr Conversion kGlideslopeNeedle{"-1 ... 1 to -119 ... 119", -10, 10,
    [](double v, double) { return std::clamp(v, -1.0, 1.0) * 119; }, nullptr};
// The second argument is the row's in-range flag: while it is 0, any distance gives -1.
constexpr Conversion kDme{"nautical miles, -1 out of range", -1, 100000,
    [](double v, double in_range) { return in_range != 0 ? v : -1.0; }, nullptr};
constexpr Conversion kNauticalMiles{"nautical miles", -1, 100000, [](double v, double) { return v; }, nullptr};
// Scaled by 12.7, then clamped: 5 gives 63.5 and 12 gives 127.
constexpr Conversion kBall{"-10 ... 10 to -127 ... 127", -100, 100,
    [](double v, double) { return std::clamp(v * 12.7, -127.0, 127.0); }, nullptr};

constexpr Direction RW = Direction::ReadWrite;

// Rows must stay in strictly rising token order, checked at compile time below, because
// mapping_row searches them by bisection. A row with .with also reads that property and hands it
// to its conversion as the second value. Several tokens may share one property, such as the bus
// voltage or the magnetic heading, but each token has one row.
constexpr MappingRow kRows[] = {
    // Lights, switched from the panel.
    {.token = token::panel_lights,      .property = "/controls/lighting/panel-norm",     .conversion = &kSwitch, .direction = RW},
    {.token = token::strobe_lights,     .property = "/controls/lighting/strobe",         .conversion = &kSwitch, .direction = RW},
    {.token = token::landing_lights,    .property = "/controls/lighting/landing-lights", .conversion = &kSwitch, .direction = RW},
    // Radios: active frequencies and the transponder's code.
    {.token = token::adf_frequency,          .property = "/instrumentation/adf/frequencies/selected-khz", .conversion = &kAdfDigits,    .direction = RW},
    {.token = token::adf_extended_frequency, .property = "/instrumentation/adf/frequencies/selected-khz", .conversion = &kAdfThousands, .direction = RW},
    {.token = token::com1_frequency,  .property = "/instrumentation/comm[0]/frequencies/selected-mhz", .conversion = &kCom,    .direction = RW},
    {.token = token::nav1_frequency,  .property = "/instrumentation/nav[0]/frequencies/selected-mhz",  .conversion = &kNav,    .direction = RW},
    {.token = token::nav2_frequency,  .property = "/instrumentation/nav[1]/frequencies/selected-mhz",  .conversion = &kNav,    .direction = RW},
    // NAV receivers and DME.
    {.token = 32,  .property = "/instrumentation/dme[0]/indicated-distance-nm", .conversion = &kDme, .with = "/instrumentation/dme[0]/in-range"},
    {.token = 36,  .property = "/instrumentation/dme[1]/indicated-distance-nm", .conversion = &kDme, .with = "/instrumentation/dme[1]/in-range"},
    {.token = token::transponder_code, .property = "/instrumentation/transponder/id-code", .conversion = &kSquawk, .direction = RW},
    {.token = 39,  .property = "/instrumentation/adf/indicated-bearing-deg", .conversion = &kHeading},
    {.token = 40,  .property = "/instrumentation/nav[0]/heading-needle-deflection-norm", .conversion = &kCourseNeedle},
    {.token = 41,  .property = "/instrumentation/nav[0]/gs-needle-deflection-norm",      .conversion = &kGlideslopeNeedle},
    {.token = token::nav1_to_from, .property = "/instrumentation/nav[0]/to-flag", .conversion = &kToFrom, .with = "/instrumentation/nav[0]/from-flag"},
    {.token = 44,  .property = "/instrumentation/nav[0]/gs-in-range", .conversion = &kSwitch},
    {.token = token::nav1_course, .property = "/instrumentation/nav[0]/radials/selected-deg", .conversion = &kDegrees, .direction = RW},
    {.token = token::nav1_status, .property = "/instrumentation/nav[0]/in-range", .conversion = &kNavStatus},
    {.token = 49,  .property = "/instrumentation/nav[0]/signal-quality-norm", .conversion = &kSignal},
    {.token = 50,  .property = "/instrumentation/nav[1]/heading-needle-deflection-norm", .conversion = &kCourseNeedle},
    {.token = token::nav2_to_from, .property = "/instrumentation/nav[1]/to-flag", .conversion = &kToFrom, .with = "/instrumentation/nav[1]/from-flag"},
    {.token = 53,  .property = "/instrumentation/nav[1]/gs-in-range", .conversion = &kSwitch},
    {.token = token::nav2_course, .property = "/instrumentation/nav[1]/radials/selected-deg", .conversion = &kDegrees, .direction = RW},
    {.token = token::nav2_status, .property = "/instrumentation/nav[1]/in-range", .conversion = &kNavStatus},
    {.token = 58,  .property = "/instrumentation/nav[1]/signal-quality-norm", .conversion = &kSignal},
    {.token = 59,  .property = "/instrumentation/nav[1]/radials/reciprocal-radial-deg", .conversion = &kRelativeBearing, .with = "/orientation/heading-magnetic-deg"},
    // Flight instruments.
    {.token = token::indicated_airspeed, .property = "/velocities/airspeed-kt",         .conversion = &kKnots},
    {.token = token::mach,               .property = "/velocities/mach",                .conversion = &kMach},
    {.token = token::vertical_speed,     .property = "/velocities/vertical-speed-fps",  .conversion = &kVerticalSpeed},
    {.token = 69,                        .property = "/instrumentation/slip-skid-ball/indicated-slip-skid", .conversion = &kBall},
    {.token = token::indicated_altitude, .property = "/instrumentation/altimeter/indicated-altitude-ft", .conversion = &kFeet},
    {.token = token::pressure_setting,   .property = "/instrumentation/altimeter/setting-inhg", .conversion = &kInchesToMillibars, .direction = RW},
    {.token = token::pitch,              .property = "/orientation/pitch-deg",          .conversion = &kDegrees},
    {.token = token::bank,               .property = "/orientation/roll-deg",           .conversion = &kBank},
    {.token = 81,                        .property = "/orientation/heading-magnetic-deg", .conversion = &kHeading},
    {.token = 83,                        .property = "/instrumentation/magnetic-compass/indicated-heading-deg", .conversion = &kHeading},
    {.token = token::heading,            .property = "/orientation/heading-magnetic-deg", .conversion = &kHeading},
    // Fuel: FlightGear's tanks 0 to 4 as the centre, left main, right
    // main, left tip and right tip tanks; levels and capacities.
    {.token = token::centre_tank_level, .property = "/consumables/fuel/tank[0]/level-norm",     .conversion = &kTankLevel},
    {.token = 290,                      .property = "/consumables/fuel/tank[0]/capacity-gal_us", .conversion = &kGallons},
    {.token = 291,                      .property = "/consumables/fuel/tank[1]/level-norm",     .conversion = &kTankLevel},
    {.token = 292,                      .property = "/consumables/fuel/tank[1]/capacity-gal_us", .conversion = &kGallons},
    {.token = 295,                      .property = "/consumables/fuel/tank[3]/level-norm",     .conversion = &kTankLevel},
    {.token = 296,                      .property = "/consumables/fuel/tank[3]/capacity-gal_us", .conversion = &kGallons},
    {.token = 297,                      .property = "/consumables/fuel/tank[2]/level-norm",     .conversion = &kTankLevel},
    {.token = 298,                      .property = "/consumables/fuel/tank[2]/capacity-gal_us", .conversion = &kGallons},
    {.token = 301,                      .property = "/consumables/fuel/tank[4]/level-norm",     .conversion = &kTankLevel},
    {.token = 302,                      .property = "/consumables/fuel/tank[4]/capacity-gal_us", .conversion = &kGallons},
    // Brakes, flaps, gear.
    {.token = token::parking_brake,  .property = "/controls/gear/brake-parking",       .conversion = &kParkingBrake, .direction = RW},
    {.token = token::flaps_handle,   .property = "/controls/flight/flaps",             .conversion = &kTravel,       .direction = RW},
    {.token = token::flaps_position, .property = "/surface-positions/flap-pos-norm",   .conversion = &kTravel},
    {.token = token::gear_handle,    .property = "/controls/gear/gear-down",           .conversion = &kSwitch,       .direction = RW},
    {.token = token::nose_gear,      .property = "/gear/gear[0]/position-norm",        .conversion = &kTravel},
    {.token = token::left_gear,      .property = "/gear/gear[1]/position-norm",        .conversion = &kTravel},
    {.token = token::right_gear,     .property = "/gear/gear[2]/position-norm",        .conversion = &kTravel},
    {.token = token::normal_acceleration, .property = "/accelerations/pilot-g",        .conversion = &kLoadFactor},
    {.token = token::battery_switch, .property = "/controls/electric/battery-switch",  .conversion = &kSwitch,       .direction = RW},
    {.token = token::beacon_lights,  .property = "/controls/lighting/beacon",          .conversion = &kSwitch,       .direction = RW},
    {.token = 372,                   .property = "/instrumentation/dme[0]/indicated-distance-nm", .conversion = &kNauticalMiles},
    {.token = 550, .property = "/instrumentation/nav[0]/radials/reciprocal-radial-deg", .conversion = &kRelativeBearing, .with = "/orientation/heading-magnetic-deg"},
    // Clocks: host time follows the simulator's.
    {.token = token::time_of_day, .property = "/sim/time/utc/day-seconds", .conversion = &kDaySeconds},
    // Engines 1 and 2: FlightGear's engines 0 and 1.
    {.token = token::engine1_throttle,         .property = "/controls/engines/engine[0]/throttle",  .conversion = &kFraction, .direction = RW},
    {.token = token::engine1_fuel_lever,       .property = "/controls/engines/engine[0]/mixture",   .conversion = &kFraction, .direction = RW},
    {.token = token::engine1_oil_pressure,     .property = "/engines/engine[0]/oil-pressure-psi",   .conversion = &kPsiToPsf},
    {.token = token::engine1_starter,          .property = "/controls/engines/engine[0]/starter",   .conversion = &kSwitch,   .direction = RW},
    {.token = token::engine1_generator_switch, .property = "/controls/electric/engine[0]/generator", .conversion = &kSwitch,  .direction = RW},
    {.token = token::engine2_throttle,         .property = "/controls/engines/engine[1]/throttle",  .conversion = &kFraction, .direction = RW},
    {.token = token::engine2_fuel_lever,       .property = "/controls/engines/engine[1]/mixture",   .conversion = &kFraction, .direction = RW},
    {.token = token::engine2_oil_pressure,     .property = "/engines/engine[1]/oil-pressure-psi",   .conversion = &kPsiToPsf},
    {.token = token::engine2_starter,          .property = "/controls/engines/engine[1]/starter",   .conversion = &kSwitch,   .direction = RW},
    {.token = token::engine2_generator_switch, .property = "/controls/electric/engine[1]/generator", .conversion = &kSwitch,  .direction = RW},
    {.token = token::simulation_time, .property = "/sim/time/elapsed-sec", .conversion = &kSeconds},
    {.token = 614, .property = "/position/altitude-agl-ft", .conversion = &kFeetToMetres},
    {.token = token::navigation_lights, .property = "/controls/lighting/nav-lights", .conversion = &kSwitch, .direction = RW},
    {.token = token::engine1_n1,                  .property = "/engines/engine[0]/n1",            .conversion = &kPercent},
    {.token = token::engine1_n2,                  .property = "/engines/engine[0]/n2",            .conversion = &kPercent},
    {.token = token::engine1_turbine_temperature, .property = "/engines/engine[0]/egt-degf",      .conversion = &kRankine},
    {.token = token::engine1_fuel_flow,           .property = "/engines/engine[0]/fuel-flow-gph", .conversion = &kFuelFlow},
    {.token = token::engine2_n1,                  .property = "/engines/engine[1]/n1",            .conversion = &kPercent},
    {.token = token::engine2_n2,                  .property = "/engines/engine[1]/n2",            .conversion = &kPercent},
    {.token = 650,                                .property = "/engines/engine[1]/egt-degf",      .conversion = &kRankine},
    {.token = 657,                                .property = "/engines/engine[1]/fuel-flow-gph", .conversion = &kFuelFlow},
    // Electrics: FlightGear's one bus voltage for every voltage the gauges read.
    {.token = token::bus_voltage,       .property = "/systems/electrical/volts", .conversion = &kVolts},
    {.token = 755,                      .property = "/systems/electrical/volts", .conversion = &kVolts},
    {.token = token::battery_voltage,   .property = "/systems/electrical/volts", .conversion = &kVolts},
    {.token = token::start_bus_voltage, .property = "/systems/electrical/volts", .conversion = &kVolts},
    {.token = token::elevator_trim,     .property = "/controls/flight/elevator-trim", .conversion = &kTrim, .direction = RW},
    {.token = token::angle_of_attack,   .property = "/orientation/alpha-deg", .conversion = &kDegreesToRadians},
    {.token = token::selected_heading,  .property = "/autopilot/settings/heading-bug-deg", .conversion = &kHeading, .direction = RW},
    {.token = token::com2_frequency,    .property = "/instrumentation/comm[1]/frequencies/selected-mhz", .conversion = &kCom, .direction = RW},
    {.token = 882, .property = "/instrumentation/nav[1]/gs-needle-deflection-norm", .conversion = &kGlideslopeNeedle},
    // The fuel shut-off valves: FlightGear's cut-offs, turned round.
    {.token = token::engine1_shutoff_valve, .property = "/controls/engines/engine[0]/cutoff", .conversion = &kCutOff, .direction = RW},
    {.token = token::engine2_shutoff_valve, .property = "/controls/engines/engine[1]/cutoff", .conversion = &kCutOff, .direction = RW},
};
// clang-format on

constexpr bool well_formed(std::span<const MappingRow> rows) {
    // Keeps the two rules the lookups rely on: tokens strictly rising, so a duplicate token fails
    // too, and every ReadWrite row has a conversion back to FlightGear's text.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i - 1].token >= rows[i].token) return false;  // one row a token, in order
        if (rows[i].direction == Direction::ReadWrite && !rows[i].conversion->to_flightgear) return false;
    }
    return true;
}
// A new row that breaks either rule fails the build rather than the run.
static_assert(well_formed(kRows), "mapping rows: one per token, by token; a written row converts back");

}  // namespace

// The whole table, in token order.
std::span<const MappingRow> flightgear_mapping() {
    return kRows;
}

// Binary search over the sorted rows; a token with no row, including one past the last, gives
// nullptr.
const MappingRow* mapping_row(VariableToken token) {
    const auto it = std::lower_bound(
        std::begin(kRows), std::end(kRows), token, [](const MappingRow& r, VariableToken t) { return r.token < t; });
    return it != std::end(kRows) && it->token == token ? &*it : nullptr;
}

// Normalizes a property path for comparison, since FlightGear reads an index of 0 and no index as
// one node: a missing leading slash is added and every "[0]" dropped, so
// "instrumentation/nav[0]/in-range" becomes "/instrumentation/nav/in-range".
std::string property_key(std::string_view path) {
    std::string key;
    key.reserve(path.size() + 1);
    if (path.empty() || path.front() != '/') key += '/';
    for (size_t i = 0; i < path.size(); ++i) {
        // Only these exact three characters are removed: "nav[1]" and "nav[10]" are kept whole.
        if (path.substr(i, 3) == "[0]") {
            // Skips "[" and "0" here; the loop's ++i then skips the "]".
            i += 2;
            continue;
        }
        key += path[i];
    }
    return key;
}

}  // namespace gaugehost::live
