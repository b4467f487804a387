#include "platform/FixedWorldScale.h"

#include "platform/Object.h"

namespace plat {

namespace {

float keep(float wanted, float parent) {
    return parent != 0.0f ? wanted / parent : 0.0f;
}

} // namespace

void FixedWorldScale::activeChanged(bool nowActive) {
    if (nowActive) hold();
}

void FixedWorldScale::poseChanged() {
    if (knownActive()) hold();
}

void FixedWorldScale::hold() {
    Object& self = object();
    const Object* parent = self.parent().get();
    const Vec3 ps = parent ? parent->worldScale() : Vec3{1.0f, 1.0f, 1.0f};
    const Vec3 local{keep(scale.x, ps.x), keep(scale.y, ps.y), keep(scale.z, ps.z)};
    // Setting it tells this object's components again, this one included, which then find it held.
    if (local != self.localScale()) self.setLocalScale(local);
}

} // namespace plat
