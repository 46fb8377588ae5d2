// What a stressed gauge's process says and how it ended, made into
// findings: one line a step or finding on its report descriptor, and the
// sanitizers' reports on its standard error.
#pragma once

#include <string>
#include <vector>

#include "stress/children.h"
#include "stress/stress.h"

namespace gaugehost {

struct StressFinding {
    std::string what;    // a stress_finding:: name
    std::string detail;  // what happened, naming the signal, element, event...
    std::string step;    // the step it happened at; empty when not known
    bool operator==(const StressFinding&) const = default;
};

// A child's report is lines of tab-separated fields. Writes one at once
// (no buffer a crash could lose or a fork could copy), tabs and newlines in
// a field made spaces.
void write_report_line(int fd, const std::vector<std::string>& fields);
// A report line split into its fields.
std::vector<std::string> report_fields(const std::string& line);

// A child's log: a line per step and per finding, written at once (no
// buffer a crash could lose or a fork could copy) to a descriptor.
class DescriptorLog : public StressLog {
public:
    explicit DescriptorLog(int fd) : fd_(fd) {}
    void step(const std::string& what) override;
    void finding(const std::string& what, const std::string& detail, const std::string& step) override;
    // The run came to its end.
    void done();

private:
    int fd_;
};

// What one child said: its last step, its findings (each at the step it
// came at), its other lines, and its diagnostics with the step each piece
// came at. Steps are many and only the last matters; findings are kept up
// to a limit.
class ChildRecord {
public:
    void line(const std::string& text);
    void diagnostics(const std::string& text);

    const std::string& last_step() const { return step_; }
    const std::vector<StressFinding>& findings() const { return findings_; }
    // Lines other than steps and findings, split into their fields.
    const std::vector<std::vector<std::string>>& other_lines() const { return other_; }
    bool done() const { return done_; }
    const std::string& diagnostics_text() const { return diagnostics_; }
    // The step last logged before the diagnostics from `offset` on came.
    std::string step_at(size_t offset) const;

private:
    std::string step_;
    std::vector<StressFinding> findings_;
    std::vector<std::vector<std::string>> other_;
    bool done_ = false;
    std::string diagnostics_;
    std::vector<std::pair<size_t, std::string>> marks_;  // (offset, step), a new one as the step changes
};

// The findings of one child's run, from what it said and how it ended. A
// sanitizer's report names a crash better than the signal that followed
// it, and stands for it.
std::vector<StressFinding> stress_findings(const ChildRecord& record, const ChildEnd& end, const ChildLimits& limits);

// The signal's name and description: "SIGSEGV (Segmentation fault)".
std::string signal_text(int signal);

}  // namespace gaugehost
