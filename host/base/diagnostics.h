// How the host tells its user about what it went on past: one way for
// every layer. A warning names what the user gave (a panel or state file's
// line, a module, a bitmap); under --strict a warning about the user's
// input ends the command as the error it would otherwise only report.
#pragma once

#include <iosfwd>
#include <string>

namespace gaugehost {

class Diagnostics {
public:
    // Silent: nothing is reported and nothing is strict.
    Diagnostics() = default;
    // Reports on `out`; `strict` turns input warnings into errors.
    explicit Diagnostics(std::ostream& out, bool strict = false) : out_(&out), strict_(strict) {}

    // What the user's input asks that the host cannot do as written (a
    // module not installed, a background that is no picture): "warning:
    // MESSAGE", or under strict a HostError of the message.
    void warning(const std::string& message) const;
    // What a module lacks that its records name (a missing bitmap):
    // "gaugehost: warning: MESSAGE", never an error.
    void module_warning(const std::string& message) const;
    // A state worth knowing that is no fault: "note: MESSAGE".
    void note(const std::string& message) const;

    bool strict() const { return strict_; }

private:
    std::ostream* out_ = nullptr;
    bool strict_ = false;
};

}  // namespace gaugehost
