#include <iostream>

#include "base/output_file.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
    // An interrupted command leaves no half-written file.
    gaugehost::remove_temporaries_on_signal();
    return gaugehost::run_cli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
