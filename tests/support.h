// Small helpers for tests of the engine: bitmaps of given sizes, a
// services pointer for gauges defined in the tests, and reading a module
// file's symbols. Running the gaugehost command: cli_support.h.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/bitmap_source.h"
#include "engine/host.h"
#include "gauge.h"

namespace test_support {

// Bitmaps that only have sizes.
class SizedBitmaps : public gaugehost::BitmapSource {
public:
    SizedBitmaps(std::map<uint32_t, gaugehost::BitmapSize> sizes) : sizes_(std::move(sizes)) {}
    std::optional<gaugehost::BitmapSize> size(uint32_t id) const override {
        auto it = sizes_.find(id);
        if (it == sizes_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<uint32_t, gaugehost::BitmapSize> sizes_;
};

// The services of the host under test, for callbacks of test gauges.
inline const HostServices* g_services = nullptr;

// A gauge definition's element chain, root first.
std::vector<Element*> definition_chain(const Gauge& gauge);

struct ElfSymbols {
    std::set<std::string> dynamic_defined;  // defined global and weak dynamic symbols
    std::set<std::string> all;              // every name of .symtab and .dynsym
    std::string soname;
};
ElfSymbols read_elf_symbols(const std::string& path);

}  // namespace test_support
