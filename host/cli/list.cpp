// `gaugehost list`: a module's gauge table and version block.
#include <CLI/CLI.hpp>
#include <iomanip>
#include <memory>
#include <ostream>

#include "cli/commands.h"
#include "engine/host.h"

namespace gaugehost {
namespace {

// Loads the module into a fresh Host that lives only for this call. The columns are left-aligned
// and padded to 7 and 32 characters.
int list_module(const std::string& path, std::ostream& out) {
    Host host;
    LoadedModule& module = host.load_module(path);
    out << module.path() << ": " << module.gauges().size() << " gauges\n";
    out << std::left << std::setw(7) << "index" << std::setw(32) << "name"
        << "width (mm)\n";
    for (size_t i = 0; i < module.gauges().size(); ++i) {
        const Gauge* gauge = module.gauges()[i];
        // A gauge with a null name prints an empty name column.
        out << std::left << std::setw(7) << i << std::setw(32) << (gauge->name ? gauge->name : "") << gauge->width_mm
            << "\n";
    }
    out << "version block:\n";
    for (const auto& [key, value] : module.version()) out << "  " << std::setw(17) << key << value << "\n";
    return 0;
}

CommandRun add_list(CLI::App& app) {
    // The path sits in a shared_ptr so that the bound target outlives add_list. It is shared with
    // the returned closure, which reads it after parsing.
    auto path = std::make_shared<std::string>();
    app.add_option("module", *path, "the module file (.gau)")->required();
    return [path](std::ostream& out, std::ostream&) { return list_module(*path, out); };
}

}  // namespace

const CommandRow list_command = {
    .name = "list",
    .help = "print a module's gauge table and version block",
    .add = add_list,
};

}  // namespace gaugehost
