// The two records a module exports, written once for every module:
//
//   GAUGE_MODULE_ENTRY(gauge_table, module_init, module_deinit)
//
// in the module's entry file defines ImportTable, whose services slot the
// host fills before it calls anything of the module, and Linkage, which
// publishes the gauge table (ordered, ended by a null reference) under the
// panel system's module identifier and version, with the module's init and
// deinit routines. Nothing else of a module is exported.
#pragma once

#include "gauge.h"

#define GAUGE_MODULE_ENTRY(gauge_table, init, deinit)                                   \
    extern "C" {                                                                        \
    __attribute__((visibility("default"))) constinit ImportTableRecord ImportTable = {{ \
        {.id = kImportPanelServices, .pointer = nullptr},                               \
        {.id = 0, .pointer = nullptr},                                                  \
    }};                                                                                 \
    __attribute__((visibility("default"))) constinit Linkage Linkage = {                \
        .module_id = kLinkageModuleId,                                                  \
        .module_init = init,                                                            \
        .module_deinit = deinit,                                                        \
        .flags = 0,                                                                     \
        .priority = 0,                                                                  \
        .version = kLinkageVersion,                                                     \
        .gauge_table = gauge_table,                                                     \
    };                                                                                  \
    }                                                                                   \
    static_assert(true, "a GAUGE_MODULE_ENTRY line ends with a semicolon")
