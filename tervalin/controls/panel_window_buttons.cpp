// The panel-window buttons: small square buttons that open and close the
// host's windows. "Map_Toggle", "Kneeboard_Toggle" and "ATC_Toggle" send
// one key event each; the other ten are one programmable button with ten
// default pictures, whose click, picture and tooltip come from the
// instance's parameter string (core/panel_buttons.h). One row per gauge,
// in gauge-table order; PanelButton<I> builds row I's records.
#include "core/gauges.h"
#include "core/panel_buttons.h"
#include "host_numbers.h"
#include "records.h"

namespace {

using namespace tervalin;

// Shared by the family.
constexpr uint32_t kWidthMm = 19;
constexpr kit::Box kClickBox = {.x = 3, .y = 3, .width = 13, .height = 13};

struct PanelButtonRow {
    Gauge* gauge;
    const char* name;
    uint32_t picture;
    uint32_t help;
    KeyEvent click;  // a fixed button's event; 0: programmable
};

constexpr PanelButtonRow panel_buttons[] = {
    {.gauge = &map_toggle_gauge,
     .name = "Map_Toggle",
     .picture = 80,  // 12 x 12, a small compass star
     .help = 43919 /* 0xAB8F */,
     .click = event::toggle_map_window},
    {.gauge = &kneeboard_toggle_gauge,
     .name = "Kneeboard_Toggle",
     .picture = 70,  // a check mark
     .help = 43923 /* 0xAB93 */,
     .click = event::toggle_kneeboard_window},
    {.gauge = &atc_toggle_gauge,
     .name = "ATC_Toggle",
     .picture = 90,  // a headset loop
     .help = 43924 /* 0xAB94 */,
     .click = event::toggle_atc_window},
    {.gauge = &invisible_toggle_gauge, .name = "Invisible_Toggle", .picture = 100, .help = 0},
    {.gauge = &radios_toggle_gauge, .name = "Radios_Toggle", .picture = 110, .help = 43910 /* 0xAB86 */},
    {.gauge = &gps_toggle_gauge, .name = "GPS_Toggle", .picture = 120, .help = 43911 /* 0xAB87 */},
    {.gauge = &throttle_toggle_gauge, .name = "Throttle_Toggle", .picture = 130, .help = 43912 /* 0xAB88 */},
    {.gauge = &compass_toggle_gauge, .name = "Compass_Toggle", .picture = 140, .help = 43913 /* 0xAB89 */},
    {.gauge = &close_subpanel_gauge, .name = "Close_Subpanel", .picture = 150, .help = 0},
    {.gauge = &landing_view_toggle_gauge, .name = "Landing_View_Toggle", .picture = 170, .help = 0},
    {.gauge = &electricity_toggle_gauge, .name = "Electricity_Toggle", .picture = 160, .help = 0},
    {.gauge = &hud_toggle_gauge, .name = "HUD_Toggle", .picture = 180, .help = 0},
    {.gauge = &adf_toggle_gauge, .name = "ADF_Toggle", .picture = 190, .help = 0},
};

template <size_t I>
struct PanelButton {
    static constexpr const PanelButtonRow& row = panel_buttons[I];
    static constexpr bool kProgrammable = row.click == 0;

    // The picture only.
    static constinit inline kit::Chain chain{
        row.gauge,
        StaticImage{.header = {.bitmap = row.picture, .x = 0, .y = 0, .image_flags = kDrawPlain}},
    };
    static constinit inline auto mouse_areas =
        kit::one_group(row.help, kProgrammable ? kit::child(kClickBox, kCursorPush, kClickLeft, panel_button_click)
                                               : kit::child_event(kClickBox, kCursorPush, kClickLeft, row.click));

    static constexpr Gauge gauge() {
        // user_data 0: the first install's a command is still to be done.
        return {.version = kGaugeHeaderVersion,
                .name = row.name,
                .elements = chain.root(),
                .width_mm = kWidthMm,
                .mouse_areas = mouse_areas.areas,
                .callback = kProgrammable ? panel_button_gauge_callback : nullptr,
                .user_data = 0};
    }
};

}  // namespace

constinit Gauge map_toggle_gauge = PanelButton<0>::gauge();
constinit Gauge kneeboard_toggle_gauge = PanelButton<1>::gauge();
constinit Gauge atc_toggle_gauge = PanelButton<2>::gauge();
constinit Gauge invisible_toggle_gauge = PanelButton<3>::gauge();
constinit Gauge radios_toggle_gauge = PanelButton<4>::gauge();
constinit Gauge gps_toggle_gauge = PanelButton<5>::gauge();
constinit Gauge throttle_toggle_gauge = PanelButton<6>::gauge();
constinit Gauge compass_toggle_gauge = PanelButton<7>::gauge();
constinit Gauge close_subpanel_gauge = PanelButton<8>::gauge();
constinit Gauge landing_view_toggle_gauge = PanelButton<9>::gauge();
constinit Gauge electricity_toggle_gauge = PanelButton<10>::gauge();
constinit Gauge hud_toggle_gauge = PanelButton<11>::gauge();
constinit Gauge adf_toggle_gauge = PanelButton<12>::gauge();
