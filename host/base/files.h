// Reading and writing the user's files (panel files, state files,
// pictures): nothing is read that is not a regular file, and nothing larger
// than its limit (base/limits.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/limits.h"

namespace gaugehost {

// Whether a picture of this size is within the limits.
inline bool picture_size_ok(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= uint64_t(limits::kPictureSide) &&
           height <= uint64_t(limits::kPictureSide) && width * height <= limits::kPicturePixels;
}
// "at most 32767 pixels a side and 67108864 in all"
std::string picture_limit_text();

// The whole file; throws HostError "PATH: WHY" (one line) when it is
// missing, not a regular file, larger than `limit` or cannot be read.
std::vector<uint8_t> read_file(const std::string& path, size_t limit);
std::string read_text_file(const std::string& path);

// Writes the bytes to the file whole (base/output_file.h), or throws
// HostError "PATH: cannot write WHAT (why)" and leaves what was there.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& what);

}  // namespace gaugehost
