/*
 * Tracks each panel window's open state by identifier, and the instances placed on each one.
 * set_open queues windows that opened and every state change. take_opened and take_changes drain
 * those queues, and shows() tells whether an instance is on screen.
 */
#include "engine/panel_windows.h"

#include <algorithm>

namespace gaugehost {

void PanelWindows::add(uint32_t ident, bool open, const std::vector<size_t>& instances) {
    auto [it, added] = windows_.try_emplace(ident);
    // The first add sets the state, and later adds can only open it. So a shared identifier is
    // open if any of its entries was open.
    if (added) it->second.open = open;
    it->second.open = it->second.open || open;
    it->second.instances.insert(it->second.instances.end(), instances.begin(), instances.end());
    for (size_t instance : instances) {
        if (instance >= placed_on_.size()) placed_on_.resize(instance + 1);
        placed_on_[instance].push_back(ident);
    }
}

bool PanelWindows::is_open(uint32_t ident) const {
    const auto it = windows_.find(ident);
    return it == windows_.end() || it->second.open;
}

void PanelWindows::set_open(uint32_t ident, bool open) {
    // operator[] creates an unknown identifier as open, matching is_open's default. Closing it
    // therefore records a change.
    Window& window = windows_[ident];
    // An identifier is queued only once, however many times it is reopened before take_opened.
    if (open && !window.open && std::find(opened_.begin(), opened_.end(), ident) == opened_.end())
        opened_.push_back(ident);
    if (open != window.open) changes_.push_back({ident, open});
    window.open = open;
}

bool PanelWindows::shows(size_t instance) const {
    if (instance >= placed_on_.size() || placed_on_[instance].empty()) return true;
    // placed_on_ holds only identifiers that add() put into windows_, so at() finds them.
    for (uint32_t ident : placed_on_[instance])
        if (windows_.at(ident).open) return true;
    return false;
}

std::set<uint32_t> PanelWindows::closed() const {
    std::set<uint32_t> out;
    for (const auto& [ident, window] : windows_)
        if (!window.open) out.insert(ident);
    return out;
}

std::vector<uint32_t> PanelWindows::take_opened() {
    std::vector<uint32_t> opened;
    opened.swap(opened_);
    // Closed again before anyone looked: nothing to connect.
    std::erase_if(opened, [this](uint32_t ident) { return !windows_[ident].open; });
    return opened;
}

std::vector<PanelWindows::Change> PanelWindows::take_changes() {
    std::vector<Change> changes;
    changes.swap(changes_);
    return changes;
}

}  // namespace gaugehost
