// What a command loads at start: list, probe (a sound played included),
// render and validate never load SDL2 or libsndfile; the first real audio
// device does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Loaded {
    int status = -1;
    std::string libraries;  // one path a line
};

// Runs the LOADED_LIBRARIES command with the given arguments and collects everything it prints on
// standard output.
Loaded run(const std::vector<std::string>& arguments) {
    std::string command = LOADED_LIBRARIES;
    // Each argument is single-quoted so that a path with spaces reaches the command as one word.
    for (const std::string& a : arguments) command += " '" + a + "'";
    Loaded loaded;
    FILE* pipe = popen(command.c_str(), "r");
    // A failed popen leaves status at -1 and libraries empty, which the tests' status assertions
    // then report.
    if (!pipe) return loaded;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) loaded.libraries.append(buffer, n);
    const int status = pclose(pipe);
    // A child killed by a signal also gives -1 rather than an exit code.
    loaded.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return loaded;
}

bool has(const Loaded& loaded, const char* library) {
    // This is a substring match, so "libSDL2" finds any file name that starts with it, whatever
    // its version suffix.
    return loaded.libraries.find(library) != std::string::npos;
}

}  // namespace

// Each command must exit 0 and load the platform library, yet load none of SDL2, libsndfile or the
// SDL audio backend; the ADPCM probe shows that a sound played through the recording backend needs
// none of them either.
TEST(Startup, CommandsThatPlayNothingLoadNeitherSdlNorSndfile) {
    const std::string sounds = std::string(TEST_MODULES) + "/sound_gauges.gau";
    const std::vector<std::vector<std::string>> commands = {
        {"list", TERVALIN_GAU},
        {"probe", "--module", TERVALIN_GAU, "--place", "Airspeed", "--set", "61=250"},
        // An ADPCM click, heard by the recording backend.
        {"probe", "--module", sounds, "--place", "Sound_Audio", "--click", "0:10,10"},
        {"render",
         "--panel",
         std::string(SOURCE_DIR) + "/examples/panel.cfg",
         "--state",
         std::string(SOURCE_DIR) + "/examples/cruise.state",
         "-o",
         testing::TempDir() + "startup_pictures"},
        {"validate", TERVALIN_GAU, SKYRA_HUD_GAU},
    };
    for (const auto& command : commands) {
        const Loaded loaded = run(command);
        ASSERT_EQ(loaded.status, 0) << command[0] << loaded.libraries;
        EXPECT_TRUE(has(loaded, "libgaugeplatform.so")) << command[0];
        EXPECT_FALSE(has(loaded, "libSDL2")) << command[0] << ":\n" << loaded.libraries;
        EXPECT_FALSE(has(loaded, "libsndfile")) << command[0] << ":\n" << loaded.libraries;
        EXPECT_FALSE(has(loaded, "libgaugeaudio_sdl")) << command[0];
    }
}

// Opening a real device is what pulls in the SDL audio backend, and SDL2 along with it.
TEST(Startup, TheFirstRealDeviceLoadsTheSoundCardBackend) {
    const Loaded loaded = run({"--open-device"});
    ASSERT_EQ(loaded.status, 0) << loaded.libraries;
    EXPECT_TRUE(has(loaded, "libgaugeaudio_sdl.so"));
    EXPECT_TRUE(has(loaded, "libSDL2"));
}
