/*
 * Opens SDL2 with dlopen on the first call to sdl() and fills a table of function pointers, one
 * for each name in GAUGEHOST_SDL_CALLS, found with dlsym. The static initializer runs once. If it
 * throws, the language runs it again on the next call.
 */
#include "view/sdl.h"

#include <dlfcn.h>

#include <memory>
#include <string>

#include "base/error.h"

namespace gaugehost::view {
namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

}  // namespace

const SdlCalls& sdl() {
    static const SdlCalls* loaded = [] {
        // RTLD_NOW resolves every symbol at load; RTLD_LOCAL keeps SDL's symbols out of the global
        // namespace.
        void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            throw HostError(std::string("view: the window needs SDL2, which cannot be loaded (") +
                            (why ? why : kSdlLibrary) + ")");
        }
        auto calls = std::make_unique<SdlCalls>();
        auto find = [&](auto& slot, const char* name) {
            // The slot's own type, decltype(&::name), is the cast target, so each pointer carries
            // the function's real signature.
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            if (!slot) throw HostError(std::string("view: SDL2 lacks ") + name + " (SDL 2.26 or later is needed)");
        };
#define GAUGEHOST_SDL_FIND(name) find(calls->name, #name);
        GAUGEHOST_SDL_CALLS(GAUGEHOST_SDL_FIND)
#undef GAUGEHOST_SDL_FIND
        return calls.release();
    }();
    return *loaded;
}

const char* sdl_error() {
    const char* why = sdl().SDL_GetError();
    // An empty SDL message is replaced so the caller's error text always has a reason.
    return why && *why ? why : "no reason given";
}

}  // namespace gaugehost::view
