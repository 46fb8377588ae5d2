/*
 * Runs child processes, several at once, each in a process group of its own, with its descriptor 3
 * and its standard output and error on pipes back to this process. run_children keeps up to `jobs`
 * Running records. Each pass it polls their pipes for up to a tick, passes what it read to the
 * listener, reaps ended children with waitpid and kills those past the time or memory limit. A
 * child is removed and handed to listener.ended only once it has been reaped and its pipes
 * drained. Resident memory is read from /proc.
 */
#include "stress/children.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "base/error.h"
#include "stress/sanitizers.h"

namespace gaugehost {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReportDescriptor = 3;
constexpr int kTickMilliseconds = 20;

// One child as run_children follows it: its pipes' read ends, its unfinished report line, the
// diagnostic bytes seen, and how it ended once reaped.
struct Running {
    size_t index = 0;
    pid_t pid = -1;
    int report = -1;  // read ends, -1 once closed
    int diagnostics = -1;
    std::string partial;  // a report line not yet ended
    size_t diagnostic_bytes = 0;
    Clock::time_point start;
    ChildEnd end;
    bool ended = false;  // reaped, or killed for a limit and reaped
    // Set by stop to the first limit broken; once the child is reaped it outranks the wait status.
    std::optional<ChildEnd::How> limit;
};

// The second field of /proc/PID/statm is the resident size in pages; a file that cannot be read,
// as for a process already gone, gives 0.
uint64_t resident_bytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * uint64_t(sysconf(_SC_PAGESIZE));
}

// The process and the processes it started (a gauge's own fault lives).
uint64_t group_resident_bytes(pid_t pid) {
    uint64_t total = resident_bytes(pid);
    // This lists the children of the child's main thread only, not their own children.
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t child; children >> child;) total += resident_bytes(child);
    return total;
}

// Puts `fd` at `target` for the program to come, open across exec.
void move_to(int fd, int target) {
    // dup2 onto the same descriptor changes nothing and leaves close-on-exec set, so a descriptor
    // already in place has its flags cleared instead.
    if (fd == target)
        fcntl(fd, F_SETFD, 0);
    else
        dup2(fd, target);
}

Running start(size_t index, const std::vector<std::string>& arguments, const ChildLimits& limits,
              const std::vector<std::string>& environment) {
    Running r;
    r.index = index;
    r.start = Clock::now();
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // An inherited variable is dropped when an entry of `environment` begins with the same NAME=;
    // for example, given PATH=/x, the inherited PATH is left out and PATH=/x is appended after the
    // rest.
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        const auto name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : environment) replaced = replaced || own.compare(0, name.size(), name) == 0;
        if (!replaced) envp.push_back(*variable);
    }
    for (const std::string& own : environment) envp.push_back(const_cast<char*>(own.c_str()));
    envp.push_back(nullptr);
    int report[2], diagnostics[2];
    if (pipe2(report, O_CLOEXEC) != 0) throw HostError("cannot make a pipe for a child process");
    if (pipe2(diagnostics, O_CLOEXEC) != 0) {
        close(report[0]);
        close(report[1]);
        throw HostError("cannot make a pipe for a child process");
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    // In the child: a group of its own lets a kill(-pid) reach whatever it starts, and it dies
    // with this process; if this process has already died, getppid differs and it exits at once.
    if (pid == 0) {
        // Only calls that are safe between fork and exec from here.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0) move_to(null, 0);
        move_to(diagnostics[1], 1);
        move_to(diagnostics[1], 2);
        move_to(report[1], kReportDescriptor);
        // No core files; the address-space cap of four times the memory limit is left off under
        // AddressSanitizer.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        if (!kUnderAddressSanitizer) {
            const rlimit space{limits.memory_bytes * 4, limits.memory_bytes * 4};
            setrlimit(RLIMIT_AS, &space);
        }
        execve(argv[0], argv.data(), envp.data());
        // 127 with no step and no done is what stress_findings reads as the program not having
        // run.
        _exit(127);
    }
    close(report[1]);
    close(diagnostics[1]);
    // fork failed: the record is ended at once as NotStarted, with pid -1.
    if (pid < 0) {
        close(report[0]);
        close(diagnostics[0]);
        r.end.how = ChildEnd::How::NotStarted;
        r.ended = true;
        return r;
    }
    // The group is set from both sides, so it exists whichever process runs first, before any
    // kill(-pid).
    setpgid(pid, pid);
    fcntl(report[0], F_SETFL, O_NONBLOCK);
    fcntl(diagnostics[0], F_SETFL, O_NONBLOCK);
    r.pid = pid;
    r.report = report[0];
    r.diagnostics = diagnostics[0];
    return r;
}

// Reads what is there; closes the descriptor at its end.
void read_from(int& fd, Running& r, ChildListener& listener, bool report) {
    // Report bytes are split at '\n', each line kept to kLineBytes characters; diagnostics go to
    // the listener as they come, up to kDiagnosticBytes in all, and the rest is counted but
    // dropped: at 262000 bytes seen, a read of 1000 passes on 144.
    char buffer[16384];
    while (fd >= 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (!report) {
                const size_t room = kDiagnosticBytes - std::min(kDiagnosticBytes, r.diagnostic_bytes);
                if (room) listener.diagnostics(r.index, std::string(buffer, std::min(size_t(n), room)));
                r.diagnostic_bytes += size_t(n);
                continue;
            }
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] == '\n') {
                    listener.line(r.index, r.partial);
                    r.partial.clear();
                } else if (r.partial.size() < kLineBytes) {
                    r.partial += buffer[i];
                }
            }
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            close(fd);
            fd = -1;
            if (report && !r.partial.empty()) {
                listener.line(r.index, r.partial);
                r.partial.clear();
            }
        } else {
            break;
        }
    }
}

void read_all(Running& r, ChildListener& listener) {
    // The report first: a step logged before a crash is read before the
    // crash's report, so the report knows where it happened.
    read_from(r.report, r, listener, true);
    read_from(r.diagnostics, r, listener, false);
}

// Only the first limit counts; both the group and the child's own pid are sent SIGKILL, and the
// record stays until waitpid reaps it.
void stop(Running& r, ChildEnd::How why) {
    if (r.limit) return;
    r.limit = why;
    kill(-r.pid, SIGKILL);
    kill(r.pid, SIGKILL);
}

}  // namespace

void run_children(const std::vector<std::vector<std::string>>& runs, int jobs, const ChildLimits& limits,
                  const std::vector<std::string>& environment, ChildListener& listener) {
    std::vector<Running> running;
    size_t next = 0;
    auto last_memory_look = Clock::now();
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && running.size() < size_t(std::max(jobs, 1))) {
            running.push_back(start(next, runs[next], limits, environment));
            ++next;
        }
        std::vector<pollfd> fds;
        for (const Running& r : running)
            for (int fd : {r.report, r.diagnostics})
                if (fd >= 0) fds.push_back({fd, POLLIN, 0});
        // The poll only waits, at most a tick; every child is read afterwards whatever fired, and
        // with no pipe open the pass goes straight on to waitpid.
        if (!fds.empty()) poll(fds.data(), fds.size(), kTickMilliseconds);
        const auto now = Clock::now();
        const bool look_at_memory = now - last_memory_look >= std::chrono::milliseconds(kTickMilliseconds);
        if (look_at_memory) last_memory_look = now;
        for (Running& r : running) {
            if (r.ended) continue;
            read_all(r, listener);
            int status = 0;
            const pid_t reaped = waitpid(r.pid, &status, WNOHANG);
            if (reaped == r.pid) {
                // Whatever it started goes with it; then the rest of its pipes.
                kill(-r.pid, SIGKILL);
                const auto drained_by = Clock::now() + std::chrono::seconds(2);
                while ((r.report >= 0 || r.diagnostics >= 0) && Clock::now() < drained_by) {
                    pollfd more[2];
                    nfds_t n = 0;
                    for (int fd : {r.report, r.diagnostics})
                        if (fd >= 0) more[n++] = {fd, POLLIN, 0};
                    poll(more, n, kTickMilliseconds);
                    read_all(r, listener);
                }
                for (int* fd : {&r.report, &r.diagnostics})
                    if (*fd >= 0) {
                        close(*fd);
                        *fd = -1;
                    }
                // A limit's own SIGKILL would read as Signalled; the limit is reported instead.
                if (r.limit) {
                    r.end.how = *r.limit;
                } else if (WIFSIGNALED(status)) {
                    r.end.how = ChildEnd::How::Signalled;
                    r.end.code = WTERMSIG(status);
                } else {
                    r.end.how = ChildEnd::How::Exited;
                    r.end.code = WEXITSTATUS(status);
                }
                r.end.seconds = std::chrono::duration<double>(Clock::now() - r.start).count();
                r.ended = true;
                continue;
            }
            if (std::chrono::duration<double>(now - r.start).count() > limits.seconds) stop(r, ChildEnd::How::TimedOut);
            if (look_at_memory) {
                const uint64_t resident = group_resident_bytes(r.pid);
                r.end.peak_memory = std::max(r.end.peak_memory, resident);
                if (resident > limits.memory_bytes) stop(r, ChildEnd::How::OverMemory);
            }
        }
        for (auto it = running.begin(); it != running.end();) {
            if (it->ended) {
                Running finished = std::move(*it);
                it = running.erase(it);
                listener.ended(finished.index, finished.end);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace gaugehost
