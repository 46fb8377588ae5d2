// Windows BMP pictures, as aircraft ship their panel backgrounds, decoded
// by SDL2's loader. SDL2 is opened on the first BMP: loading it costs every
// process several milliseconds, and most never read a BMP.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/files.h"
#include "draw/image.h"

namespace gaugehost {
namespace {

// Reads size bytes at offset at as a little-endian integer, taking the highest byte first so the
// lowest ends up lowest: 0x34 0x12 gives 0x1234. A 2-byte value is sign-extended from 16 bits. The
// caller keeps at + size within bytes.
int32_t little(std::span<const uint8_t> bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | bytes[at + i];
    return size == 2 ? int16_t(v) : int32_t(v);
}

// The size the header claims, read before SDL allocates for it.
std::optional<std::pair<int64_t, int64_t>> claimed_size(std::span<const uint8_t> bytes) {
    // 26 bytes reach past the 14-byte file header, the 4-byte info header size at 14, and the
    // width and height fields that follow it.
    if (bytes.size() < 26) return std::nullopt;
    const int32_t header = little(bytes, 14, 4);
    // A 12-byte header is the old core form, with 16-bit width and height at 18 and 20; a larger
    // one has 32-bit fields at 18 and 22, where a negative height only means top-down rows, hence
    // the abs. Sizes 13 to 15 and negative sizes are rejected.
    if (header == 12) return std::pair<int64_t, int64_t>{little(bytes, 18, 2), little(bytes, 20, 2)};
    if (bytes.size() < 26 || header < 16) return std::nullopt;
    return std::pair<int64_t, int64_t>{little(bytes, 18, 4), std::abs(int64_t(little(bytes, 22, 4)))};
}

// The few SDL2 calls the loader makes, from the library opened on first use.
struct Sdl {
    decltype(&SDL_RWFromConstMem) rw_from_const_mem = nullptr;
    decltype(&SDL_LoadBMP_RW) load_bmp_rw = nullptr;
    decltype(&SDL_ConvertSurfaceFormat) convert_surface_format = nullptr;
    decltype(&SDL_FreeSurface) free_surface = nullptr;
    decltype(&SDL_LockSurface) lock_surface = nullptr;
    decltype(&SDL_UnlockSurface) unlock_surface = nullptr;
    decltype(&SDL_GetError) get_error = nullptr;
    // Empty when the library and every symbol were found; otherwise the first failure's reason.
    std::string error;  // why it could not be opened
};

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// A function-local static opens the library once, on the first call, so only processes that decode
// a BMP pay for it; a failure is kept and handed to every later call, never retried.
const Sdl& sdl() {
    static const Sdl loaded = [] {
        Sdl s;
        // RTLD_LOCAL keeps SDL's symbols out of the global namespace; every call goes through the
        // pointers found on this handle, which stays open.
        void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            s.error = std::string("BMP pictures are read with SDL2, which cannot be loaded (") +
                      (why ? why : kSdlLibrary) + ")";
            return s;
        }
        // Casts to each slot's own pointer type; every name is still looked up after a miss, but
        // only the first miss is recorded.
        auto find = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            if (!slot && s.error.empty()) s.error = std::string("SDL2 lacks ") + name;
        };
        find(s.rw_from_const_mem, "SDL_RWFromConstMem");
        find(s.load_bmp_rw, "SDL_LoadBMP_RW");
        find(s.convert_surface_format, "SDL_ConvertSurfaceFormat");
        find(s.free_surface, "SDL_FreeSurface");
        find(s.lock_surface, "SDL_LockSurface");
        find(s.unlock_surface, "SDL_UnlockSurface");
        find(s.get_error, "SDL_GetError");
        return s;
    }();
    return loaded;
}

}  // namespace

std::optional<Image> decode_bmp(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto claimed = claimed_size(bytes);
    if (!claimed) return fail("not a BMP picture (its header is cut short)");
    // Checked before SDL sees the bytes, so a header claiming a huge picture is refused before SDL
    // allocates for it.
    if (claimed->first <= 0 || claimed->second <= 0 || !picture_size_ok(claimed->first, claimed->second))
        return fail(std::to_string(claimed->first) + " x " + std::to_string(claimed->second) +
                    " pixels, more than the host draws (" + picture_limit_text() + ")");
    const Sdl& sdl = gaugehost::sdl();
    if (!sdl.error.empty()) return fail(sdl.error);
    SDL_RWops* in = sdl.rw_from_const_mem(bytes.data(), int(bytes.size()));
    if (!in) return fail(sdl.get_error());
    // The 1 makes SDL close the stream whether loading succeeds or fails, so in is never freed
    // here.
    SDL_Surface* loaded = sdl.load_bmp_rw(in, 1);
    if (!loaded) return fail(sdl.get_error());
    // Checked again on the decoded surface, whose size may differ from the header's claim.
    if (!picture_size_ok(uint64_t(loaded->w), uint64_t(loaded->h))) {
        const std::string why = std::to_string(loaded->w) + " x " + std::to_string(loaded->h) +
                                " pixels, more than the host draws (" + picture_limit_text() + ")";
        sdl.free_surface(loaded);
        return fail(why);
    }
    // 32-bit words 0xAARRGGBB, as Cairo's pixels are.
    SDL_Surface* argb = sdl.convert_surface_format(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    sdl.free_surface(loaded);
    if (!argb) return fail(sdl.get_error());
    std::string why;
    auto image = new_image(argb->w, argb->h, &why);
    if (!image) {
        sdl.free_surface(argb);
        return fail(why);
    }
    unsigned char* data = cairo_image_surface_get_data(image->surface.get());
    const int stride = cairo_image_surface_get_stride(image->surface.get());
    sdl.lock_surface(argb);
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        // Copied row by row, since SDL's pitch and Cairo's stride need not match; only w * 4 bytes
        // of each row are pixels.
        std::memcpy(row, static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch, size_t(argb->w) * 4);
        // Opaque whatever the file says; black is the transparent colour,
        // as in every panel picture.
        for (int x = 0; x < argb->w; ++x) row[x] |= 0xFF000000u;
    }
    sdl.unlock_surface(argb);
    sdl.free_surface(argb);
    premultiply_with_black_transparent(*image);
    return image;
}

std::optional<Image> decode_picture(std::span<const uint8_t> bytes, std::string* error) {
    // The "BM" signature picks the BMP decoder; anything else, including input shorter than two
    // bytes, goes to the PNG decoder.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return decode_bmp(bytes, error);
    return decode_png(bytes, error);
}

}  // namespace gaugehost
