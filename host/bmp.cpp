// Windows BMP pictures, as aircraft ship their panel backgrounds, decoded
// by SDL2's loader.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "bitmaps.h"
#include "files.h"

namespace gaugehost {
namespace {

// Reads `size` bytes at `at` as a little-endian integer, sign-extending a 2-byte value: bytes FF
// FF with size 2 give -1.
int32_t little(std::span<const uint8_t> bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | bytes[at + i];
    return size == 2 ? int16_t(v) : int32_t(v);
}

// The size the header claims, read before SDL allocates for it.
std::optional<std::pair<int64_t, int64_t>> claimed_size(std::span<const uint8_t> bytes) {
    if (bytes.size() < 26) return std::nullopt;
    const int32_t header = little(bytes, 14, 4);
    // A 12-byte header is the old OS/2 form, with 16-bit width and height at offsets 18 and 20;
    // larger headers hold 32-bit ones at 18 and 22.
    if (header == 12) return std::pair<int64_t, int64_t>{little(bytes, 18, 2), little(bytes, 20, 2)};
    if (bytes.size() < 26 || header < 16) return std::nullopt;
    // A negative height marks a top-down BMP, so its magnitude is the picture's height.
    return std::pair<int64_t, int64_t>{little(bytes, 18, 4), std::abs(int64_t(little(bytes, 22, 4)))};
}

}  // namespace

std::optional<Image> decode_bmp(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto claimed = claimed_size(bytes);
    if (!claimed) return fail("not a BMP picture (its header is cut short)");
    // The claim is checked first so an oversized header is refused before SDL allocates for it;
    // what SDL actually loaded is checked again below.
    if (claimed->first <= 0 || claimed->second <= 0 || !picture_size_ok(claimed->first, claimed->second))
        return fail(std::to_string(claimed->first) + " x " + std::to_string(claimed->second) +
                    " pixels, more than the host draws (" + picture_limit_text() + ")");
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!in) return fail(SDL_GetError());
    // The second argument 1 makes SDL free the RWops whether or not loading succeeds.
    SDL_Surface* loaded = SDL_LoadBMP_RW(in, 1);
    if (!loaded) return fail(SDL_GetError());
    if (!picture_size_ok(uint64_t(loaded->w), uint64_t(loaded->h))) {
        const std::string why = std::to_string(loaded->w) + " x " + std::to_string(loaded->h) +
                                " pixels, more than the host draws (" + picture_limit_text() + ")";
        SDL_FreeSurface(loaded);
        return fail(why);
    }
    // SDL_PIXELFORMAT_RGBA32 lays each pixel out as R, G, B, A bytes in memory whatever the
    // machine's byte order, for every source depth.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(SDL_GetError());
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch can be larger than its width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[size_t(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Opaque whatever the file says, black the transparent colour as in
    // every panel picture.
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        uint8_t* p = &image.rgba[i];
        p[3] = p[0] == 0 && p[1] == 0 && p[2] == 0 ? 0 : 255;
    }
    return image;
}

std::optional<Image> decode_picture(std::span<const uint8_t> bytes, std::string* error) {
    // Anything else, fewer than two bytes included, goes to the PNG decoder, which reports its own
    // failure.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return decode_bmp(bytes, error);
    return decode_png(bytes, error);
}

}  // namespace gaugehost
