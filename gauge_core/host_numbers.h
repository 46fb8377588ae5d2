// The host numbers more than one file uses: the variable tokens, key events
// and failure keys that a gauge reads or sends and that the host's event
// effects, the picture generator or a second gauge file also name. A number
// that only one gauge uses stays a named constant in that gauge's file.
//
// Every number is the simulator's own, in decimal.
#pragma once

#include "gauge.h"

namespace token {

inline constexpr VariableToken panel_lights = 10;
inline constexpr VariableToken strobe_lights = 11;
inline constexpr VariableToken landing_lights = 14;
inline constexpr VariableToken smoke_system = 15;
// ADF frequency, binary-coded decimal: H T U of the kilohertz (H in bits 8
// and up), and the thousands (0x100 set for 1) with the tenths in the low byte.
inline constexpr VariableToken adf_frequency = 16;
inline constexpr VariableToken adf_extended_frequency = 18;
// Active frequencies, binary-coded decimal 1 D3 D2 . D1 D0 MHz.
inline constexpr VariableToken com1_frequency = 23;
inline constexpr VariableToken nav1_frequency = 24;
inline constexpr VariableToken nav2_frequency = 27;
inline constexpr VariableToken transponder_code = 38;  // four binary-coded-decimal digits
// The NAV receivers' status words: the TO/FROM flag (0 none, 1 TO, 2 FROM)
// and the status bits.
inline constexpr VariableToken nav1_to_from = 43;
inline constexpr VariableToken nav1_course = 45;  // selected course, degrees
inline constexpr VariableToken nav1_status = 46;
inline constexpr VariableToken nav2_to_from = 52;
inline constexpr VariableToken nav2_course = 54;  // selected course, degrees
inline constexpr VariableToken nav2_status = 55;
inline constexpr VariableToken indicated_airspeed = 61;  // knots
inline constexpr VariableToken mach = 64;                // Mach x 20480
inline constexpr VariableToken vertical_speed = 65;      // 1/256 m/s
inline constexpr VariableToken indicated_altitude = 74;  // feet
inline constexpr VariableToken pressure_setting = 75;    // millibars
inline constexpr VariableToken pitch = 78;               // degrees, nose up
inline constexpr VariableToken bank = 80;                // degrees, positive left wing down
inline constexpr VariableToken heading = 84;             // degrees
// Failure indications, status words: nonzero while failed.
inline constexpr VariableToken attitude_failure_indication = 276;
inline constexpr VariableToken second_failure_indication = 279;
inline constexpr VariableToken third_failure_indication = 285;
// Centre tank level, a fraction of its capacity with 8388608 full.
inline constexpr VariableToken centre_tank_level = 289;
inline constexpr VariableToken parking_brake = 323;   // 0 released ... 32767 set
inline constexpr VariableToken flaps_handle = 328;    // 0 up ... 16383 full
inline constexpr VariableToken flaps_position = 330;  // the flaps themselves, 0 ... 16383
inline constexpr VariableToken gear_handle = 331;     // 0 up, 1 down
// Gear leg extension, 0 up ... 16383 down.
inline constexpr VariableToken nose_gear = 332;
inline constexpr VariableToken left_gear = 333;
inline constexpr VariableToken right_gear = 334;
inline constexpr VariableToken normal_acceleration = 351;  // 1/624 g
inline constexpr VariableToken selected_dme = 355;         // the DME the host reads, 1 or 2
inline constexpr VariableToken battery_switch = 364;       // 0 off
inline constexpr VariableToken beacon_lights = 368;
inline constexpr VariableToken time_of_day = 557;  // seconds
// Engines 1 and 2, each engine's run of ten: throttle and fuel lever as
// fractions of their travel (fuel lever 0 = cut off), starter 1 while it
// runs, generator switch 1 on.
inline constexpr VariableToken engine1_throttle = 558;
inline constexpr VariableToken engine1_fuel_lever = 560;
inline constexpr VariableToken engine1_oil_pressure = 562;  // pounds per square foot
inline constexpr VariableToken engine1_starter = 563;
inline constexpr VariableToken engine1_generator_switch = 565;
inline constexpr VariableToken engine2_throttle = 568;
inline constexpr VariableToken engine2_fuel_lever = 570;
inline constexpr VariableToken engine2_oil_pressure = 572;  // pounds per square foot
inline constexpr VariableToken engine2_starter = 573;
inline constexpr VariableToken engine2_generator_switch = 575;
inline constexpr VariableToken simulation_time = 604;  // seconds
inline constexpr VariableToken reference_bars = 612;
inline constexpr VariableToken low_altitude_setting = 615;  // feet
inline constexpr VariableToken navigation_lights = 619;
// Engine 1's items; the other engines' follow at their strides.
inline constexpr VariableToken engine1_n1 = 624;                   // percent
inline constexpr VariableToken engine1_n2 = 625;                   // percent
inline constexpr VariableToken engine1_turbine_temperature = 631;  // degrees Rankine
inline constexpr VariableToken engine1_fuel_flow = 638;            // pounds per hour
inline constexpr VariableToken engine2_n1 = 643;                   // percent
inline constexpr VariableToken engine2_n2 = 644;                   // percent
inline constexpr VariableToken hydraulic1_pressure = 732;          // pounds per square foot
inline constexpr VariableToken hydraulic2_pressure = 734;          // pounds per square foot
inline constexpr VariableToken converter_output = 740;             // 0 off, 1 on
inline constexpr VariableToken bus_voltage = 753;                  // volts
inline constexpr VariableToken battery_voltage = 757;              // volts
// The bus the starter board and the annunciator panel test, volts (the
// voltmeter's is 753).
inline constexpr VariableToken start_bus_voltage = 759;
inline constexpr VariableToken engine1_generator_voltage = 761;  // volts
inline constexpr VariableToken engine2_generator_voltage = 763;  // volts
inline constexpr VariableToken elevator_trim = 783;              // -1 ... 1
inline constexpr VariableToken angle_of_attack = 789;            // radians
inline constexpr VariableToken nav_gps_selection = 848;          // 0 NAV, 1 GPS
inline constexpr VariableToken selected_heading = 855;           // degrees, the heading marker
inline constexpr VariableToken com2_frequency = 870;
// The low-pressure pump switch elements' variables (not read).
inline constexpr VariableToken engine1_pump_switch = 891;
inline constexpr VariableToken engine2_pump_switch = 892;
// Fuel shut-off valves, non-zero open.
inline constexpr VariableToken engine1_shutoff_valve = 895;
inline constexpr VariableToken engine2_shutoff_valve = 896;

}  // namespace token

namespace event {

inline constexpr KeyEvent toggle_smoke = 65559;
inline constexpr KeyEvent toggle_strobe_lights = 65560;
// The simulator's tool windows: ATC, kneeboard, map.
inline constexpr KeyEvent toggle_atc_window = 65564;
inline constexpr KeyEvent elevator_trim_down = 65607;
inline constexpr KeyEvent elevator_trim_up = 65615;
inline constexpr KeyEvent com1_whole_down = 65636;
inline constexpr KeyEvent com1_whole_up = 65637;
inline constexpr KeyEvent com1_fraction_down = 65638;
inline constexpr KeyEvent com1_fraction_up = 65639;
inline constexpr KeyEvent nav1_whole_down = 65640;
inline constexpr KeyEvent nav1_whole_up = 65641;
inline constexpr KeyEvent nav1_fraction_down = 65642;
inline constexpr KeyEvent nav1_fraction_up = 65643;
inline constexpr KeyEvent nav2_whole_down = 65644;
inline constexpr KeyEvent nav2_whole_up = 65645;
inline constexpr KeyEvent nav2_fraction_down = 65646;
inline constexpr KeyEvent nav2_fraction_up = 65647;
inline constexpr KeyEvent adf_hundreds_up = 65648;
inline constexpr KeyEvent adf_tens_up = 65649;
inline constexpr KeyEvent adf_units_up = 65650;
inline constexpr KeyEvent transponder_thousands_up = 65651;
inline constexpr KeyEvent transponder_hundreds_up = 65652;
inline constexpr KeyEvent transponder_tens_up = 65653;
inline constexpr KeyEvent transponder_units_up = 65654;
inline constexpr KeyEvent adf_hundreds_down = 65666;
inline constexpr KeyEvent adf_tens_down = 65667;
inline constexpr KeyEvent adf_units_down = 65668;
inline constexpr KeyEvent set_nav1_course = 65716;  // value: the course in whole degrees
inline constexpr KeyEvent set_nav2_course = 65717;
inline constexpr KeyEvent toggle_panel_lights = 65750;
inline constexpr KeyEvent toggle_landing_lights = 65751;
inline constexpr KeyEvent toggle_parking_brake = 65752;
inline constexpr KeyEvent flaps_step_down = 65758;  // one detent further out
inline constexpr KeyEvent flaps_step_up = 65759;    // one detent further in
inline constexpr KeyEvent select_dme1 = 65787;
inline constexpr KeyEvent select_dme2 = 65788;
// Throttle and fuel-lever settings, the position x 16384 as the value.
inline constexpr KeyEvent engine1_throttle_set = 65820;
inline constexpr KeyEvent engine2_throttle_set = 65821;
inline constexpr KeyEvent toggle_kneeboard_window = 65876;
inline constexpr KeyEvent pressure_setting_up = 65883;
inline constexpr KeyEvent pressure_setting_down = 65884;
inline constexpr KeyEvent engine1_fuel_lever_set = 65919;
inline constexpr KeyEvent engine2_fuel_lever_set = 65920;
inline constexpr KeyEvent set_selected_heading = 66042;  // value: the heading in whole degrees
// The clock's time of day: the hour (0 ... 23), then the minute (0 ... 59).
inline constexpr KeyEvent clock_hours_set = 66044;
inline constexpr KeyEvent clock_minutes_set = 66045;
inline constexpr KeyEvent gear_up = 66079;
inline constexpr KeyEvent gear_down = 66080;
inline constexpr KeyEvent toggle_beacon_lights = 66239;
inline constexpr KeyEvent toggle_battery = 66241;
inline constexpr KeyEvent toggle_converter = 66293;
inline constexpr KeyEvent engine1_starter = 66300;
inline constexpr KeyEvent engine2_starter = 66301;
inline constexpr KeyEvent reference_bars_up = 66318;
inline constexpr KeyEvent reference_bars_down = 66319;
inline constexpr KeyEvent low_altitude_up = 66321;
inline constexpr KeyEvent low_altitude_down = 66322;
inline constexpr KeyEvent toggle_engine1_generator = 66363;
inline constexpr KeyEvent toggle_engine2_generator = 66364;
inline constexpr KeyEvent toggle_nav_gps = 66375;
inline constexpr KeyEvent toggle_navigation_lights = 66379;
inline constexpr KeyEvent toggle_map_window = 66432;
inline constexpr KeyEvent com2_whole_down = 66436;
inline constexpr KeyEvent com2_whole_up = 66437;
inline constexpr KeyEvent com2_fraction_down = 66438;
inline constexpr KeyEvent com2_fraction_up = 66440;
inline constexpr KeyEvent adf_tenths_down = 66453;
inline constexpr KeyEvent adf_tenths_up = 66454;
inline constexpr KeyEvent transponder_thousands_down = 66455;
inline constexpr KeyEvent transponder_hundreds_down = 66456;
inline constexpr KeyEvent transponder_tens_down = 66457;
inline constexpr KeyEvent transponder_units_down = 66458;
inline constexpr KeyEvent toggle_engine1_shutoff_valve = 66494;
inline constexpr KeyEvent toggle_engine2_shutoff_valve = 66495;
// Panel windows, by the window identifier as the value.
inline constexpr KeyEvent panel_window_toggle = 66506;
inline constexpr KeyEvent panel_window_open = 66507;
inline constexpr KeyEvent panel_window_close = 66508;

}  // namespace event

namespace failure {

inline constexpr uint32_t listed_two = 2;  // bound by several dials, changes nothing
inline constexpr uint32_t pitot_static = 3;
inline constexpr uint32_t com_radios = 9;
inline constexpr uint32_t nav1_receiver = 14;
inline constexpr uint32_t nav2_receiver = 15;
inline constexpr uint32_t electrical = 20;  // no power
inline constexpr uint32_t avionics = 21;

}  // namespace failure
