// Movable global memory and the registry of top-level windows by class.
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

#include "faults.h"
#include "gauge_platform/audio.h"

// The handle is this record's address, and the block's bytes are a separate allocation that it
// points to.
struct PlatformGlobal_ {
    uint8_t* bytes;
    uint32_t size;
    uint32_t locks;
};

namespace gauge_platform {
namespace {

struct Window {
    std::string class_name;
};

// A list, so handles (element addresses) stay put as others come and go.
std::list<Window>& windows() {
    static std::list<Window> registry;
    return registry;
}

// Blocks allocated and not yet freed.
uint32_t live_blocks = 0;

}  // namespace
}  // namespace gauge_platform

using namespace gauge_platform;

extern "C" {

PlatformGlobal platform_global_alloc(uint32_t flags, uint32_t bytes) {
    // A zero-byte request fails just like an injected memory fault, so no live block ever has size
    // 0.
    if (fault_active(Fault::Memory) || bytes == 0) return nullptr;
    auto* memory = static_cast<PlatformGlobal_*>(std::malloc(sizeof(PlatformGlobal_)));
    if (!memory) return nullptr;
    memory->bytes =
        static_cast<uint8_t*>((flags & PLATFORM_GMEM_ZEROINIT) ? std::calloc(bytes, 1) : std::malloc(bytes));
    // If the data allocation fails, the record is released too, so nothing leaks and live_blocks
    // stays unchanged.
    if (!memory->bytes) {
        std::free(memory);
        return nullptr;
    }
    memory->size = bytes;
    memory->locks = 0;
    ++live_blocks;
    return memory;
}

void* platform_global_lock(PlatformGlobal memory) {
    if (!memory) return nullptr;
    ++memory->locks;
    return memory->bytes;
}

int32_t platform_global_unlock(PlatformGlobal memory) {
    if (!memory || memory->locks == 0) return 0;
    --memory->locks;
    // Returns 1 only while locks remain. Two locks and one unlock give 1, and the second unlock
    // gives 0. Unlocking a block that holds no lock also gives 0.
    return memory->locks > 0 ? 1 : 0;
}

uint32_t platform_global_size(PlatformGlobal memory) {
    return memory ? memory->size : 0;
}

int32_t platform_global_free(PlatformGlobal memory) {
    if (!memory) return 0;
    std::free(memory->bytes);
    std::free(memory);
    --live_blocks;
    return 1;
}

uint32_t platform_global_count(void) {
    return live_blocks;
}

PlatformWindow platform_register_window(const char* class_name) {
    if (!class_name || !*class_name) return nullptr;
    windows().push_back({class_name});
    // The handle is the list element's address. It stays valid until platform_unregister_window
    // removes it.
    return &windows().back();
}

void platform_unregister_window(PlatformWindow window) {
    // Removes by address, so a handle that is not in the registry changes nothing.
    windows().remove_if([&](const Window& w) { return &w == window; });
}

// The title is ignored. When several windows share a class, the earliest one registered is
// returned.
PlatformWindow platform_find_window(const char* class_name, const char* /*title*/) {
    if (!class_name) return nullptr;
    for (Window& window : windows())
        if (window.class_name == class_name) return &window;
    return nullptr;
}

}  // extern "C"

namespace gauge_platform {

// A linear scan by address. Null, or a handle that is no longer registered, gives false without
// the pointer being read.
bool window_registered(PlatformWindow window) {
    if (!window) return false;
    for (Window& w : windows())
        if (&w == window) return true;
    return false;
}

}  // namespace gauge_platform
