/*
 * Turns Box2D's contact callbacks into one report per pair of touching bodies. A new contact waits
 * in _unsolved until PreSolve accepts it as solid; then it is counted and, for a monitoring body,
 * a report is queued. PostSolve adds impulses to that report, and EndContact takes the count down.
 * After the step, end_step drops the pairs that let go and deliver emits the reports, so handlers
 * do not run inside Box2D's callbacks.
 */
#include "engine/physics/ContactTracker2D.h"

#include "engine/physics/Box2DBridge.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>

#include <algorithm>

namespace zk {

namespace {

// Each fixture that reaches the tracker must carry a pointer to a living FixtureTag2D; nothing
// here checks for null.
const FixtureTag2D& tag_of(b2Fixture& fixture) {
    return *reinterpret_cast<const FixtureTag2D*>(fixture.GetUserData().pointer);
}

bool erase_one(std::vector<b2Contact*>& list, const b2Contact* contact) {
    const auto at = std::find(list.begin(), list.end(), contact);
    if (at == list.end()) {
        return false;
    }
    list.erase(at);
    return true;
}

b2Vec2 to_b2(Vec2 v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

}  // namespace

// One interested side is enough: a body with mask 2 meets one on layer 2 even if the other's mask
// is 0.
bool ContactTracker2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const PhysicsBody2D& body_a = *tag_of(*a).body;
    const PhysicsBody2D& body_b = *tag_of(*b).body;
    return (body_a.collision_mask() & body_b.collision_layer()) != 0 ||
           (body_b.collision_mask() & body_a.collision_layer()) != 0;
}

void ContactTracker2D::BeginContact(b2Contact* contact) {
    // Not counted yet, because a one-way platform may still let the body through.
    _unsolved.push_back(contact);
}

void ContactTracker2D::EndContact(b2Contact* contact) {
    for (Report& report : _reports) {
        if (report.contact == contact) {
            // The report stays, but Box2D may free this contact and reuse its address, and a later
            // contact's impulse would then be added here.
            report.contact = nullptr;
        }
    }
    if (erase_one(_unsolved, contact)) {
        return;  // never counted
    }
    PhysicsBody2D& a = *tag_of(*contact->GetFixtureA()).body;
    PhysicsBody2D& b = *tag_of(*contact->GetFixtureB()).body;
    if (a.is_rigid()) {
        _untouch(static_cast<RigidBody2D&>(a), b);
    }
    if (b.is_rigid()) {
        _untouch(static_cast<RigidBody2D&>(b), a);
    }
}

void ContactTracker2D::PreSolve(b2Contact* contact, const b2Manifold* /*old_manifold*/) {
    b2Fixture& a = *contact->GetFixtureA();
    b2Fixture& b = *contact->GetFixtureB();
    if ((tag_of(a).one_way && !one_way_stops(*contact, a)) || (tag_of(b).one_way && !one_way_stops(*contact, b))) {
        // Box2D enables the contact again at its next update, so this choice is made anew on each
        // call.
        contact->SetEnabled(false);
        return;
    }
    // Succeeds only the first time, so later steps of the same contact are not counted again.
    if (erase_one(_unsolved, contact)) {
        _count_begin(*contact);
    }
}

void ContactTracker2D::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    for (Report& report : _reports) {
        if (report.contact == contact) {
            for (int32 i = 0; i < impulse->count; ++i) {
                // Sums over both points and over repeated solves of one contact, until deliver
                // clears the report.
                report.event.normal_impulse += box2d::pixels(impulse->normalImpulses[i]);
            }
        }
    }
}

// Pairs at zero are kept until here so that a contact which ends and another which begins within
// one step read as a single touch: the count goes 1, 0, 1 and no second report is made.
void ContactTracker2D::end_step() {
    for (RigidBody2D* body : _letting_go) {
        std::erase_if(body->_touching, [](const RigidBody2D::Touch& touch) { return touch.contacts == 0; });
    }
    _letting_go.clear();
}

void ContactTracker2D::deliver() {
    for (std::size_t i = 0; i < _reports.size(); ++i) {
        // A handler may cause reports to be added or forgotten, so the loop works by index on a
        // copy and reads the size again each time.
        const Report report = _reports[i];
        if (report.body != nullptr) {
            report.body->contact_began.emit(report.event);
        }
    }
    _reports.clear();
}

void ContactTracker2D::forget(const PhysicsBody2D& body) {
    std::erase(_letting_go, &body);
    for (Report& report : _reports) {
        if (report.body == &body || report.event.other == &body) {
            // Blanked and not erased, so the positions deliver is walking through do not shift.
            report.body = nullptr;
        }
    }
}

// The platform holds only if the other body meets its top face, is not sunk past the margin and is
// not rising through it. A single contact point that fails lets the whole body pass.
bool ContactTracker2D::one_way_stops(b2Contact& contact, b2Fixture& platform) {
    const FixtureTag2D& tag = tag_of(platform);
    const bool platform_is_a = contact.GetFixtureA() == &platform;
    const b2Body& platform_body = *platform.GetBody();
    const b2Body& other_body = *(platform_is_a ? contact.GetFixtureB() : contact.GetFixtureA())->GetBody();
    const b2Transform& xf = platform_body.GetTransform();
    // A direction is only turned by the body's transform, while the point top is also moved.
    const b2Vec2 up = b2Mul(xf.q, to_b2(tag.up));
    const b2Vec2 top = b2Mul(xf, to_b2(tag.top));

    b2WorldManifold world;
    contact.GetWorldManifold(&world);
    // Box2D's normal runs from fixture A to B, so it is flipped when the platform is B.
    const b2Vec2 toward_other = platform_is_a ? world.normal : -world.normal;
    if (b2Dot(toward_other, up) <= 0.0f) {
        return false;  // met on a side or from below
    }
    const int32 points = contact.GetManifold()->pointCount;
    for (int32 i = 0; i < points; ++i) {
        // The other shape's surface point of this contact, on its side of the manifold point.
        const b2Vec2 on_other = world.points[i] + 0.5f * world.separations[i] * toward_other;
        // Measured in metres along up: with a margin of 0.1, a point 0.04 below the face is held
        // and one 0.2 below passes.
        if (b2Dot(on_other - top, up) < -static_cast<float>(tag.margin)) {
            return false;  // already deeper in than the margin: it came from below or the side
        }
        const b2Vec2 rising = other_body.GetLinearVelocityFromWorldPoint(world.points[i]) -
                              platform_body.GetLinearVelocityFromWorldPoint(world.points[i]);
        // The speed is relative to the platform, so a body riding a lift upwards is not taken to
        // be jumping through.
        if (b2Dot(rising, up) > box2d::metres(ONE_WAY_PASS_SPEED)) {
            return false;
        }
    }
    return true;
}

void ContactTracker2D::_count_begin(b2Contact& contact) {
    PhysicsBody2D& a = *tag_of(*contact.GetFixtureA()).body;
    PhysicsBody2D& b = *tag_of(*contact.GetFixtureB()).body;
    if (a.is_rigid()) {
        _touch(static_cast<RigidBody2D&>(a), b, contact, true);
    }
    if (b.is_rigid()) {
        _touch(static_cast<RigidBody2D&>(b), a, contact, false);
    }
}

// Contacts are counted per other body: a box resting on two fixtures of the same floor has a count
// of 2, and only the first of them can report.
void ContactTracker2D::_touch(RigidBody2D& body, PhysicsBody2D& other, b2Contact& contact, bool body_is_a) {
    const auto at = std::find_if(body._touching.begin(), body._touching.end(),
                                 [&other](const RigidBody2D::Touch& touch) { return touch.other == &other; });
    if (at != body._touching.end()) {
        ++at->contacts;  // still or again touched within the step: no new touch
        return;
    }
    // Recorded even without monitoring, so that EndContact finds the pair and switching the
    // monitor on later does not report an old touch as new.
    body._touching.push_back({&other, 1});
    if (!body.is_contact_monitor()) {
        return;
    }
    b2WorldManifold world;
    contact.GetWorldManifold(&world);
    const int32 points = std::max(contact.GetManifold()->pointCount, 1);
    b2Vec2 point = world.points[0];
    if (points > 1) {
        // A flat landing has two points, and their middle is reported: x 1 and x 3 give 2.
        point = 0.5f * (world.points[0] + world.points[1]);
    }
    // Box2D's normal runs from fixture A to fixture B.
    const b2Vec2 toward_body = body_is_a ? -world.normal : world.normal;
    const b2Body& self = *body._b2_body();
    const b2Body& them = *(body_is_a ? contact.GetFixtureB() : contact.GetFixtureA())->GetBody();
    // PreSolve runs before the solver changes the velocities, so this still holds the speed of the
    // impact.
    const b2Vec2 closing = self.GetLinearVelocityFromWorldPoint(point) - them.GetLinearVelocityFromWorldPoint(point);

    ContactEvent2D event;
    event.other = &other;
    event.other_tag = other.tag();
    event.point = box2d::pixels(point);
    event.normal = {toward_body.x, toward_body.y};
    // The normal points from the other body to this one, so approaching gives a negative product:
    // falling at 3 m/s onto a floor gives -3, reported as 3 m/s in pixels.
    event.approach_speed = -box2d::pixels(b2Dot(closing, toward_body));
    // The contact pointer is kept so PostSolve can find this report and add its impulse.
    _reports.push_back({&body, event, &contact});
}

void ContactTracker2D::_untouch(RigidBody2D& body, const PhysicsBody2D& other) {
    const auto at = std::find_if(body._touching.begin(), body._touching.end(),
                                 [&other](const RigidBody2D::Touch& touch) { return touch.other == &other; });
    if (at != body._touching.end() && --at->contacts == 0) {
        // The entry stays at zero until end_step. A body may be listed twice, which does no harm
        // as the second pass finds nothing to erase.
        _letting_go.push_back(&body);
    }
}

}  // namespace zk
