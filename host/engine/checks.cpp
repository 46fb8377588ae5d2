/*
 * Checks a gauge's records at load time and gathers every problem as a Finding rather than
 * stopping at the first. check_module walks a module's gauge table, reports missing and repeated
 * names, and hands each gauge to check_gauge, which runs one GaugeChecker. The checker looks at
 * the root element first, then walks the element tree in chain order, numbering elements and
 * running each kind's own check, and last replays the mouse list with a stack of open parent
 * boxes. Kind checks reach bitmaps and report problems through the ElementCheck interface the
 * checker implements, so their findings carry the current element's number and kind name.
 */
#include "engine/checks.h"

#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "base/limits.h"
#include "engine/element_kinds.h"

namespace gaugehost {
namespace {

// The same bounds the instance copy keeps.
constexpr int kMaxDepth = limits::kElementDepth;
constexpr size_t kMaxElements = limits::kElements;
constexpr size_t kMaxListLength = limits::kListLength;
constexpr size_t kMaxMouseEntries = limits::kMouseEntries;
constexpr int kMaxParentDepth = limits::kParentDepth;

// Upper-case hex with a 0x prefix, e.g. 0x1F, for click flags.
std::string hex(uint32_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

// The same text as Box::text, for an entry's own relative box.
std::string box_text(int x, int y, int w, int h) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " + std::to_string(h) +
           ")";
}

struct Box {
    long x = 0, y = 0, width = 0, height = 0;
    bool whole_gauge = false;
    // Overlap with strict edges: boxes that only touch, as (0, 0, 10, 10) and (10, 0, 5, 5), do
    // not meet.
    bool meets(const Box& other) const {
        return other.x < x + width && other.y < y + height && other.x + other.width > x && other.y + other.height > y;
    }
    // Containment with inclusive edges: an inner box may end exactly on the outer box's right or
    // bottom edge.
    bool holds(const Box& inner) const {
        return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
               inner.y + inner.height <= y + height;
    }
    std::string text() const {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + ", " +
               std::to_string(height) + ")";
    }
};

// Whether a box lies within the 32-bit pixel coordinates the host hit
// tests and draws in.
bool within_32_bits(const Box& b) {
    return b.x >= INT32_MIN && b.y >= INT32_MIN && b.x + b.width <= INT32_MAX && b.y + b.height <= INT32_MAX;
}

// The checker passes itself to each kind's check as the ElementCheck, so a kind check's bitmap
// lookups and findings land in this gauge's findings.
class GaugeChecker : private ElementCheck {
public:
    GaugeChecker(const Gauge& gauge, const BitmapSource& bitmaps, const std::string& module,
                 std::vector<Finding>& findings)
        : gauge_(gauge), bitmaps_(bitmaps), module_(module), findings_(findings), name_(gauge.name ? gauge.name : "") {}

    // The root goes first because it sets gauge_size_, which the mouse-list containment tests
    // need.
    void run() {
        check_root();
        if (gauge_.elements) walk(gauge_.elements, 0);
        check_mouse_list();
    }

private:
    void add(Finding::Place place, size_t index, std::string kind, std::string what, std::string value) {
        findings_.push_back({module_, name_, place, index, std::move(kind), std::move(what), std::move(value)});
    }
    void gauge_finding(std::string what, std::string value) {
        add(Finding::Place::Gauge, 0, "", std::move(what), std::move(value));
    }
    void element_finding(std::string what, std::string value) {
        add(Finding::Place::Element, number_, kind_, std::move(what), std::move(value));
    }
    void area_finding(size_t index, std::string what, std::string value) {
        add(Finding::Place::MouseArea, index, "", std::move(what), std::move(value));
    }

    // For bitmaps a kind requires: a none id, or one the source has no size for, is reported
    // against the current element with its role named.
    std::optional<BitmapSize> bitmap(uint32_t id, const char* role) override {
        auto size = id == kNoBitmap ? std::nullopt : bitmaps_.size(id);
        if (!size) element_finding(std::string(role) + " is missing", id == kNoBitmap ? "none" : std::to_string(id));
        return size;
    }
    // A plain lookup with no finding, for bitmaps a kind may go without.
    std::optional<BitmapSize> size(uint32_t id) const override { return bitmaps_.size(id); }
    void finding(std::string what, std::string value) override { element_finding(std::move(what), std::move(value)); }

    // The root is a StaticImage at (0, 0), alone in the gauge's list.
    void check_root() {
        const Element* root = gauge_.elements ? gauge_.elements[0] : nullptr;
        if (!root) {
            gauge_finding("no root element", "none");
            return;
        }
        if (gauge_.elements[1])
            gauge_finding("more than one root element", "second of kind " + std::to_string(gauge_.elements[1]->kind));
        if (root->kind != kKindStaticImage) {
            const ElementKind* kind = element_kind(root->kind);
            gauge_finding("root element is not a StaticImage", kind ? kind->name : std::to_string(root->kind));
        }
        if (root->x != 0 || root->y != 0)
            gauge_finding("root element is not at (0, 0)",
                          "(" + std::to_string(root->x) + ", " + std::to_string(root->y) + ")");
        // Only a StaticImage root with a bitmap gives the gauge a size; otherwise gauge_size_
        // stays empty and mouse boxes are not tested against their parents.
        if (root->kind == kKindStaticImage && root->bitmap != kNoBitmap) gauge_size_ = bitmaps_.size(root->bitmap);
    }

    // Chain order, as the host numbers elements.
    void walk(Element* const* list, int depth) {
        // The top list is depth 0 and each following list one deeper; a list past kMaxDepth is
        // reported and not entered.
        if (depth > kMaxDepth) {
            gauge_finding("element tree nests deeper than " + std::to_string(kMaxDepth), std::to_string(depth));
            return;
        }
        for (size_t i = 0; list[i]; ++i) {
            // A list that reaches kMaxListLength entries without its null end is taken as
            // unterminated, and only this list's walk stops.
            if (i == kMaxListLength) {
                gauge_finding("element list has no null end", "more than " + std::to_string(kMaxListLength));
                return;
            }
            // number_ counts across the whole tree, so the cap bounds all elements together.
            if (number_ == kMaxElements) {
                gauge_finding("too many elements", "more than " + std::to_string(kMaxElements));
                return;
            }
            // Counting before the check numbers elements from 1 in chain order: a root with one
            // following element gives the root 1 and that element 2, ahead of the root's next
            // sibling.
            ++number_;
            check_element(*list[i]);
            if (list[i]->following) walk(list[i]->following, depth + 1);
        }
    }

    void check_element(const Element& element) {
        const ElementKind* kind = element_kind(element.kind);
        // kind_ is set before the kind's check runs so the findings it raises carry the name; an
        // unknown kind leaves it empty.
        kind_ = kind ? kind->name : "";
        if (!kind)
            element_finding("unknown element kind", std::to_string(element.kind));
        else if (kind->check)
            kind->check(element, *this);
        // Past the 32-bit coordinates of the host's pixels nothing draws or
        // hits it as written.
        if (const auto size = element.bitmap == kNoBitmap ? std::nullopt : bitmaps_.size(element.bitmap))
            if (!within_32_bits(Box{element.x, element.y, size->width, size->height}))
                element_finding("reaches past 32-bit coordinates",
                                Box{element.x, element.y, size->width, size->height}.text());
    }

    // Inside an area's own box; the whole-gauge parent has none, and the
    // gauge's edge merely clips a box that reaches past it (the standby
    // attitude knob's halves end a row below the face), so there a box
    // need only reach into the gauge.
    bool fits(const Box& box, const Box& enclosing) const {
        return enclosing.whole_gauge ? enclosing.meets(box) : enclosing.holds(box);
    }

    void check_mouse_list() {
        const MouseArea* list = gauge_.mouse_areas;
        if (!list) return;
        // The whole-gauge parent's box is the root bitmap's size, or an empty box when there is
        // none; whole_gauge makes fits ask only for overlap with it.
        const Box whole =
            gauge_size_ ? Box{0, 0, gauge_size_->width, gauge_size_->height, true} : Box{0, 0, 0, 0, true};
        std::vector<Box> parents;
        bool closed = false;  // the gauge's own parent has ended
        // Each entry's cursor, position and size are checked before the switch acts on its kind;
        // only an end entry or the entry cap leaves the loop.
        for (size_t i = 0;; ++i) {
            if (i == kMaxMouseEntries) {
                area_finding(i, "mouse list has no end entry", "more than " + std::to_string(kMaxMouseEntries));
                return;
            }
            const MouseArea& a = list[i];
            if (a.cursor != kCursorNone && a.cursor != kCursorUp && a.cursor != kCursorDown && a.cursor != kCursorPush)
                area_finding(i, "unknown cursor", std::to_string(a.cursor));
            const std::string box = box_text(a.x, a.y, a.width, a.height);
            // The first entry must be the whole-gauge parent, a parent with the box (0, 0, 0, 0).
            if (i == 0 && !(a.kind == kMouseParent && a.x == 0 && a.y == 0 && a.width == 0 && a.height == 0)) {
                area_finding(i,
                             "mouse list does not start with a parent of box (0, 0, 0, 0)",
                             "kind " + std::to_string(a.kind) + " " + box);
            } else if (closed && a.kind != kMouseEnd) {
                area_finding(i, "entry after the gauge's parent has ended", "kind " + std::to_string(a.kind));
            }
            // A negative size is reported, but the entry still takes part in the nesting below.
            if (a.width < 0 || a.height < 0) area_finding(i, "box of negative size", box);
            const Box* enclosing = parents.empty() ? nullptr : &parents.back();
            // Entry boxes are relative to the innermost open parent: a child at (5, 5) in a parent
            // placed at (100, 20) lies at (105, 25).
            const Box absolute{
                (enclosing ? enclosing->x : 0) + a.x, (enclosing ? enclosing->y : 0) + a.y, a.width, a.height};
            // The whole-gauge parent is spared the 32-bit test since it takes the gauge's size
            // instead of its own box.
            const bool whole_gauge_parent =
                a.kind == kMouseParent && a.x == 0 && a.y == 0 && a.width == 0 && a.height == 0;
            if ((a.kind == kMouseParent || a.kind == kMouseChild) && !whole_gauge_parent && !within_32_bits(absolute))
                area_finding(i, "box reaches past 32-bit coordinates", absolute.text());
            switch (a.kind) {
                case kMouseEnd:
                    if (!parents.empty())
                        area_finding(i, "list ends inside a parent", std::to_string(parents.size()) + " open");
                    return;
                case kMouseParent: {
                    // A parent past the cap is reported but still pushed, so its end-parent entry
                    // pops it as usual.
                    if (parents.size() == size_t(kMaxParentDepth)) {
                        area_finding(i, "parents nest deeper than " + std::to_string(kMaxParentDepth), box);
                    }
                    const bool whole_gauge = a.x == 0 && a.y == 0 && a.width == 0 && a.height == 0;
                    const Box placed = whole_gauge ? whole : absolute;
                    // Containment is tested only with a known gauge size, an enclosing parent and
                    // a parent that is not the whole gauge.
                    if (gauge_size_ && !whole_gauge && enclosing && !fits(placed, *enclosing))
                        area_finding(i, "parent box outside its enclosing box", box + " in " + enclosing->text());
                    parents.push_back(placed);
                    break;
                }
                case kMouseChild:
                    // A child before any parent, or after the gauge's parent has ended, has no
                    // enclosing box to test.
                    if (!enclosing) {
                        area_finding(i, "child outside any parent", box);
                    } else if (gauge_size_ && !fits(absolute, *enclosing)) {
                        area_finding(i, "child box outside its parent", box + " in " + enclosing->text());
                    }
                    // The flags must equal 0 or one of the three known values exactly; any other
                    // combination is reported in hex.
                    if (a.click_flags != 0 && a.click_flags != kClickLeft && a.click_flags != kClickLeftRepeat &&
                        a.click_flags != kClickLeftDrag)
                        area_finding(i, "unknown click flags", hex(a.click_flags));
                    break;
                case kMouseEndParent:
                    if (parents.empty())
                        area_finding(i, "end of parent without a parent", "");
                    else
                        parents.pop_back();
                    // Once the stack is empty the gauge's parent counts as ended, and from then on
                    // only the end entry is expected.
                    if (parents.empty()) closed = true;
                    break;
                // An unknown kind is reported and the list goes on with the next entry.
                default: area_finding(i, "unknown entry kind", std::to_string(a.kind)); break;
            }
        }
    }

    const Gauge& gauge_;
    const BitmapSource& bitmaps_;
    const std::string& module_;
    std::vector<Finding>& findings_;
    std::string name_;
    std::optional<BitmapSize> gauge_size_;
    size_t number_ = 0;  // the element being checked, from 1
    std::string kind_;
};

}  // namespace

// The checker fills this local vector through its reference, and the vector is returned once run
// ends.
std::vector<Finding> check_gauge(const Gauge& gauge, const BitmapSource& bitmaps, const std::string& module) {
    std::vector<Finding> findings;
    GaugeChecker(gauge, bitmaps, module, findings).run();
    return findings;
}

std::vector<Finding> check_module(const LoadedModule& module) {
    std::vector<Finding> findings;
    // Maps each name to the first table index it appeared at, so every later repeat is reported
    // against that first index.
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < module.gauges().size(); ++i) {
        // Marks where this gauge's findings begin, name findings included, so only they are
        // stamped with index i below.
        const size_t from = findings.size();
        const Gauge& gauge = *module.gauges()[i];
        const std::string name = gauge.name ? gauge.name : "";
        if (name.empty())
            findings.push_back({module.path(),
                                name,
                                Finding::Place::Gauge,
                                0,
                                "",
                                "gauge has no name",
                                "table index " + std::to_string(i)});
        else if (auto [it, fresh] = seen.emplace(name, i); !fresh)
            findings.push_back({module.path(),
                                name,
                                Finding::Place::Gauge,
                                0,
                                "",
                                "gauge name repeated",
                                "table indices " + std::to_string(it->second) + " and " + std::to_string(i)});
        // Each finding names the module by its file path.
        auto more = check_gauge(gauge, module.bitmaps(), module.path());
        findings.insert(findings.end(), more.begin(), more.end());
        // Every finding of this gauge knows its table index.
        for (size_t f = from; f < findings.size(); ++f) findings[f].gauge_index = i;
    }
    return findings;
}

}  // namespace gaugehost
