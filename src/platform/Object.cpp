#include "platform/Object.h"

#include "platform/World.h"

#include <algorithm>

namespace plat {

Object::Object(World& world, ObjectHandle handle, std::string_view name)
    : world_(&world), handle_(handle), name_(name) {}

Object::~Object() = default;

bool Object::shown() const {
    for (const Object* o = this; o; o = o->parent_.get())
        if (!o->shownSelf_) return false;
    return true;
}

void Object::setShown(bool shown) {
    if (shownSelf_ == shown) return;
    shownSelf_ = shown;
    world_->refreshActivation(*this);
}

void Object::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    poseChanged();
}

void Object::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    poseChanged();
}

void Object::setLocalScale(Vec3 s) {
    localScale_ = s;
    poseChanged();
}

Vec3 Object::position() const {
    const Object* p = parent_.get();
    if (!p) return localPosition_;
    Vec3 ps = p->worldScale();
    Vec2 scaled{localPosition_.x * ps.x, localPosition_.y * ps.y};
    Vec2 xy = p->position().xy() + rotated(scaled, p->rotation());
    return {xy, p->position().z + localPosition_.z};
}

void Object::setPosition(Vec3 world) {
    const Object* p = parent_.get();
    if (!p) {
        setLocalPosition(world);
        return;
    }
    Vec3 ps = p->worldScale();
    Vec2 d = rotated(world.xy() - p->position().xy(), -p->rotation());
    Vec2 local{ps.x != 0.0f ? d.x / ps.x : 0.0f, ps.y != 0.0f ? d.y / ps.y : 0.0f};
    setLocalPosition({local, world.z - p->position().z});
}

float Object::rotation() const {
    const Object* p = parent_.get();
    return p ? p->rotation() + localRotation_ : localRotation_;
}

void Object::setRotation(float degrees) {
    const Object* p = parent_.get();
    setLocalRotation(p ? degrees - p->rotation() : degrees);
}

Vec3 Object::worldScale() const {
    const Object* p = parent_.get();
    if (!p) return localScale_;
    Vec3 ps = p->worldScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Object::setRight(Vec2 dir) {
    if (dir.x == 0.0f && dir.y == 0.0f) return;
    setRotation(directionDegrees(dir));
}

Vec2 Object::toWorld(Vec2 local) const {
    Vec3 s = worldScale();
    return position().xy() + rotated({local.x * s.x, local.y * s.y}, rotation());
}

void Object::setParent(ObjectHandle parent) {
    if (parent == parent_) return;
    // Refuse cycles: an object cannot become a child of its own descendant.
    for (Object* p = parent.get(); p; p = p->parent_.get())
        if (p == this) return;
    Vec3 pos = position();
    float rot = rotation();
    Vec3 scale = worldScale();
    if (Object* old = parent_.get()) std::erase(old->children_, handle_);
    parent_ = {};
    if (Object* np = parent.get()) {
        parent_ = parent;
        np->children_.push_back(handle_);
        Vec3 ps = np->worldScale();
        localScale_ = {ps.x != 0.0f ? scale.x / ps.x : 0.0f, ps.y != 0.0f ? scale.y / ps.y : 0.0f,
                       ps.z != 0.0f ? scale.z / ps.z : 0.0f};
    } else {
        localScale_ = scale;
    }
    setRotation(rot);
    setPosition(pos);
    world_->refreshActivation(*this);
}

Object* Object::findChild(std::string_view name) const {
    for (ObjectHandle h : children_) {
        Object* c = h.get();
        if (!c) continue;
        if (c->name_ == name) return c;
        if (Object* deeper = c->findChild(name)) return deeper;
    }
    return nullptr;
}

void Object::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    world_->componentAttached(c);
}

void Object::poseChanged() {
    for (auto& c : components_)
        c->poseChanged();
    for (ObjectHandle h : children_)
        if (Object* child = h.get()) child->poseChanged();
}

} // namespace plat
