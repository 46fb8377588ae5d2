// Every gauge definition of the module, named for the gauge table.
#pragma once

#include "gauge.h"

// Gauges are declared here, and enabled in the table of module.cpp, as
// they are built; each is defined in its gauge's or its family's file as
// `Gauge <lower-case name>_gauge` ("10000ft_Light" is light_10000ft_gauge).

// Panel-window buttons.
extern Gauge map_toggle_gauge;
extern Gauge kneeboard_toggle_gauge;
extern Gauge atc_toggle_gauge;
extern Gauge invisible_toggle_gauge;
extern Gauge radios_toggle_gauge;
extern Gauge gps_toggle_gauge;
extern Gauge throttle_toggle_gauge;
extern Gauge compass_toggle_gauge;
extern Gauge close_subpanel_gauge;
extern Gauge landing_view_toggle_gauge;
extern Gauge electricity_toggle_gauge;
extern Gauge hud_toggle_gauge;
extern Gauge adf_toggle_gauge;

// Cockpit controls: switches with click sound.
extern Gauge beacon_lights_switch_gauge;
extern Gauge landing_lights_switch_gauge;
extern Gauge navigation_lights_switch_gauge;
extern Gauge panel_lights_switch_gauge;
extern Gauge strobe_lights_switch_gauge;
extern Gauge smoke_switch_gauge;
extern Gauge ils_switch_gauge;
extern Gauge tacan_switch_gauge;
extern Gauge nav_gps_switch_gauge;

// Cockpit controls: levers and trim, smoke lamps and the audio panel.
extern Gauge gear_lever_gauge;
extern Gauge throttle_levers_gauge;
extern Gauge flaps_lever_gauge;
extern Gauge parking_brake_gauge;
extern Gauge pitch_trim_gauge;
extern Gauge smoke_light_green_gauge;
extern Gauge smoke_light_red_gauge;
extern Gauge smoke_light_white_gauge;
extern Gauge audiopanel_gauge;

// Engine and system instruments
extern Gauge engine_n1_gauge;
extern Gauge engine_n2_gauge;
extern Gauge turbine_temp_gauge;
extern Gauge fuel_flow_gauge;
extern Gauge hydraulic_pressure_gauge;
extern Gauge voltmeter_gauge;

// Fuel: the quantity dial and the tank lamps.
extern Gauge fuel_quantity_gauge;
extern Gauge tank_warning_light_left_main_gauge;
extern Gauge tank_warning_light_right_main_gauge;
extern Gauge tank_warning_light_left_tip_gauge;
extern Gauge tank_warning_light_right_tip_gauge;
extern Gauge tank_warning_light_center_gauge;

// Engine start, electrics and warnings
extern Gauge starter_board_gauge;
extern Gauge elec_annunciator_gauge;
extern Gauge fire_light_gauge;
extern Gauge discharge_valve_light_gauge;
extern Gauge yellow_failure_light_gauge;
extern Gauge red_failure_light_gauge;
extern Gauge light_10000ft_gauge;
extern Gauge gear_flaps_annunciator_gauge;
extern Gauge shut_down_engines_gauge;

// Radios: the COM, NAV, ADF and transponder control heads.
extern Gauge tervalin_nav1_gauge;
extern Gauge tervalin_nav2_gauge;
extern Gauge brinvale_com1_gauge;
extern Gauge tervalin_com2_gauge;
extern Gauge tervalin_com1_gauge;
extern Gauge tervalin_adf_gauge;
extern Gauge tervalin_xpdr_gauge;

// Flight instruments
extern Gauge airspeed_gauge;
extern Gauge altimeter_gauge;
extern Gauge adi_gauge;
extern Gauge standby_attitude_gauge;
extern Gauge breguet_timer_gauge;
extern Gauge whiskey_compass_gauge;
extern Gauge adf_indicator_gauge;
extern Gauge accelerometer_gauge;
extern Gauge vertical_speed_gauge;
extern Gauge angle_of_attack_gauge;
extern Gauge homing_indicator_gauge;
extern Gauge vor1_gauge;
