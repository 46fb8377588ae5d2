// One SDL window showing one panel window (or a gauge placed by name): its
// picture as a texture the canvas's changed rectangles are uploaded to,
// the aspect kept when the user resizes it, window points mapped into the
// panel, and what the window draws over the panel (the hotspot overlay, a
// tooltip).
#pragma once

#include <SDL.h>
#include <cairo.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draw/panel_canvas.h"
#include "draw/renderer.h"

namespace gaugehost::view {

// What a window shows.
struct WindowSpec {
    std::string key;                     // the panel window's section ("Window00"), or the gauge's name
    std::string title;                   // as the title bar shows it
    double width = 0, height = 0;        // panel units
    std::optional<size_t> panel_window;  // its index in the panel...
    std::optional<size_t> gauge;         // ...or a loose gauge's instance
    std::optional<uint32_t> ident;       // the panel window's identifier
    std::vector<GaugePlacement> gauges;  // their boxes, panel units
};

// Where a window goes: a position on the screen (none: the system's
// choice), the display, full screen or not.
struct WindowPlace {
    std::optional<int> x, y;
    int display = 0;
    bool fullscreen = false;
};

// A picture made by the view itself (overlay, tooltip), ready to show.
class OwnTexture {
public:
    OwnTexture() = default;
    ~OwnTexture();
    OwnTexture(const OwnTexture&) = delete;
    OwnTexture& operator=(const OwnTexture&) = delete;
    // Uploads a premultiplied ARGB32 Cairo picture, drawn blended.
    void set(SDL_Renderer* renderer, cairo_surface_t* surface);
    void clear();
    SDL_Texture* get() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

class ViewWindow {
public:
    // Opens the window `pixel_width` x `pixel_height` in size. Throws
    // HostError when SDL cannot make it.
    ViewWindow(WindowSpec spec, int pixel_width, int pixel_height, const WindowPlace& place);
    ~ViewWindow();
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    const WindowSpec& spec() const { return spec_; }
    uint32_t id() const { return id_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const char* renderer_name() const { return renderer_name_.c_str(); }

    // Pixels a panel unit at the window's size now: the canvas is remade
    // at this scale when it changes.
    double scale() const;
    // The window has a new size: asks for the size that keeps the
    // picture's aspect, if it is not already that.
    void resized(int width, int height);

    // The canvas shown from now on, uploaded whole (a new canvas, or a new
    // scale); then its changed rectangles, of which only the rows whose
    // pixels differ visibly from what the window shows (a clock's hand
    // moves a fraction of a pixel a frame). Returns whether any did.
    void show(PanelCanvas& canvas);
    bool upload(PanelCanvas& canvas, const std::vector<PixelRect>& rects);
    bool shows(const PanelCanvas& canvas) const { return shown_ == &canvas; }
    // Draws the picture, the overlay and the tooltip at `tip_at` (window
    // points), and presents it.
    void present(const OwnTexture* overlay, const OwnTexture* tooltip, std::pair<int, int> tip_at);

    // A window point in panel units, where the picture is drawn (outside
    // it too: a captured drag goes on past the window's edge).
    std::pair<double, double> panel_point(int x, int y) const;
    bool inside_picture(int x, int y) const;

    // Where the window is now, for the next time.
    int display() const;
    void geometry(int& x, int& y, int& width, int& height) const;
    bool fullscreen() const { return fullscreen_; }
    void set_title(const std::string& title);

private:
    SDL_Rect picture_rect() const;  // in output pixels

    WindowSpec spec_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_width_ = 0, texture_height_ = 0;
    std::vector<uint32_t> shown_pixels_;  // what the texture holds, row by row
    const PanelCanvas* shown_ = nullptr;
    uint32_t id_ = 0;
    std::string renderer_name_;
    bool fullscreen_ = false;
    int asked_width_ = 0, asked_height_ = 0;  // the last size asked of the window manager
};

}  // namespace gaugehost::view
