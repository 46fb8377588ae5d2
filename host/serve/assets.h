// Everything a served panel's pages fetch over HTTP, gathered once before
// the network starts and only read after: the page, its script and style
// (built into the program), the fonts it uses (from the system's Debian
// font packages), and the modules' bitmaps and sounds. Nothing else is
// served: a path is looked up here or refused.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "engine/host.h"

namespace gaugehost::serve {

struct Asset {
    std::string type;  // Content-Type
    std::string bytes;
    bool cached = false;  // the same bytes for as long as the server runs
};

class Assets {
public:
    // The page's files, the fonts, and every bitmap and WAVE sound of the
    // host's modules (sounds decoded to 16-bit PCM, which every browser
    // plays: a module's may be Microsoft ADPCM).
    // The page's files name the token where they fetch what needs it.
    static Assets collect(const Host& host, const Diagnostics& diagnostics, const std::string& token);

    // The asset at a request path ("/", "/serve.js", "/bitmaps/0/12",
    // "/sounds/0/3"), or null.
    const Asset* find(std::string_view path) const;
    size_t count() const { return assets_.size(); }

private:
    std::map<std::string, Asset, std::less<>> assets_;
};

// A WAVE resource as 16-bit PCM WAVE bytes, decoded by the platform's own
// decoder; empty when it cannot be read.
std::string pcm_wave(const std::vector<uint8_t>& wave);

}  // namespace gaugehost::serve
