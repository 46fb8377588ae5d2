/*
 * Shows a panel canvas in an SDL window through a streaming texture, and maps window points back
 * into panel units. The constructor opens the window and a renderer. show() binds a canvas and
 * uploads it whole; after that, upload() takes the canvas's changed rectangles each frame, and
 * present() draws the picture with the view's overlay and tooltip over black bars. shown_pixels_
 * mirrors what the texture holds, and upload() compares the canvas against it, so show() must come
 * first or upload() does nothing. OwnTexture holds the view's own blended pictures and remakes its
 * texture only when their size changes.
 */
#include "view/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/error.h"
#include "view/sdl.h"

namespace gaugehost::view {
namespace {

// A change of a colour channel by this much or less is not seen: a clock's
// hand moving a fraction of a pixel a frame is shown once it has moved
// enough to see.
constexpr int kUnseen = 3;

// Whether a channel of `now` differs from `was` by more than kUnseen.
bool differs_visibly(const uint8_t* now, const uint8_t* was, size_t bytes) {
    // Returns true at the first channel whose absolute change exceeds kUnseen: 200 against 197
    // differs by 3 and is unseen, while 200 against 196 differs by 4 and is seen. `bytes` counts
    // channels, four to an ARGB pixel.
    size_t i = 0;
#ifdef __SSE2__
    // Sixteen channels at a time: |now - was| by two saturating
    // subtractions, less kUnseen, is anything left?
    const __m128i unseen = _mm_set1_epi8(char(kUnseen)), zero = _mm_setzero_si128();
    for (; i + 16 <= bytes; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + i));
        const __m128i difference = _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
        // Subtracting kUnseen with saturation leaves zero exactly where the change is at most
        // kUnseen. The compare turns those lanes into 0xFF, so a movemask below 0xFFFF means some
        // lane went over.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(difference, unseen), zero)) != 0xFFFF) return true;
    }
#endif
    // Channels past the last whole sixteen, or all of them when SSE2 is not built, are checked one
    // at a time.
    for (; i < bytes; ++i)
        if (std::abs(int(now[i]) - int(was[i])) > kUnseen) return true;
    return false;
}

}  // namespace

OwnTexture::~OwnTexture() {
    clear();
}

// The size is zeroed too, so the next set() makes a new texture instead of overwriting a freed
// one.
void OwnTexture::clear() {
    if (texture_) sdl().SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = height_ = 0;
}

// Cairo's pending drawing is flushed before its pixels are read. The texture is remade only when
// it is missing or the size changed; otherwise the same texture is overwritten.
void OwnTexture::set(SDL_Renderer* renderer, cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (!texture_ || w != width_ || h != height_) {
        clear();
        texture_ = sdl().SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        // When SDL cannot make the texture, get() stays null and present() draws nothing for it.
        if (!texture_) return;
        width_ = w;
        height_ = h;
        // Blending lets the transparent parts of the overlay and tooltip show the panel beneath.
        sdl().SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    sdl().SDL_UpdateTexture(
        texture_, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
}

ViewWindow::ViewWindow(WindowSpec spec, int pixel_width, int pixel_height, const WindowPlace& place)
    : spec_(std::move(spec)), fullscreen_(place.fullscreen) {
    const SdlCalls& s = sdl();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    // With no remembered position, SDL places the window on the chosen display. Full screen
    // centres it there and takes the desktop's own resolution.
    int x = place.x.value_or(int(SDL_WINDOWPOS_UNDEFINED_DISPLAY(place.display)));
    int y = place.y.value_or(int(SDL_WINDOWPOS_UNDEFINED_DISPLAY(place.display)));
    if (place.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        x = y = int(SDL_WINDOWPOS_CENTERED_DISPLAY(place.display));
    }
    window_ = s.SDL_CreateWindow(spec_.title.c_str(), x, y, pixel_width, pixel_height, flags);
    // This throws before any renderer exists, so only the failed window is involved.
    if (!window_) throw HostError("view: cannot open the window '" + spec_.title + "' (" + sdl_error() + ")");
    id_ = s.SDL_GetWindowID(window_);
    asked_width_ = pixel_width;
    // The asked size seeds resized()'s test of which side the user dragged more.
    asked_height_ = pixel_height;
    s.SDL_SetWindowMinimumSize(window_, 16, 16);
    // The display's refresh paces presents where it can; a renderer that
    // cannot (software) presents at once.
    renderer_ = s.SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = s.SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // The window is destroyed by hand here because a constructor that throws runs no destructor.
    if (!renderer_) {
        const std::string why = sdl_error();
        s.SDL_DestroyWindow(window_);
        throw HostError("view: cannot draw in the window '" + spec_.title + "' (" + why + ")");
    }
    SDL_RendererInfo info{};
    // The renderer's name is optional; it stays empty when SDL gives none.
    if (s.SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) renderer_name_ = info.name;
}

ViewWindow::~ViewWindow() {
    const SdlCalls& s = sdl();
    if (texture_) s.SDL_DestroyTexture(texture_);
    if (renderer_) s.SDL_DestroyRenderer(renderer_);
    if (window_) s.SDL_DestroyWindow(window_);
}

SDL_Rect ViewWindow::picture_rect() const {
    int w = 0, h = 0;
    sdl().SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The picture at its aspect, centred: bars beside it while the window
    // manager has not yet taken the size asked.
    const double fit = std::min(w / spec_.width, h / spec_.height);
    const int pw = std::max(1, int(std::lround(spec_.width * fit)));
    const int ph = std::max(1, int(std::lround(spec_.height * fit)));
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

double ViewWindow::scale() const {
    // Measured on the picture, not the window, so the bars do not count toward the scale.
    return picture_rect().w / spec_.width;
}

void ViewWindow::resized(int width, int height) {
    // Full screen keeps the display's size, so no size is asked for then.
    if (fullscreen_ || width <= 0 || height <= 0) return;
    // Follow the side the user moved more, keep the aspect.
    const double aspect = spec_.width / spec_.height;
    const double dw = std::abs(width - asked_width_) / double(asked_width_);
    const double dh = std::abs(height - asked_height_) / double(asked_height_);
    int w = width, h = height;
    // Asked 800x400 with an aspect of 2, a drag to 900x410 gives dw 0.125 against dh 0.025. Width
    // leads, height becomes 450, and SDL is asked for 900x450.
    if (dw >= dh)
        h = std::max(1, int(std::lround(width / aspect)));
    else
        w = std::max(1, int(std::lround(height * aspect)));
    asked_width_ = w;
    asked_height_ = h;
    // A one-pixel difference from rounding is let stand rather than asked for again.
    if (std::abs(w - width) > 1 || std::abs(h - height) > 1) sdl().SDL_SetWindowSize(window_, w, h);
}

void ViewWindow::show(PanelCanvas& canvas) {
    const SdlCalls& s = sdl();
    // A new streaming texture is made only when the canvas's pixel size differs from the one held.
    if (!texture_ || texture_width_ != canvas.width() || texture_height_ != canvas.height()) {
        if (texture_) s.SDL_DestroyTexture(texture_);
        texture_ = s.SDL_CreateTexture(
            renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, canvas.width(), canvas.height());
        if (!texture_) throw HostError("view: cannot make the picture of '" + spec_.title + "' (" + sdl_error() + ")");
        texture_width_ = canvas.width();
        texture_height_ = canvas.height();
    }
    shown_ = &canvas;
    // The mirror is zeroed, so upload() sees every row that differs visibly from zero as changed
    // and copies it in.
    shown_pixels_.assign(size_t(texture_width_) * size_t(texture_height_), 0);
    upload(canvas, {PixelRect{0, 0, canvas.width(), canvas.height()}});
    // Uploaded whole, even where it matched the cleared copy.
    cairo_surface_t* surface = canvas.surface();
    // This full upload also sends rows that matched the zeroed mirror, which upload() skipped, so
    // the texture holds the whole canvas.
    sdl().SDL_UpdateTexture(
        texture_, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
}

bool ViewWindow::upload(PanelCanvas& canvas, const std::vector<PixelRect>& rects) {
    // Returns false before any show(), when no texture exists yet.
    if (!texture_) return false;
    cairo_surface_t* surface = canvas.surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    bool changed = false;
    for (const PixelRect& r : rects) {
        // Within the texture, whatever the canvas reports.
        const int x0 = std::clamp(r.x, 0, texture_width_), y0 = std::clamp(r.y, 0, texture_height_);
        const int x1 = std::clamp(r.right(), 0, texture_width_), y1 = std::clamp(r.bottom(), 0, texture_height_);
        if (x1 <= x0 || y1 <= y0) continue;
        // The rows that differ visibly from what is shown, uploaded as one
        // band; a difference too small to see stays until it grows.
        const size_t bytes = size_t(x1 - x0) * 4;
        // Canvas rows step by Cairo's stride and mirror rows by texture_width_ pixels. Both start
        // at x0, so they compare pixel for pixel.
        auto row = [&](int y) { return data + size_t(y) * size_t(stride) + size_t(x0) * 4; };
        auto kept = [&](int y) {
            return reinterpret_cast<uint8_t*>(shown_pixels_.data() + size_t(y) * size_t(texture_width_) + size_t(x0));
        };
        // Only the first and last changed rows are kept. Unchanged rows between them go too,
        // giving one SDL_UpdateTexture for each rectangle.
        int first = -1, last = -1;
        for (int y = y0; y < y1; ++y) {
            if (!differs_visibly(row(y), kept(y), bytes)) continue;
            if (first < 0) first = y;
            last = y;
        }
        if (first < 0) continue;
        // The mirror takes the band before it is sent, so the next frame compares against what the
        // window shows. Rows outside the band keep their older values, so a slow drift builds up
        // until it is seen.
        for (int y = first; y <= last; ++y) std::memcpy(kept(y), row(y), bytes);
        const SDL_Rect rect{x0, first, x1 - x0, last - first + 1};
        sdl().SDL_UpdateTexture(texture_, &rect, data + size_t(first) * size_t(stride) + size_t(x0) * 4, stride);
        changed = true;
    }
    return changed;
}

void ViewWindow::present(const OwnTexture* overlay, const OwnTexture* tooltip, std::pair<int, int> tip_at) {
    const SdlCalls& s = sdl();
    s.SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing to black keeps the bars beside the picture black. The overlay is stretched over the
    // same rectangle as the picture.
    s.SDL_RenderClear(renderer_);
    const SDL_Rect picture = picture_rect();
    if (texture_) s.SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    if (overlay && overlay->get()) s.SDL_RenderCopy(renderer_, overlay->get(), nullptr, &picture);
    if (tooltip && tooltip->get()) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        s.SDL_GetWindowSize(window_, &ww, &wh);
        s.SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        // fx and fy turn window points into output pixels, which differ on high-density displays.
        // An 800-point window with 1600 output pixels gives 2.
        const double fx = ww > 0 ? double(ow) / ww : 1, fy = wh > 0 ? double(oh) / wh : 1;
        // Below and right of the pointer, inside the window.
        int x = int(tip_at.first * fx) + 14, y = int(tip_at.second * fy) + 18;
        // The tooltip is kept within the window horizontally. Where it would run off the bottom,
        // it moves above the pointer, 4 pixels clear.
        x = std::max(0, std::min(x, ow - tooltip->width()));
        if (y + tooltip->height() > oh) y = std::max(0, int(tip_at.second * fy) - tooltip->height() - 4);
        const SDL_Rect at{x, y, tooltip->width(), tooltip->height()};
        s.SDL_RenderCopy(renderer_, tooltip->get(), nullptr, &at);
    }
    s.SDL_RenderPresent(renderer_);
}

std::pair<double, double> ViewWindow::panel_point(int x, int y) const {
    const SdlCalls& s = sdl();
    int ww = 0, wh = 0, ow = 0, oh = 0;
    s.SDL_GetWindowSize(window_, &ww, &wh);
    s.SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Window points are scaled to output pixels as in present(), then the bars are removed and the
    // result is divided by pixels per unit. With the picture at (0,50), 800x400, for a 400x200
    // panel, output pixel (100,150) gives (50,50).
    const double px = ww > 0 ? x * double(ow) / ww : x, py = wh > 0 ? y * double(oh) / wh : y;
    const SDL_Rect r = picture_rect();
    return {(px - r.x) * spec_.width / r.w, (py - r.y) * spec_.height / r.h};
}

bool ViewWindow::inside_picture(int x, int y) const {
    const auto [u, v] = panel_point(x, y);
    return u >= 0 && v >= 0 && u < spec_.width && v < spec_.height;
}

int ViewWindow::display() const {
    // SDL reports a negative index on failure, which is taken as the first display.
    return std::max(0, sdl().SDL_GetWindowDisplayIndex(window_));
}

void ViewWindow::geometry(int& x, int& y, int& width, int& height) const {
    // Position and size are in window points, the units WindowPlace and the constructor take.
    sdl().SDL_GetWindowPosition(window_, &x, &y);
    sdl().SDL_GetWindowSize(window_, &width, &height);
}

void ViewWindow::set_title(const std::string& title) {
    sdl().SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace gaugehost::view
