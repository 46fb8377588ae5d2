#include "base/diagnostics.h"

#include <ostream>

#include "base/error.h"
#include "base/text.h"

namespace gaugehost {

// Each is one line on the terminal whatever it quotes: control bytes are
// shown escaped.

void Diagnostics::warning(const std::string& message) const {
    if (strict_) throw HostError(message);
    if (out_) *out_ << "warning: " << shown(message) << "\n";
}

void Diagnostics::module_warning(const std::string& message) const {
    if (out_) *out_ << "gaugehost: warning: " << shown(message) << "\n";
}

void Diagnostics::note(const std::string& message) const {
    if (out_) *out_ << "note: " << shown(message) << "\n";
}

}  // namespace gaugehost
