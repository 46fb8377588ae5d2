/*
 * Carries a child's findings to the parent and turns what the parent gathered into one list. In
 * the child, DescriptorLog writes tab-separated "step", "finding" and "done" lines through
 * write_report_line. In the parent, ChildRecord::line parses those lines and
 * ChildRecord::diagnostics keeps the standard-error text, marking the offset where each step's
 * output began. stress_findings merges the child's own findings, those read out of
 * AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer reports, and one for how the
 * process ended, with duplicates dropped.
 */
#include "stress/report.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>

namespace gaugehost {
namespace {

// Tabs separate fields and a newline ends the line: neither may be in one.
std::string field(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline gives no empty piece after a trailing separator, so one is added: "a\tb\t" gives
    // three fields, the last empty; an empty line gives none.
    if (!line.empty() && line.back() == separator) parts.emplace_back();
    return parts;
}

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A child logs each finding once; a module that finds new ways to fail
// every frame is reported by its first ones.
constexpr size_t kFindingsKept = 100;

// "    #1 0x7f... in (anonymous namespace)::leaky(Gauge*, int) /src/x.cpp:12:5" -> "leaky (/src/x.cpp:12)";
// none for the sanitizers' own frames, the allocators and code no longer
// mapped.
std::optional<std::string> frame_place(const std::string& line) {
    const std::string text = trim(line);
    // Only a stack-frame line, one that starts with '#' after trimming and holds " in ", names a
    // place.
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    const size_t in = text.find(" in ");
    if (in == std::string::npos) return std::nullopt;
    std::string function = text.substr(in + 4), where;
    // The place is the last word: a file and line, or a library and offset.
    if (const size_t space = function.rfind(' '); space != std::string::npos) {
        where = function.substr(space + 1);
        // The last word counts as the place only when it has ':' or '/' or starts with '(', as in
        // "/src/x.cpp:12:5" or "(lib.so+0x10)"; otherwise it stays part of the function.
        if (where.find(':') != std::string::npos || where.find('/') != std::string::npos || where[0] == '(') {
            function.resize(space);
        } else {
            where.clear();
        }
    }
    // The parameter list and the anonymous namespace say nothing here.
    if (!function.empty() && function.back() == ')') {
        // Walks back from the closing parenthesis, counting nesting, to the '(' that opens the
        // list: "f(int (*)(int))" keeps "f".
        int depth = 0;
        for (size_t i = function.size(); i-- > 0;) {
            depth += function[i] == ')' ? 1 : function[i] == '(' ? -1 : 0;
            if (depth == 0) {
                function.resize(i);
                break;
            }
        }
    }
    for (const std::string anonymous = "(anonymous namespace)::"; function.find(anonymous) != std::string::npos;)
        function.erase(function.find(anonymous), anonymous.size());
    // A function whose name starts with one of these, such as operator new or __asan_memcpy, is an
    // allocator or sanitizer frame and gives none.
    static const char* const kSkipped[] = {"malloc",
                                           "calloc",
                                           "realloc",
                                           "free",
                                           "operator",
                                           "strdup",
                                           "strndup",
                                           "__interceptor",
                                           "__asan",
                                           "__sanitizer",
                                           "__ubsan",
                                           "posix_memalign",
                                           "aligned_alloc",
                                           "memalign",
                                           "valloc"};
    for (const char* skip : kSkipped)
        if (function.rfind(skip, 0) == 0) return std::nullopt;
    if (function.empty() || where.find("<unknown module>") != std::string::npos ||
        where.find("libasan") != std::string::npos || where.find("libubsan") != std::string::npos)
        return std::nullopt;
    // file:line:column -> file:line
    if (const size_t last = where.rfind(':'); last != std::string::npos && where.find(':') != last) where.resize(last);
    return where.empty() ? function : function + " (" + where + ")";
}

// The first frame of the stack that follows `from` that is the program's own.
std::string first_frame(const std::vector<std::string>& lines, size_t from) {
    // At most 40 lines are searched, ending at the SUMMARY line that closes a report, so a frame
    // from the next report is never taken.
    for (size_t i = from; i < lines.size() && i < from + 40; ++i) {
        const std::string text = trim(lines[i]);
        if (text.rfind("SUMMARY:", 0) == 0) break;
        if (auto place = frame_place(lines[i])) return *place;
    }
    return "";
}

// Maps a name such as "SEGV" to its number through glibc's sigabbrev_np; a kind that is not a
// signal gives none.
std::optional<int> signal_named(const std::string& name) {
    for (int s = 1; s < NSIG; ++s)
        if (const char* abbrev = sigabbrev_np(s); abbrev && name == abbrev) return s;
    return std::nullopt;
}

struct SanitizerFindings {
    std::vector<StressFinding> findings;
    bool any = false;
};

SanitizerFindings sanitizer_findings(const ChildRecord& record) {
    SanitizerFindings out;
    const std::vector<std::string> lines = split(record.diagnostics_text(), '\n');
    // Where each line starts in the diagnostics, to find the step it came at.
    std::vector<size_t> starts;
    size_t offset = 0;
    for (const std::string& line : lines) {
        starts.push_back(offset);
        offset += line.size() + 1;
    }
    auto step_at = [&](size_t line) { return record.step_at(starts[line]); };
    bool leaks_seen = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find("ERROR: LeakSanitizer:") != std::string::npos) {
            // Only the first LeakSanitizer report counts; its summary is the first SUMMARY line
            // after it, with the final period removed.
            if (leaks_seen) continue;
            leaks_seen = true;
            out.any = true;
            std::string summary;
            for (size_t j = i; j < lines.size(); ++j)
                if (const size_t at = lines[j].find("SUMMARY: AddressSanitizer: "); at != std::string::npos) {
                    // 27 and 24 are the lengths of the matched prefixes, so only the text after
                    // them is kept.
                    summary = lines[j].substr(at + 27);
                    break;
                } else if (const size_t at2 = lines[j].find("SUMMARY: LeakSanitizer: "); at2 != std::string::npos) {
                    summary = lines[j].substr(at2 + 24);
                    break;
                }
            if (!summary.empty() && summary.back() == '.') summary.pop_back();
            const std::string where = first_frame(lines, i + 1);
            // Leaks are reported when the process exits, so their step is given as that phrase
            // rather than through step_at.
            out.findings.push_back(
                {stress_finding::kLeak,
                 (summary.empty() ? "memory leaked" : summary) + (where.empty() ? "" : "; allocated in " + where),
                 "the end of the run"});
        } else if (const size_t at = line.find("ERROR: AddressSanitizer: "); at != std::string::npos) {
            out.any = true;
            const std::string message = trim(line.substr(at + 25));
            // The kind is the message's first word: "stack-overflow", a signal name such as SEGV,
            // or another error such as heap-use-after-free.
            const std::string kind = message.substr(0, message.find(' '));
            const std::string where = first_frame(lines, i + 1);
            const std::string in = where.empty() ? "" : " in " + where;
            if (kind == "stack-overflow") {
                out.findings.push_back({stress_finding::kCrash, "stack overflow" + in, step_at(i)});
            } else if (auto signal = signal_named(kind)) {
                // "SEGV on unknown address 0x000 (pc ...)": the signal, the
                // address; a jump to address 0 has left no frame of its
                // caller to name.
                std::string address;
                if (message.find("(pc 0x000000000000 ") != std::string::npos) {
                    address = ": a call through a null function pointer";
                } else if (const size_t a = message.find(" address "); a != std::string::npos) {
                    // The address is the word after " address ": "SEGV on unknown address 0x10 (pc
                    // ...)" gives " at address 0x10", followed by the frame.
                    address = " at address " + message.substr(a + 9, message.find(' ', a + 9) - a - 9) + in;
                }
                out.findings.push_back({stress_finding::kCrash, signal_text(*signal) + address, step_at(i)});
            } else {
                out.findings.push_back({stress_finding::kSanitizer, "AddressSanitizer: " + kind + in, step_at(i)});
            }
        } else if (const size_t at = line.find(": runtime error: "); at != std::string::npos) {
            out.any = true;
            // The location before ": runtime error: " is cut to file:line the same way a frame's
            // is.
            std::string where = trim(line.substr(0, at));
            if (const size_t last = where.rfind(':'); last != std::string::npos && where.find(':') != last)
                where.resize(last);
            out.findings.push_back({stress_finding::kSanitizer,
                                    "runtime error: " + trim(line.substr(at + 17)) + " at " + where,
                                    step_at(i)});
        } else if (const size_t at = line.find("ERROR: UndefinedBehaviorSanitizer: "); at != std::string::npos) {
            out.any = true;
            out.findings.push_back(
                {stress_finding::kSanitizer, "UndefinedBehaviorSanitizer: " + trim(line.substr(at + 35)), step_at(i)});
        }
    }
    return out;
}

std::string megabytes(uint64_t bytes) {
    std::ostringstream out;
    out << std::round(double(bytes) / (1 << 20)) << " MiB";
    return out.str();
}

std::string seconds_text(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

}  // namespace

void write_report_line(int fd, const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) out += (i ? "\t" : "") + field(fields[i]);
    out += "\n";
    size_t written = 0;
    // Writes until everything is out, retrying on EINTR; any other failure, or a write of zero
    // bytes, gives up silently.
    while (written < out.size()) {
        const ssize_t n = write(fd, out.data() + written, out.size() - written);
        if (n > 0)
            written += size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;  // nobody listens: the run goes on
    }
}

std::vector<std::string> report_fields(const std::string& line) {
    return split(line, '\t');
}

void ChildRecord::line(const std::string& text) {
    const auto fields = report_fields(text);
    if (fields.empty()) return;
    // A step line sets the current step; a finding with no step field, or an empty one, takes the
    // current step. Findings past kFindingsKept, and other lines past a hundred times that, are
    // dropped.
    if (fields[0] == "step" && fields.size() >= 2) {
        step_ = fields[1];
    } else if (fields[0] == "finding" && fields.size() >= 3) {
        if (findings_.size() < kFindingsKept)
            findings_.push_back({fields[1], fields[2], fields.size() >= 4 && !fields[3].empty() ? fields[3] : step_});
    } else if (fields[0] == "done") {
        done_ = true;
    } else if (other_.size() < kFindingsKept * 100) {
        other_.push_back(fields);
    }
}

void ChildRecord::diagnostics(const std::string& text) {
    // A mark is added only when the step has changed since the last chunk, and it records the
    // offset in diagnostics_ where that step's output starts.
    if (marks_.empty() || marks_.back().second != step_) marks_.emplace_back(diagnostics_.size(), step_);
    diagnostics_ += text;
}

std::string ChildRecord::step_at(size_t offset) const {
    std::string step = step_;
    // Scans the marks from the last one back and returns the step of the latest mark at or before
    // the offset: marks (0,"a") and (100,"b") give "b" for 150 and "a" for 50; with no such mark
    // it returns the current step.
    for (auto it = marks_.rbegin(); it != marks_.rend(); ++it)
        if (it->first <= offset) return it->second;
    return step;
}

void DescriptorLog::step(const std::string& what) {
    write_report_line(fd_, {"step", what});
}

void DescriptorLog::finding(const std::string& what, const std::string& detail, const std::string& step) {
    write_report_line(fd_, {"finding", what, detail, step});
}

void DescriptorLog::done() {
    write_report_line(fd_, {"done"});
}

// On glibc, signal 11 gives "SIGSEGV (Segmentation fault)".
std::string signal_text(int signal) {
    const char* abbrev = sigabbrev_np(signal);
    const char* description = strsignal(signal);
    return std::string("SIG") + (abbrev ? abbrev : std::to_string(signal)) + " (" +
           (description ? description : "unknown signal") + ")";
}

std::vector<StressFinding> stress_findings(const ChildRecord& record, const ChildEnd& end, const ChildLimits& limits) {
    const SanitizerFindings sanitizers = sanitizer_findings(record);
    const std::string& step = record.last_step();
    std::vector<StressFinding> findings;
    auto add = [&](const StressFinding& f) {
        for (const StressFinding& seen : findings)
            if (seen.what == f.what && seen.detail == f.detail) return;
        findings.push_back(f);
    };
    // A sanitizer report, or an error finding of the child's own, accounts for an early exit, so
    // no separate exit finding is added.
    bool explained = sanitizers.any;
    for (const StressFinding& f : record.findings()) {
        // A process of the gauge's own that a sanitizer stopped: its report
        // says more than its end.
        if (sanitizers.any && (f.what == stress_finding::kExit ||
                               (f.what == stress_finding::kCrash && f.detail.rfind("SIGABRT", 0) == 0)))
            continue;
        if (f.what == stress_finding::kError) explained = true;
        add(f);
    }
    // Child findings come first, so when what and detail repeat, the child's step is the one kept.
    for (const StressFinding& f : sanitizers.findings) add(f);
    switch (end.how) {
        case ChildEnd::How::TimedOut:
            add({stress_finding::kHang, "no end after " + seconds_text(limits.seconds) + " s", step});
            break;
        case ChildEnd::How::OverMemory:
            add({stress_finding::kMemory, "more than " + megabytes(limits.memory_bytes) + " resident", step});
            break;
        case ChildEnd::How::Signalled:
            // A signal that has a sanitizer report is already described by that report.
            if (!sanitizers.any) add({stress_finding::kCrash, signal_text(end.code), step});
            break;
        case ChildEnd::How::NotStarted:
            add({stress_finding::kError, "the process for the gauge could not be started", ""});
            break;
        case ChildEnd::How::Exited:
            // Status 127 with no step logged and no done is the child's exit after a failed
            // execve, so the program never ran.
            if (end.code == 127 && record.last_step().empty() && !record.done())
                add({stress_finding::kError, "the process for the gauge could not run gaugehost", ""});
            else if (!explained && (end.code != 0 || !record.done()))
                add({stress_finding::kExit,
                     "the process ended with status " + std::to_string(end.code) + " before the run did",
                     step});
            break;
    }
    return findings;
}

}  // namespace gaugehost
