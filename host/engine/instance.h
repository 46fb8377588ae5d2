// A placed gauge: its own deep copy of the Gauge record, its element tree
// and its mouse areas, with every pointer fixed up to the copy, and its
// own parameter string.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/element_kinds.h"
#include "gauge.h"

namespace gaugehost {

class GaugeInstance : private InstanceBuffers {
public:
    // Throws HostError on a malformed definition (unknown element kind,
    // a tree or mouse list without end).
    GaugeInstance(const Gauge& definition, std::optional<std::string> parameters);
    GaugeInstance(const GaugeInstance&) = delete;
    GaugeInstance& operator=(const GaugeInstance&) = delete;

    Gauge& gauge() { return gauge_; }
    const Gauge& gauge() const { return gauge_; }
    const Gauge& definition() const { return *definition_; }
    const std::optional<std::string>& parameters() const { return parameters_; }
    // Elements in chain order: each element before the elements that follow it.
    const std::vector<Element*>& elements() const { return order_; }
    Element* root() const { return order_.empty() ? nullptr : order_.front(); }
    MouseArea* mouse_areas() { return mouse_.empty() ? nullptr : mouse_.data(); }
    const std::vector<MouseArea>& mouse_list() const { return mouse_; }

private:
    Element** copy_list(Element* const* list, int depth);
    Element* copy_element(const Element* source, int depth);
    char* text(size_t capacity) override;

    const Gauge* definition_;
    Gauge gauge_;
    std::optional<std::string> parameters_;
    std::vector<char> parameter_buffer_;
    // Each element's record, as large as its kind's, aligned for any.
    std::deque<std::unique_ptr<std::max_align_t[]>> elements_;
    std::deque<std::vector<Element*>> lists_;
    std::deque<std::vector<char>> text_buffers_;
    std::vector<Element*> order_;
    std::vector<MouseArea> mouse_;
};

}  // namespace gaugehost
