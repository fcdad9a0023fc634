// The trigger half of a physics world: which kinematic bodies overlap which monitoring areas,
// found at the end of each physics step, and the reports of what changed.
#pragma once

#include "engine/math/Transform2D.h"
#include "engine/physics/ShapeOverlap2D.h"

#include <cstdint>
#include <vector>

namespace zk {

class Area2D;
class CollisionObject2D;
class KinematicBody2D;

class TriggerSpace2D {
public:
    // Both lists are kept in creation order.
    void add_area(Area2D& area);
    void remove_area(Area2D& area);
    void add_body(KinematicBody2D& body);
    void remove_body(KinematicBody2D& body);
    // The area's monitoring switch changed; applied by apply_monitoring.
    void queue_monitoring(Area2D& area);

    // Tests every monitoring area against the bodies where they stand now; queues the changes.
    void detect();
    // Hands out the queued changes. Receivers may add or remove areas and bodies meanwhile:
    // reports about what left are dropped.
    void deliver();
    void apply_monitoring();

private:
    struct Report {
        Area2D* area;
        KinematicBody2D* body;
        bool entered;
    };
    struct PlacedBody {
        KinematicBody2D* body;
        std::uint32_t first_shape;
        std::uint32_t shape_count;
        Aabb2 box;
    };

    void _place_bodies();
    // Places obj's enabled shapes by xf into shapes and points; false when none could be placed.
    static bool _place_shapes(const CollisionObject2D& obj, const Transform2D& xf,
                              std::vector<PlacedShape>& shapes, std::vector<Vec2>& points, Aabb2& box);
    static void _place_area(Area2D& area, const Transform2D& parent_xf);
    void _detect(Area2D& area);
    bool _overlaps(const PlacedBody& body, const Area2D& area) const;
    void _queue_changes(Area2D& area);

    std::vector<Area2D*> _areas;
    std::vector<KinematicBody2D*> _bodies;
    std::vector<Area2D*> _monitoring_queue;
    std::vector<Report> _reports;
    // Scratch of one detect, kept for its capacity.
    std::vector<PlacedBody> _placed_bodies;
    std::vector<PlacedShape> _body_shapes;
    std::vector<Vec2> _body_points;
    std::vector<KinematicBody2D*> _inside_now;
    Aabb2 _bodies_box;
};

}  // namespace zk
