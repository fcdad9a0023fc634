/*
 * Finds which kinematic bodies stand in which monitoring areas and reports the differences from
 * the time before. detect places the bodies, tests each monitoring area and queues reports;
 * deliver emits them as signals; apply_monitoring carries out the queued switch changes. Because
 * finding and reporting are separate, receivers run while no area or body list is being walked
 * here. What leaves has its pointers blanked in the queues, so its slots stay but are skipped.
 * Keeping the lists in creation order makes the order of reports repeatable and lets the changes
 * be found in one walk.
 */
#include "engine/physics/TriggerSpace2D.h"

#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionObject2D.h"

#include <algorithm>

namespace zk {

namespace {

// The binary search relies on the list being sorted already and on an item's creation order
// staying the same while it is listed.
template <class T>
void insert_in_creation_order(std::vector<T*>& list, T& item) {
    const auto at = std::upper_bound(list.begin(), list.end(), item.creation_order(),
                                     [](std::uint64_t order, const T* other) { return order < other->creation_order(); });
    list.insert(at, &item);
}

// Does nothing when the item is not in the list. remove_body depends on that, as it tries every
// area whether or not the body is inside.
template <class T>
void erase_in_creation_order(std::vector<T*>& list, const T& item) {
    const auto at = std::lower_bound(list.begin(), list.end(), item.creation_order(),
                                     [](const T* other, std::uint64_t order) { return other->creation_order() < order; });
    if (at != list.end() && *at == &item) {
        list.erase(at);
    }
}

}  // namespace

// Starting with nobody inside means that bodies already standing in the area are reported as
// entered once it is tested.
void TriggerSpace2D::add_area(Area2D& area) {
    insert_in_creation_order(_areas, area);
    area._space = this;
    area._inside.clear();
}

void TriggerSpace2D::remove_area(Area2D& area) {
    erase_in_creation_order(_areas, area);
    // apply_monitoring skips the null; the pointer itself could outlive the area.
    std::replace(_monitoring_queue.begin(), _monitoring_queue.end(), &area, static_cast<Area2D*>(nullptr));
    for (Report& report : _reports) {
        if (report.area == &area) {
            report.area = nullptr;
        }
    }
    // Out of the world the switch applies at once.
    area._space = nullptr;
    // Its place in the queue has just been blanked, so the flag must go too.
    area._monitoring_queued = false;
    area._monitoring = area._monitoring_wanted;
    area._inside.clear();
}

void TriggerSpace2D::add_body(KinematicBody2D& body) {
    insert_in_creation_order(_bodies, body);
}

// The body is forgotten by the areas it was in, so its removal brings no body_exited.
void TriggerSpace2D::remove_body(KinematicBody2D& body) {
    erase_in_creation_order(_bodies, body);
    for (Area2D* area : _areas) {
        erase_in_creation_order(area->_inside, body);
    }
    for (Report& report : _reports) {
        if (report.body == &body) {
            // A null area marks a report as dead, whichever of the two has left; deliver checks
            // only this field.
            report.area = nullptr;
        }
    }
}

// An area queued twice does no harm: the second time its switch already has the wanted value.
void TriggerSpace2D::queue_monitoring(Area2D& area) {
    _monitoring_queue.push_back(&area);
}

void TriggerSpace2D::detect() {
    _place_bodies();
    // Siblings share their parent's placement: work it out once per run of them.
    const Node* parent = nullptr;
    // Areas come in creation order, so siblings made apart form several runs; that costs a
    // repeated calculation but does not change the result.
    Transform2D parent_xf;
    for (Area2D* area : _areas) {
        if (!area->_monitoring) {
            continue;
        }
        if (area->parent() != parent) {
            parent = area->parent();
            parent_xf = area->parent_global_transform();
        }
        _place_area(*area, parent_xf);
        _detect(*area);
    }
}

void TriggerSpace2D::deliver() {
    // Index loop: a receiver that removes an area or body blanks reports, never removes them.
    for (std::size_t i = 0; i < _reports.size(); ++i) {
        // Copied, because a receiver may blank the stored report while its signal is still being
        // emitted.
        const Report report = _reports[i];
        if (report.area == nullptr) {
            continue;
        }
        Signal<CollisionObject2D*>& signal = report.entered ? report.area->body_entered : report.area->body_exited;
        signal.emit(report.body);
    }
    _reports.clear();
}

void TriggerSpace2D::apply_monitoring() {
    for (Area2D* area : _monitoring_queue) {
        if (area == nullptr) {
            continue;
        }
        area->_monitoring_queued = false;
        // A switch turned off and on again before this point is no change, and the bodies inside
        // are not reported a second time. A real change empties the list: switching off sends no
        // exits, and switching on reports those already inside as entered.
        if (area->_monitoring != area->_monitoring_wanted) {
            area->_monitoring = area->_monitoring_wanted;
            area->_inside.clear();
        }
    }
    _monitoring_queue.clear();
}

// Flattens the shapes of all bodies into shared buffers, once per detect and not once per area.
// Each body keeps a start index and a count, since pointers would break as the buffers grow.
void TriggerSpace2D::_place_bodies() {
    _placed_bodies.clear();
    _body_shapes.clear();
    _body_points.clear();
    for (KinematicBody2D* body : _bodies) {
        PlacedBody placed{body, static_cast<std::uint32_t>(_body_shapes.size()), 0, {}};
        // A body with no usable shape is left out, so areas that held it report it as gone.
        // Nothing needs undoing, as a failure adds no shapes.
        if (!_place_shapes(*body, body->global_transform(), _body_shapes, _body_points, placed.box)) {
            continue;
        }
        placed.shape_count = static_cast<std::uint32_t>(_body_shapes.size()) - placed.first_shape;
        // The first placed body starts the common box afresh. With no body placed it keeps an old
        // value, which is why _detect asks for an empty list first.
        _bodies_box = _placed_bodies.empty() ? placed.box : _bodies_box.merged(placed.box);
        _placed_bodies.push_back(placed);
    }
}

bool TriggerSpace2D::_place_shapes(const CollisionObject2D& obj, const Transform2D& xf,
                                   std::vector<PlacedShape>& shapes, std::vector<Vec2>& points, Aabb2& box) {
    const std::size_t first = shapes.size();
    for (const Shape2D& shape : obj.shapes()) {
        PlacedShape placed;
        if (!shape.disabled && place_shape(shape, xf, points, placed)) {
            // The first shape placed sets the box; merging with the caller's initial one would
            // stretch it to take in the origin.
            box = shapes.size() == first ? placed.box : box.merged(placed.box);
            shapes.push_back(placed);
        }
    }
    return shapes.size() > first;
}

void TriggerSpace2D::_place_area(Area2D& area, const Transform2D& parent_xf) {
    // An area that has not moved keeps its placed shapes and costs only this comparison. The key
    // holds the placement, not the shapes.
    const Area2D::PlacedFrom from{parent_xf, area.position(), area.rotation(), area.scale(), true};
    if (from == area._placed_from) {
        return;
    }
    area._placed_from = from;
    area._placed_shapes.clear();
    area._placed_points.clear();
    _place_shapes(area, parent_xf * area.transform(), area._placed_shapes, area._placed_points, area._placed_box);
}

void TriggerSpace2D::_detect(Area2D& area) {
    _inside_now.clear();
    // The box around all bodies rules out most far-off areas with one test. Even then
    // _queue_changes must run with the empty list, or bodies that left would not be reported.
    if (!_placed_bodies.empty() && !area._placed_shapes.empty() && area._placed_box.overlaps(_bodies_box)) {
        for (const PlacedBody& body : _placed_bodies) {
            // Only the area's mask against the body's layer matters here, and the exact shape test
            // comes last because it costs the most.
            if ((area.collision_mask() & body.body->collision_layer()) != 0 && area._placed_box.overlaps(body.box) &&
                _overlaps(body, area)) {
                _inside_now.push_back(body.body);
            }
        }
    }
    _queue_changes(area);
}

// The first touching pair settles it, so a body with several shapes counts as inside once.
bool TriggerSpace2D::_overlaps(const PlacedBody& body, const Area2D& area) const {
    for (std::uint32_t b = 0; b < body.shape_count; ++b) {
        const PlacedShape& body_shape = _body_shapes[body.first_shape + b];
        for (const PlacedShape& area_shape : area._placed_shapes) {
            if (shapes_overlap(area_shape, area._placed_points, body_shape, _body_points)) {
                return true;
            }
        }
    }
    return false;
}

void TriggerSpace2D::_queue_changes(Area2D& area) {
    // Both lists are in body creation order: one merge walk finds who left and who came.
    const auto order_of = [](const KinematicBody2D* body) { return body->creation_order(); };
    const std::vector<KinematicBody2D*>& before = area._inside;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() || j < _inside_now.size()) {
        // The end checks come before the reads, so neither list is read past its end. With orders
        // 3, 5 before and 5, 8 now, 3 is reported as exited, 5 is passed over in both lists and 8
        // is reported as entered.
        if (j == _inside_now.size() || (i < before.size() && order_of(before[i]) < order_of(_inside_now[j]))) {
            _reports.push_back({&area, before[i++], false});
        } else if (i == before.size() || order_of(_inside_now[j]) < order_of(before[i])) {
            _reports.push_back({&area, _inside_now[j++], true});
        } else {
            ++i;
            ++j;
        }
    }
    // Only after the walk, since before refers to this same list.
    area._inside.assign(_inside_now.begin(), _inside_now.end());
}

}  // namespace zk
