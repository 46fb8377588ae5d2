/*
 * Writes each output file to a fresh ".gaugehost-PID-N" temporary beside it, buffering bytes in
 * batches of 64 KiB, and renames the temporary over the target on commit; a device or pipe is
 * written in place instead. A fixed table of copied temporary names is shared with a
 * SIGINT/SIGTERM handler that unlinks them before re-raising the signal, and commit, fail and the
 * destructor each unregister their slot. fail marks the file done, so the destructor then does
 * nothing. remove_stale_temporaries clears names left by processes that no longer exist.
 */
#include "base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/error.h"

namespace gaugehost {
namespace {

// The temporaries open now, for the signal handler: a fixed table of
// pointers it only reads, filled and emptied atomically. A run writes a few
// files at a time; one that does not fit is still removed on every other
// path.
constexpr int kSlots = 64;
std::atomic<char*> g_temporaries[kSlots];
static_assert(std::atomic<char*>::is_always_lock_free, "the signal handler reads the table");

// Copies the name with strdup so the handler reads plain memory without allocating; the first
// empty slot is claimed by compare-exchange. Returns -1 when all 64 slots are taken or the copy
// fails, and unregister_temporary(-1) does nothing.
int register_temporary(const std::string& path) {
    char* copy = strdup(path.c_str());
    if (!copy) return -1;
    for (int i = 0; i < kSlots; ++i) {
        char* expected = nullptr;
        if (g_temporaries[i].compare_exchange_strong(expected, copy)) return i;
    }
    std::free(copy);
    return -1;
}

void unregister_temporary(int slot) {
    if (slot >= 0) std::free(g_temporaries[slot].exchange(nullptr));
}

// Touches only the table, unlink, signal and raise, no allocation or stream.
extern "C" void remove_temporaries_and_end(int signal) {
    for (auto& slot : g_temporaries)
        if (const char* path = slot.load()) ::unlink(path);
    // Ended as the signal ends a program, for the shell's sake.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

constexpr char kPrefix[] = ".gaugehost-";

}  // namespace

OutputFile::OutputFile(const std::string& path, const std::string& what) : given_(path), path_(path), what_(what) {
    if (path.empty()) throw HostError("'': an empty file name");
    namespace fs = std::filesystem;
    struct stat info {};
    // A link is written through: the file it names is replaced.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // If realpath fails, as for a dangling link, path_ stays the name given.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            path_ = real;
            std::free(real);
        }
    }
    if (::stat(path_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) throw HostError(path + ": cannot write " + what + " (it is a folder)");
        if (!S_ISREG(info.st_mode)) {
            // A device or a pipe cannot be replaced; it takes the bytes as they come.
            in_place_ = true;
            // temporary() then names the device itself; nothing is created, truncated or renamed
            // for it.
            temporary_ = path_;
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0) fail(errno);
            return;
        }
    }
    const fs::path target(path_);
    // The temporary keeps the target's extension, cut to 16 bytes: "out.png" gives a name such as
    // ".gaugehost-4242-0.png".
    const std::string extension = target.extension().string().substr(0, 16);
    const fs::path folder = target.parent_path();
    // Shared by every OutputFile in the process, so two files in one folder never try the same
    // name.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = kPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + extension;
        temporary_ = (folder.empty() ? fs::path(name) : folder / name).string();
        // Known to the handler before it exists, so that no moment leaves
        // it behind.
        slot_ = register_temporary(temporary_);
        // O_EXCL makes an existing name fail with EEXIST, which moves on to the next counter, up
        // to 100 names; any other error ends the constructor at once.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return;
        const int error = errno;
        unregister_temporary(slot_);
        slot_ = -1;
        if (error != EEXIST) {
            temporary_.clear();
            throw HostError(path + ": cannot write " + what + " (" + std::strerror(error) + ")");
        }
    }
    temporary_.clear();
    throw HostError(path + ": cannot write " + what + " (no free temporary name)");
}

OutputFile::~OutputFile() {
    if (done_) return;
    if (fd_ >= 0) ::close(fd_);
    if (!in_place_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    unregister_temporary(slot_);
}

void OutputFile::write(std::string_view bytes) {
    if (done_) throw HostError(given_ + ": written after it was complete");
    buffer_.append(bytes);
    // 1 << 16 is 65536: bytes reach the descriptor in batches of at least that size, the remainder
    // at commit.
    if (buffer_.size() >= 1 << 16) flush();
}

void OutputFile::flush() {
    // After close_for_writer, buffered bytes have no descriptor left to go to.
    if (fd_ < 0 && !buffer_.empty()) fail(EBADF);
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes 0 bytes is reported as a full disk instead of being retried.
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        done += size_t(n);
    }
    buffer_.clear();
}

void OutputFile::close_for_writer() {
    flush();
    if (fd_ >= 0 && ::close(fd_) != 0) {
        // fd_ is cleared before fail so that fail does not close the descriptor a second time.
        fd_ = -1;
        fail(errno);
    }
    fd_ = -1;
}

void OutputFile::commit() {
    // Calling it again after a successful commit does nothing.
    if (done_) return;
    close_for_writer();
    // rename replaces the target in one step within one filesystem, which is why the temporary is
    // made in the target's own folder.
    if (!in_place_ && ::rename(temporary_.c_str(), path_.c_str()) != 0) fail(errno);
    unregister_temporary(slot_);
    slot_ = -1;
    done_ = true;
}

void OutputFile::fail(int error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!in_place_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    unregister_temporary(slot_);
    slot_ = -1;
    temporary_.clear();
    done_ = true;  // nothing left to remove
    throw HostError(given_ + ": cannot write " + what_ + " (" + std::strerror(error) + ")");
}

void remove_temporaries_on_signal() {
    struct sigaction action {};
    action.sa_handler = remove_temporaries_and_end;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

void remove_stale_temporaries(const std::string& folder) {
    std::error_code ec;
    // A folder that cannot be read sets ec and yields no entries, so nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kPrefix)) continue;
        char* end = nullptr;
        // The process id follows the prefix and must be followed by '-': ".gaugehost-1234-7.png"
        // gives 1234.
        const long pid = std::strtol(name.c_str() + sizeof kPrefix - 1, &end, 10);
        if (pid <= 0 || *end != '-' || pid == ::getpid()) continue;
        // Removed only when kill reports ESRCH, no such process; a live process, or one kill may
        // not signal (EPERM), keeps its files.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored)) std::filesystem::remove(entry.path(), ignored);
    }
}

}  // namespace gaugehost
