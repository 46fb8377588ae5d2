/*
 * Builds a placed gauge's private copy of a definition. The Gauge record is copied and its
 * parameter string is kept NUL-terminated in the instance's own buffer. The element tree is copied
 * recursively, each record sized by its kind's row and each null-terminated list rebuilt in
 * storage the instance owns. The mouse list is copied up to and including its end entry. Deques
 * keep every buffer at a fixed address as more are added, so the pointers written into copied
 * records stay valid; the instance also serves as the InstanceBuffers for the kinds' copy hooks.
 */
#include "engine/instance.h"

#include <cstring>

#include "base/error.h"
#include "base/limits.h"

namespace gaugehost {

// With no parameters the copy's pointer is null; an empty string gives a pointer to a lone NUL.
// Copy errors are rethrown prefixed with the gauge's name.
GaugeInstance::GaugeInstance(const Gauge& definition, std::optional<std::string> parameters)
    : definition_(&definition), gauge_(definition), parameters_(std::move(parameters)) {
    const std::string name = definition.name ? definition.name : "(unnamed)";
    if (parameters_) {
        parameter_buffer_.assign(parameters_->begin(), parameters_->end());
        parameter_buffer_.push_back('\0');
        gauge_.parameters = parameter_buffer_.data();
    } else {
        gauge_.parameters = nullptr;
    }
    gauge_.host_instance = this;

    try {
        gauge_.elements = definition.elements ? copy_list(definition.elements, 0) : nullptr;
    } catch (const HostError& e) {
        throw HostError("gauge " + name + ": " + e.what());
    }

    if (definition.mouse_areas) {
        const MouseArea* entry = definition.mouse_areas;
        // The end entry is copied too; an end at index 0 yields one entry. When kMouseEntries
        // entries pass without an end, construction throws.
        for (size_t i = 0;; ++i, ++entry) {
            if (i == limits::kMouseEntries) throw HostError("gauge " + name + ": mouse area list has no end entry");
            mouse_.push_back(*entry);
            if (entry->kind == kMouseEnd) break;
        }
    }
    gauge_.mouse_areas = mouse_.empty() ? nullptr : mouse_.data();
}

// Each list's vector lives in lists_. Adding to a deque moves no existing element, so this
// reference and the returned data() pointer survive the nested calls that append further lists.
Element** GaugeInstance::copy_list(Element* const* list, int depth) {
    if (depth > limits::kElementDepth)
        throw HostError("element tree nests deeper than " + std::to_string(limits::kElementDepth));
    std::vector<Element*>& copy = lists_.emplace_back();
    for (size_t i = 0; list[i]; ++i) {
        if (i == limits::kListLength) throw HostError("element list has no null end");
        Element* element = copy_element(list[i], depth);
        copy.push_back(element);
    }
    copy.push_back(nullptr);
    return copy.data();
}

// The error counts elements from 1 in chain order. Storage is rounded up to whole max_align_t
// units: a 40-byte record with 16-byte units takes 3 units, 48 bytes. It is zero-initialized, and
// only record_size bytes are copied.
Element* GaugeInstance::copy_element(const Element* source, int depth) {
    const ElementKind* kind = element_kind(source->kind);
    if (!kind)
        throw HostError("element " + std::to_string(order_.size() + 1) + " has unknown kind " +
                        std::to_string(source->kind));
    if (order_.size() == limits::kElements)
        throw HostError("more than " + std::to_string(limits::kElements) + " elements");
    const size_t units = (kind->record_size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    auto& storage = elements_.emplace_back(std::make_unique<std::max_align_t[]>(units));
    std::memcpy(storage.get(), source, kind->record_size);
    Element* element = reinterpret_cast<Element*>(storage.get());
    element->gauge = &gauge_;
    // Each element enters order_ before its followers are copied, which gives the chain order, and
    // its kind's copy hook runs first.
    order_.push_back(element);
    if (kind->copy) kind->copy(element, *this);
    if (source->following) element->following = copy_list(source->following, depth + 1);
    return element;
}

// The zeroed buffer lives in a deque, so its address stays fixed for as long as the instance.
char* GaugeInstance::text(size_t capacity) {
    return text_buffers_.emplace_back(capacity, '\0').data();
}

}  // namespace gaugehost
