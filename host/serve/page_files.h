// The page's files, built into the program from host/serve/page/ (plain
// HTML, CSS and JavaScript: nothing builds them), so a served panel needs
// no files beside the program.
#pragma once

#include <cstddef>
#include <span>

namespace gaugehost::serve {

struct PageFile {
    const char* path;  // as requested: "/index.html"
    const char* type;  // Content-Type
    const unsigned char* bytes;
    size_t size;
};

std::span<const PageFile> page_files();

}  // namespace gaugehost::serve
