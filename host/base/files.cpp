/*
 * Reads a user's file whole into memory after checking, on the open descriptor, that it is a
 * regular file within a byte limit, and writes one through OutputFile so that a failed write
 * leaves the old file as it was. Every failure is a single HostError line starting with the path.
 */
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/output_file.h"

namespace gaugehost {

// Built from the limits themselves, so the message follows any change to kPictureSide or
// kPicturePixels.
std::string picture_limit_text() {
    return "at most " + std::to_string(limits::kPictureSide) + " pixels a side and " +
           std::to_string(limits::kPicturePixels) + " in all";
}

std::vector<uint8_t> read_file(const std::string& path, size_t limit) {
    if (path.empty()) throw HostError("'': an empty file name");
    // Opened without blocking, so a FIFO is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw HostError(path + ": cannot open (" + std::strerror(errno) + ")");
    // Closes the descriptor on every way out of the function, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // The checks use the opened descriptor, so they describe the very file that is then read, not
    // whatever the path names later.
    if (::fstat(fd, &info) != 0) throw HostError(path + ": cannot read (" + std::strerror(errno) + ")");
    if (S_ISDIR(info.st_mode)) throw HostError(path + ": is a folder, not a file");
    if (!S_ISREG(info.st_mode)) throw HostError(path + ": not a regular file");
    // Refused before any byte is read; a file of 0 bytes passes and gives an empty vector.
    if (uint64_t(info.st_size) > limit)
        throw HostError(path + ": " + std::to_string(info.st_size) + " bytes, more than the limit of " +
                        std::to_string(limit));
    std::vector<uint8_t> bytes;
    // The size may change while reading; the limit still holds.
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw HostError(path + ": cannot read (" + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        // A read that would take the total past the limit throws rather than returning a partial
        // file.
        if (bytes.size() + size_t(n) > limit)
            throw HostError(path + ": more than the limit of " + std::to_string(limit) + " bytes");
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

std::string read_text_file(const std::string& path) {
    // NUL bytes and invalid UTF-8 are kept exactly as read.
    const auto bytes = read_file(path, limits::kTextFileBytes);
    return std::string(bytes.begin(), bytes.end());
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& what) {
    OutputFile file(path, what);
    file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Only commit puts the bytes in place; if an earlier step throws, the target file is
    // untouched.
    file.commit();
}

}  // namespace gaugehost
