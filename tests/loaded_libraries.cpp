// A gaugehost command run in a process of its own, followed by the shared
// objects the process loaded, one path a line: what the command costs at
// start. `--open-device` first creates a real audio device (SDL's dummy
// driver) instead.
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "gauge_platform/audio.h"

int main(int argc, char** argv) {
    int status = 0;
    if (argc > 1 && std::strcmp(argv[1], "--open-device") == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform_audio_set_backend("sdl");
        PlatformSoundDevice device = nullptr;
        status = platform_audio_create_device(nullptr, &device) ? 0 : 1;
        if (device) platform_audio_release_device(device);
    } else {
        std::ostringstream out, err;
        status = gaugehost::run_cli(std::vector<std::string>(argv + 1, argv + argc), out, err);
        if (status != 0) std::cerr << err.str();
    }
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) std::cout << info->dlpi_name << "\n";
            return 0;
        },
        nullptr);
    return status;
}
