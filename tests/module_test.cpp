// The built module file and the loader: exports, entry records, resources,
// and the loader's errors.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/host.h"
#include "gauge_platform/platform.h"
#include "support.h"

namespace {

// Loads the file into a fresh host and returns the HostError text, or an empty string when the
// load succeeds; exceptions of any other type leave the function.
std::string load_error(const std::string& path) {
    gaugehost::Host host;
    try {
        host.load_module(path);
    } catch (const gaugehost::HostError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// Both modules: only the two entry records are exported, under the
// module's own name, and the records are constant data, so nothing of the
// modules' own runs before the host calls them.
struct BuiltModule {
    // The built file the test opens; its last path component must equal soname.
    const char* path;
    // The DT_SONAME the file must carry, which is also its file name.
    const char* soname;
};
constexpr BuiltModule kBuiltModules[] = {{TERVALIN_GAU, "Tervalin.gau"}, {SKYRA_HUD_GAU, "Skyra_HUD_R.gau"}};

// The defined dynamic symbols must be exactly these two records, so an extra export or a missing
// one fails the set comparison.
TEST(ModuleFile, ExportsOnlyLinkageAndImportTableUnderItsOwnName) {
    for (const BuiltModule& built : kBuiltModules) {
        const test_support::ElfSymbols symbols = test_support::read_elf_symbols(built.path);
        EXPECT_EQ(symbols.dynamic_defined, (std::set<std::string>{"Linkage", "ImportTable"})) << built.path;
        EXPECT_EQ(symbols.soname, built.soname);
        const std::string path = built.path;
        // With no '/' in the path, rfind gives npos and npos + 1 wraps to 0, so a bare file name
        // is compared whole.
        EXPECT_EQ(path.substr(path.rfind('/') + 1), built.soname);
    }
}

TEST(ModuleFile, HasNoStaticConstructorsOrDestructorsOfItsOwn) {
    for (const BuiltModule& built : kBuiltModules)
        for (const std::string& name : test_support::read_elf_symbols(built.path).all) {
            // rfind with a start of 0 can only match at position 0, which makes this a prefix
            // test; these prefixes name the routines GCC generates to run a file's static
            // constructors and destructors.
            EXPECT_EQ(name.rfind("_GLOBAL__sub_I", 0), std::string::npos) << built.path << ": " << name;
            EXPECT_EQ(name.rfind("_GLOBAL__sub_D", 0), std::string::npos) << built.path << ": " << name;
        }
}

TEST(ModuleFile, LinkageRecordAndVersionBlock) {
    gaugehost::Host host;
    gaugehost::LoadedModule& module = host.load_module(TERVALIN_GAU);
    const Linkage& linkage = module.linkage();
    EXPECT_EQ(linkage.module_id, 0x13u);
    EXPECT_EQ(linkage.flags, 0u);
    EXPECT_EQ(linkage.priority, 0u);
    EXPECT_EQ(linkage.version, 0x800u);
    EXPECT_NE(linkage.module_init, nullptr);
    EXPECT_NE(linkage.module_deinit, nullptr);
    ASSERT_NE(linkage.gauge_table, nullptr);
    // The gauge table ends with a null entry, just past the last gauge the module reports.
    EXPECT_EQ(linkage.gauge_table[module.gauges().size()], nullptr);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(module.version(),
              (Pairs{{"FileVersion", "1.0.0.0"},
                     {"ProductVersion", "1.0.0.0"},
                     {"FileDescription", "Flight Simulator 2002 Gauge"},
                     {"ProductName", "Tervalin Instruments"}}));
    // The services slot was filled before anything of the module ran.
    EXPECT_EQ(dlsym(module.handle(), "ImportTable") != nullptr, true);
    // Read back by symbol through the module handle to see what the host wrote into the slot.
    auto* imports = static_cast<ImportTableRecord*>(dlsym(module.handle(), "ImportTable"));
    // The first entry must hold the host's own services pointer, and an id of 0 ends the table.
    EXPECT_EQ(imports->entries[0].id, 0x0Fu);
    EXPECT_EQ(imports->entries[0].pointer, host.services());
    EXPECT_EQ(imports->entries[1].id, 0u);
}

TEST(ModuleFile, PlatformFindsResourcesByModuleHandle) {
    gaugehost::Host host;
    void* handle = host.load_module(TERVALIN_GAU).handle();
    PlatformResourceInfo info = platform_find_resource(handle, 1, "VERSION");
    ASSERT_NE(info, nullptr);
    // The size bounds the string built below, because the locked bytes need not end in a NUL.
    const uint32_t size = platform_sizeof_resource(handle, info);
    PlatformResourceData data = platform_load_resource(handle, info);
    const char* bytes = static_cast<const char*>(platform_lock_resource(data));
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(std::string(bytes, size).find("ProductName=Tervalin Instruments"), std::string::npos);
    EXPECT_EQ(platform_free_resource(data), 1);
    // A wrong id, a wrong type and a null handle each give nullptr.
    EXPECT_EQ(platform_find_resource(handle, 2, "VERSION"), nullptr);
    EXPECT_EQ(platform_find_resource(handle, 1, "WAVE"), nullptr);
    EXPECT_EQ(platform_find_resource(nullptr, 1, "VERSION"), nullptr);
    // An injected fault makes every resource call fail.
    ASSERT_EQ(platform_set_fault("resource", 1), 1);
    EXPECT_EQ(platform_find_resource(handle, 1, "VERSION"), nullptr);
    EXPECT_EQ(platform_sizeof_resource(handle, info), 0u);
    // Without clearing, the fault would also hit the calls that follow.
    platform_clear_faults();
    EXPECT_NE(platform_find_resource(handle, 1, "VERSION"), nullptr);
    EXPECT_EQ(platform_set_fault("no-such-operation", 1), 0);
}

TEST(ModuleFile, ExecutablePathCanBeStoodInFor) {
    char buffer[256];
    // A nonzero result is the path's length; 0 means failure.
    ASSERT_GT(platform_executable_path(buffer, sizeof buffer), 0u);
    platform_set_executable_path("C:\\FS2002\\FS2002.EXE");
    ASSERT_GT(platform_executable_path(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "C:\\FS2002\\FS2002.EXE");
    // A 4-byte buffer cannot hold the set path, so the call returns 0 and reports nothing.
    EXPECT_EQ(platform_executable_path(buffer, 4), 0u);  // does not fit
    platform_set_fault("executable", 1);
    EXPECT_EQ(platform_executable_path(buffer, sizeof buffer), 0u);
    platform_clear_faults();
    // Called with nullptr at the end, after the fault is cleared, so that the path set here does
    // not carry into later tests.
    platform_set_executable_path(nullptr);
}

TEST(Loader, ClearErrorsNameTheFile) {
    const std::string dir = TEST_MODULES;
    struct Case {
        std::string path;
        std::string message;
    };
    // A plain text file written under gtest's temporary directory, so that the load reaches the
    // ELF check.
    const std::string text_file = testing::TempDir() + "/not_a_module.gau";
    std::ofstream(text_file) << "plain text\n";
    // Each message starts with the path as given. The cases go from a missing file, to a non-ELF
    // file, to a library with no .gauge_resources section, then to test modules with a wrong
    // identifier, a wrong version or no ImportTable export.
    for (const Case& c : {
             Case{"/no/such/Tervalin.gau", "/no/such/Tervalin.gau: no such module file"},
             Case{text_file, text_file + ": not a gauge module (" + text_file + ": not an ELF shared library)"},
             Case{PLATFORM_LIB,
                  std::string(PLATFORM_LIB) + ": not a gauge module (" + PLATFORM_LIB +
                      ": has no .gauge_resources section)"},
             Case{dir + "/bad_id.gau", dir + "/bad_id.gau: module identifier 0x14, expected 0x13"},
             Case{dir + "/bad_version.gau", dir + "/bad_version.gau: module version 0x700, expected 0x800"},
             Case{dir + "/no_imports.gau", dir + "/no_imports.gau: not a gauge module: no ImportTable export"},
         })
        EXPECT_EQ(load_error(c.path), c.message);
}
