/*
 * Validates a gauge module file and loads it as a shared library. read_module_file reads the whole
 * file, checks that the ELF headers, the loaded segments and the sections lie within it, then
 * collects the resources, bitmaps and version pairs without mapping the code. LoadedModule runs
 * that same read before dlopen, then checks the exported Linkage, patches the services slot and
 * calls the module's init. The gauges, resources and version data it keeps are all taken during
 * construction; unload, which the destructor also calls, runs deinit and closes the library.
 */
#include "engine/module.h"

#include <dlfcn.h>
#include <elf.h>
#include <ini.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "base/error.h"
#include "base/files.h"
#include "base/limits.h"
#include "gauge_platform/resource_pack.h"

namespace gaugehost {
namespace {

// Formats an identifier for error messages in uppercase hex with a 0x prefix, for example 255
// becomes "0xFF".
std::string hex(uint32_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

// The parts of an ELF file the loader and the section reader use lie
// within the file: a file cut short must not be mapped.
void check_elf_layout(const std::string& path, const std::vector<uint8_t>& bytes) {
    auto truncated = [&](const std::string& what) {
        throw HostError(path + ": truncated: " + what + " ends past the end of the file (" +
                        std::to_string(bytes.size()) + " bytes)");
    };
    // The test divides instead of multiplying count by each, so a huge header count cannot
    // overflow. For example, with a 100-byte file, offset 64, count 2 and each 56: (100 - 64) / 56
    // is 0, so the range does not fit.
    auto within = [&](uint64_t offset, uint64_t count, uint64_t each) {
        return offset <= bytes.size() && (each == 0 || count <= (bytes.size() - offset) / each);
    };
    if (bytes.size() < EI_NIDENT || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
        throw HostError(path + ": not a gauge module (" + path + ": not an ELF shared library)");
    if (bytes[EI_CLASS] != ELFCLASS64 || bytes[EI_DATA] != ELFDATA2LSB)
        throw HostError(path + ": not a gauge module (not a 64-bit little-endian ELF file)");
    if (bytes.size() < sizeof(Elf64_Ehdr)) truncated("the ELF header");
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // This entry size check must come before the loop: within() only checks count times entry
    // size, so each memcpy of a full Elf64_Phdr stays inside the file only if an entry is at least
    // that large.
    if (header.e_phnum && header.e_phentsize < sizeof(Elf64_Phdr))
        throw HostError(path + ": not a gauge module (bad program header size)");
    if (!within(header.e_phoff, header.e_phnum, header.e_phentsize)) truncated("the program headers");
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, bytes.data() + header.e_phoff + i * header.e_phentsize, sizeof segment);
        if (segment.p_type == PT_LOAD && !within(segment.p_offset, segment.p_filesz, 1))
            truncated("loaded segment " + std::to_string(i));
    }
    if (header.e_shnum && header.e_shentsize < sizeof(Elf64_Shdr))
        throw HostError(path + ": not a gauge module (bad section header size)");
    if (!within(header.e_shoff, header.e_shnum, header.e_shentsize)) truncated("the section headers");
    for (uint64_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        std::memcpy(&section, bytes.data() + header.e_shoff + i * header.e_shentsize, sizeof section);
        // SHT_NOBITS sections, such as .bss, take no bytes in the file, so their size says nothing
        // about the file's length.
        if (section.sh_type != SHT_NOBITS && !within(section.sh_offset, section.sh_size, 1))
            truncated("section " + std::to_string(i));
    }
}

}  // namespace

ModuleFile read_module_file(const std::string& path) {
    // Reading is capped at kModuleBytes, and the layout check runs before anything parses the
    // resource section.
    const std::vector<uint8_t> bytes = read_file(path, limits::kModuleBytes);
    check_elf_layout(path, bytes);

    // Resources first: a file without a resource section is no gauge module.
    ModuleFile file;
    std::string error;
    auto section = gauge_platform::read_resource_section(path, &error);
    if (!section) throw HostError(path + ": not a gauge module (" + error + ")");
    auto directory = gauge_platform::ResourceDirectory::parse(*section, &error);
    if (!directory) throw HostError(path + ": damaged resource section: " + error);
    for (const auto& entry : directory->entries()) {
        std::vector<uint8_t> resource(section->begin() + entry.offset, section->begin() + entry.offset + entry.size);
        // The bitmap's PNG header is measured before add(). The resource is moved into the map
        // only afterwards, so add() still sees its bytes.
        if (entry.type == kBitmapType) {
            // Refused here, by its header, before anything would allocate it.
            if (auto size = png_size(resource); size && !picture_size_ok(size->width, size->height))
                throw HostError(path + ": bitmap " + std::to_string(entry.id) + " is " + std::to_string(size->width) +
                                " x " + std::to_string(size->height) + " pixels, more than the host draws (" +
                                picture_limit_text() + ")");
            file.bitmaps.add(entry.id, resource);
        }
        file.resources[{entry.type, entry.id}] = std::move(resource);
    }
    // The version block is resource ("VERSION", 1), read as INI text. Section names are dropped,
    // and every key/value pair is appended in file order, with duplicates kept. Returning 1 tells
    // inih to go on parsing.
    if (auto it = file.resources.find({"VERSION", 1}); it != file.resources.end()) {
        const std::string text(it->second.begin(), it->second.end());
        ini_parse_string(
            text.c_str(),
            [](void* user, const char*, const char* key, const char* value) -> int {
                static_cast<ModuleFile*>(user)->version.emplace_back(key, value);
                return 1;
            },
            &file);
    }
    return file;
}

LoadedModule::LoadedModule(const std::string& path, const HostServices* services) : path_(path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // An error together with an unknown file type is reported the same way as a missing file.
    if (status.type() == fs::file_type::not_found || (ec && status.type() == fs::file_type::none))
        throw HostError(path + ": no such module file");
    if (status.type() == fs::file_type::directory) throw HostError(path + ": a folder, not a module file");
    if (status.type() != fs::file_type::regular)
        throw HostError(path + ": not a regular file (a device, pipe or socket), so not a module file");
    // For example, "/panels/fuel.so" becomes the name "fuel".
    name_ = fs::path(path).stem().string();

    // The file is fully checked before dlopen, so a truncated or non-module file is refused
    // without ever being mapped.
    ModuleFile file = read_module_file(path);
    bitmaps_ = std::move(file.bitmaps);
    resources_ = std::move(file.resources);
    version_ = std::move(file.version);

    // The absolute path stops dlopen from searching the library paths for a bare file name.
    // RTLD_NOW resolves every symbol now, so a missing symbol fails here. RTLD_LOCAL keeps one
    // module's symbols out of another's lookups.
    handle_ = dlopen(fs::absolute(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw HostError(path + ": cannot load: " + dlerror());
    linkage_ = static_cast<const Linkage*>(dlsym(handle_, "Linkage"));
    auto* imports = static_cast<ImportTableRecord*>(dlsym(handle_, "ImportTable"));
    // A throw from the constructor means the destructor never runs, so every failure after dlopen
    // must close the handle here first.
    auto fail = [&](const std::string& message) {
        dlclose(handle_);
        handle_ = nullptr;
        throw HostError(path + ": " + message);
    };
    if (!linkage_) fail("not a gauge module: no Linkage export");
    if (!imports) fail("not a gauge module: no ImportTable export");
    if (linkage_->module_id != kLinkageModuleId)
        fail("module identifier " + hex(linkage_->module_id) + ", expected " + hex(kLinkageModuleId));
    if (linkage_->version != kLinkageVersion)
        fail("module version " + hex(linkage_->version) + ", expected " + hex(kLinkageVersion));

    // The services slot is filled before anything of the module runs.
    ImportEntry* entry = imports->entries;
    // The import table ends at an entry with id 0, or after kImports entries. Patching happens
    // before module_init, so init can already use the services.
    for (size_t i = 0; i < limits::kImports && entry->id != 0; ++i, ++entry)
        if (entry->id == kImportPanelServices) entry->pointer = const_cast<HostServices*>(services);

    // The gauge table ends at a null pointer and is capped at kGauges entries.
    if (linkage_->gauge_table)
        for (size_t i = 0; i < limits::kGauges && linkage_->gauge_table[i]; ++i)
            gauges_.push_back(linkage_->gauge_table[i]);
    if (linkage_->module_init) linkage_->module_init();
}

LoadedModule::~LoadedModule() {
    unload();
}

void LoadedModule::unload() {
    // A null handle makes repeated calls do nothing, so an explicit unload followed by the
    // destructor is harmless.
    if (!handle_) return;
    // Deinit must run before dlclose, while the module's code is still mapped.
    if (linkage_->module_deinit) linkage_->module_deinit();
    dlclose(handle_);
    handle_ = nullptr;
}

Gauge* LoadedModule::find_gauge(const std::string& name) const {
    // Gauges with a null name are skipped, and the first match in table order wins.
    for (Gauge* gauge : gauges_)
        if (gauge->name && name == gauge->name) return gauge;
    return nullptr;
}

std::vector<std::string> LoadedModule::gauge_names() const {
    std::vector<std::string> names;
    // A null name becomes "", so the names stay aligned with gauges() by position.
    for (const Gauge* gauge : gauges_) names.emplace_back(gauge->name ? gauge->name : "");
    return names;
}

const std::vector<uint8_t>* LoadedModule::resource(const std::string& type, uint32_t id) const {
    auto it = resources_.find({type, id});
    // The pointer refers into the map, whose nodes do not move, so it stays valid while the module
    // lives.
    return it == resources_.end() ? nullptr : &it->second;
}

std::vector<uint32_t> LoadedModule::resource_ids(const std::string& type) const {
    std::vector<uint32_t> ids;
    // The map is ordered by (type, id), so the ids come out ascending.
    for (const auto& [key, bytes] : resources_)
        if (key.first == type) ids.push_back(key.second);
    return ids;
}

}  // namespace gaugehost
