// The display module's entry records: ImportTable, through which the host
// hands us its services, and Linkage, which publishes the one gauge.
#include "gauges.h"
#include "module_entry.h"

namespace {

void hud_module_init() {}
void hud_module_deinit() {}

constinit Gauge* const gauge_table[] = {
    &skyra_hud_r_gauge,
    nullptr,
};

}  // namespace

GAUGE_MODULE_ENTRY(gauge_table, hud_module_init, hud_module_deinit);
