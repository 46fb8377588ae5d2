// The host's windows: the panel windows of a panel file by identifier, open
// or closed, with the instances placed on them; and the tool windows the
// simulator opens on its own events (map, kneeboard, ATC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gaugehost {

class PanelWindows {
public:
    struct Window {
        bool open = true;
        std::vector<size_t> instances;  // placed on it, connected when it opens
    };

    // A panel file's window. Windows sharing an identifier open and close
    // together.
    void add(uint32_t ident, bool open, const std::vector<size_t>& instances);
    // An identifier no panel file gave is a window of its own, open until
    // something closes it.
    bool is_open(uint32_t ident) const;
    void set_open(uint32_t ident, bool open);
    void toggle(uint32_t ident) { set_open(ident, !is_open(ident)); }
    const std::map<uint32_t, Window>& all() const { return windows_; }
    // Whether an instance is on screen: placed on no window, or on one
    // that is open.
    bool shows(size_t instance) const;
    std::set<uint32_t> closed() const;

    // The windows that went from closed to open since the last call, in
    // the order they opened (for their gauges to be connected).
    std::vector<uint32_t> take_opened();

    // Every window that opened or closed since the last call, in order.
    struct Change {
        uint32_t window = 0;
        bool open = false;
    };
    std::vector<Change> take_changes();

    // Tool windows are placeholders: opened by name, never closed by a
    // gauge.
    void open_tool(const std::string& name) { tools_.insert(name); }
    const std::set<std::string>& tools() const { return tools_; }

private:
    std::map<uint32_t, Window> windows_;
    // The windows each instance is placed on, by instance: asked every
    // frame for every instance.
    std::vector<std::vector<uint32_t>> placed_on_;
    std::vector<uint32_t> opened_;
    std::vector<Change> changes_;
    std::set<std::string> tools_;
};

}  // namespace gaugehost
