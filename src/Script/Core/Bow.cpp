/*
 * Aims the bow along the pointer's drag and lays out dots along the flight the shot is expected to
 * take. OnFirstFrame creates the dots once, and OnFrame moves and shows them while Manage flags a
 * drag with no hit or win. Manage supplies the force and receives the bow's angle, so OnFrame does
 * nothing without it.
 */
#include "Script/Core/Bow.h"

#include "Script/Core/Manage.h"

#include "platform/Inspect.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

#include <optional>

namespace game {

void Bow::OnCreated() {
    Manage = game::Manage::Instance;
}

void Bow::OnFirstFrame() {
    // A negative count is taken as zero, since converting it to size_t would ask for an enormous
    // row.
    points.assign(static_cast<std::size_t>(numberOfPoints > 0 ? numberOfPoints : 0), plat::ObjectHandle{});
    plat::Object* parent = world().findAny("Point-Target");
    Parent = parent ? parent->handle() : plat::ObjectHandle{};
    plat::Object* sp = shotPoint.get();
    plat::Vec3 at = sp ? sp->position() : object().position();
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = world().create(point, at);
        if (plat::Object* dot = points[i].get()) dot->setParent(Parent);
    }
}

void Bow::OnFrame() {
    game::Manage* m = Manage.get();
    if (!m) return;
    plat::Object* parent = Parent.get();
    if (m->hit) {
        if (parent) parent->setShown(false);
        return;
    }
    if (m->Win) {
        // Frozen as it was, but shown only while a drag is still flagged.
        if (!m->Drag && parent) parent->setShown(false);
        return;
    }
    plat::Vec2 p = world().screenToWorld(world().pointer().screen);
    if (world().pointer().pressed) bowPosition = p;
    if (m->Drag && !m->Win && !world().ui().selected()) {
        if (parent) parent->setShown(true);
        // Where the flight starts, its aim and its fall are the same for every dot of the row.
        std::optional<Flight> flight;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // With force.x at 5 the spacing is 0.005 seconds, so dot 10 shows the flight at 0.05
            // seconds; a stronger pull spreads the row.
            spaceBetweenPoints = m->force.x * 2.0f / 2000.0f;
            if (plat::Object* dot = points[i].get()) {
                if (!flight) flight = previewedFlight();
                plat::Vec2 at = flight->at(spaceBetweenPoints * static_cast<float>(i));
                dot->setPosition({at.x, at.y, 0.0f});
            }
        }
        Direction = {p.x - bowPosition.x, p.y - bowPosition.y};
        // The aim is held to the right: a pointer at (-4, -2) from the press point gives (3, -2),
        // so the bow can't turn backwards.
        if (Direction.x <= 3.0f) Direction.x = 3.0f;
        object().setRight(Direction);
        m->AngleZ = object().eulerAngles().z;
        return;
    }
    if (parent) parent->setShown(false);
}

Bow::Flight Bow::previewedFlight() {
    game::Manage* m = Manage.get();
    float f = m ? m->force.x : 0.0f;
    launchForce = (f + f + 100.0f) / 1.5f;
    plat::Object* sp = shotPoint.get();
    plat::Vec2 p0 = sp ? sp->position().xy() : object().position().xy();
    // A Direction of almost no length has no heading to normalize, so the aim becomes zero and
    // only gravity moves the dots off the start point.
    plat::Vec2 d = Direction.length() <= 0.00001f ? plat::Vec2{} : Direction.normalized();
    return {p0, d, world().physics().gravity(), launchForce};
}

plat::Vec2 Bow::Flight::at(float t) const {
    return start + aim * (force * t) + fall * (0.5f * t * t);
}

// Also refreshes launchForce, as each call builds the flight anew.
plat::Vec2 Bow::PointPosition(float t) {
    return previewedFlight().at(t);
}

void Bow::exposeFields() {
    plat::exposeField("Bow", "Direction", &Bow::Direction);
    plat::exposeField("Bow", "launchForce", &Bow::launchForce);
    plat::exposeField("Bow", "spaceBetweenPoints", &Bow::spaceBetweenPoints);
    plat::exposeField("Bow", "numberOfPoints", &Bow::numberOfPoints);
    plat::FieldTable::global().add("Bow", "bowPosition", [](plat::World& w) -> plat::Value {
        Bow* b = plat::firstLive<Bow>(w);
        return b ? plat::Value{b->bowPosition} : plat::Value{};
    });
}

} // namespace game
