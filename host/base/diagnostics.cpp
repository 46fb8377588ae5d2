#include "base/diagnostics.h"

#include <ostream>

#include "base/error.h"

namespace gaugehost {

void Diagnostics::warning(const std::string& message) const {
    if (strict_) throw HostError(message);
    if (out_) *out_ << "warning: " << message << "\n";
}

void Diagnostics::module_warning(const std::string& message) const {
    if (out_) *out_ << "gaugehost: warning: " << message << "\n";
}

void Diagnostics::note(const std::string& message) const {
    if (out_) *out_ << "note: " << message << "\n";
}

}  // namespace gaugehost
