// The element kinds as one table: for each kind, what the engine needs to
// copy, check, drive and describe an element of it. The drawing layer
// keeps the drawing columns in a table of its own, row for row
// (draw/element_drawing.h). Adding a kind is adding a row to each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/bitmap_source.h"
#include "engine/value_flow.h"
#include "engine/variables.h"
#include "gauge.h"

namespace gaugehost {

// The kinds, by kind value 0, 1, ...: every table of element kinds has
// this many rows.
inline constexpr uint32_t kElementKindCount = 7;

// Named fields of an element's description, written by the front end in its
// own format.
class FieldSink {
public:
    virtual ~FieldSink() = default;
    virtual void number(const char* key, double value) = 0;  // null when not finite
    virtual void integer(const char* key, int64_t value) = 0;
    virtual void null(const char* key) = 0;
    virtual void pair(const char* key, double a, double b) = 0;
    virtual void string(const char* key, const std::string& value) = 0;
    // The variable token an axis reads.
    virtual void token(const char* key, VariableToken token) = 0;
};

// What the load-time checks offer a kind's own check (engine/checks.cpp).
class ElementCheck {
public:
    virtual ~ElementCheck() = default;
    // The bitmap's size; a missing one (or none) is a finding "ROLE is
    // missing".
    virtual std::optional<BitmapSize> bitmap(uint32_t id, const char* role) = 0;
    // The bitmap's size, found or not, without a finding.
    virtual std::optional<BitmapSize> size(uint32_t id) const = 0;
    virtual void finding(std::string what, std::string value) = 0;
};

// Storage the host owns for an instance's copy of an element.
class InstanceBuffers {
public:
    virtual ~InstanceBuffers() = default;
    // A zeroed text buffer of `capacity` bytes, kept as long as the instance.
    virtual char* text(size_t capacity) = 0;
};

struct ElementKind {
    const char* name;
    size_t record_size;
    // Looks up the element's variables and evaluates each axis (callback or
    // variable), before failure bindings. Null: no axes (all zero).
    AxisValues (*evaluate)(Element* element, ElementState& state, const VariableStore& variables,
                           CallbackRunner& runner);
    // The drawing quantities from the drawn values; null for none.
    void (*derive)(const Element* element, ElementState& state, const BitmapSource* bitmaps);
    // The kind's own fields of the element as drawn (probe's document);
    // null for none.
    void (*describe)(const Element* element, const ElementState& state, FieldSink& sink);
    // The kind's load-time checks against the module's bitmaps; null for
    // none.
    void (*check)(const Element& element, ElementCheck& check);
    // Fixes up an instance's fresh copy of the record with what the host
    // owns for it (a text buffer); null when it needs nothing.
    void (*copy)(Element* element, InstanceBuffers& buffers);
};

// The row of a kind, null for an unknown kind.
const ElementKind* element_kind(uint32_t kind);

// The host variables an element's axes read, as its kind describes them
// (0, no variable, left out), added to `tokens`.
void add_read_tokens(const Element* element, const ElementState& state, std::set<VariableToken>& tokens);

}  // namespace gaugehost
