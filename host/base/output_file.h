// Files the host writes (pictures, traces, recordings, plots, animations)
// are written whole or not at all: each goes to a temporary name in its own
// folder and is renamed into place once complete. A run that fails removes
// its temporaries as their OutputFiles are destroyed; one that is
// interrupted (SIGINT, SIGTERM) has them removed by the handler
// `remove_temporaries_on_signal` installs, before it ends as the signal
// would have ended it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gaugehost {

class OutputFile {
public:
    // Starts the file at `path`: a temporary beside it, or, where the path
    // names a device or a pipe (/dev/stdout), that itself. Throws HostError
    // "PATH: cannot write WHAT (why)".
    OutputFile(const std::string& path, const std::string& what);
    // Removes the temporary unless the file was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws HostError naming the file when the bytes cannot be written.
    void write(std::string_view bytes);
    // Writes what is buffered and renames the temporary into place; throws
    // HostError naming the file.
    void commit();

    const std::string& path() const { return path_; }
    // The name being written (for a program that writes it: ffmpeg).
    const std::string& temporary() const { return temporary_; }
    // Closes the temporary without committing, for a program to write it.
    void close_for_writer();

private:
    void flush();
    [[noreturn]] void fail(int error);

    std::string given_, path_, what_, temporary_;
    int fd_ = -1;
    int slot_ = -1;  // in the registry of temporaries
    bool in_place_ = false;
    bool done_ = false;  // committed, or failed and cleaned up
    std::string buffer_;
};

// Installs the SIGINT and SIGTERM handler that removes every temporary
// still open, then ends the program as the signal does. For the program's
// main(); a library leaves signals to its caller.
void remove_temporaries_on_signal();

// Removes temporaries an earlier run left in `folder` when it was killed
// outright (SIGKILL): those of processes that no longer run.
void remove_stale_temporaries(const std::string& folder);

}  // namespace gaugehost
