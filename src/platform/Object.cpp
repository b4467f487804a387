#include "platform/Object.h"

#include "platform/Ui.h"
#include "platform/World.h"

#include <algorithm>
#include <bit>

namespace plat {

Object::Object(World& world, ObjectHandle handle, std::string_view name)
    : world_(&world), handle_(handle), name_(name) {}

Object::~Object() = default;

void Object::setName(std::string_view name) {
    if (name_ == name) return;
    world_->countName(name_, -1);
    name_ = name;
    world_->countName(name_, 1);
}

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

void Object::setLocalPose(Vec3 position, float degrees, Vec3 scale) {
    if (position == localPosition_ && degrees == localRotation_ && scale == localScale_) return;
    localPosition_ = position;
    localRotation_ = degrees;
    localScale_ = scale;
    poseChanged();
}

const Object::WorldPose& Object::worldPose() const {
    if (worldPoseKnown_) return worldPose_;
    if (const Object* p = parent_.get()) {
        const WorldPose& pp = p->worldPose();
        Vec2 scaled{localPosition_.x * pp.scale.x, localPosition_.y * pp.scale.y};
        worldPose_.position = {pp.position.xy() + rotated(scaled, pp.rotation),
                               pp.position.z + localPosition_.z};
        worldPose_.rotation = pp.rotation + localRotation_;
        worldPose_.scale = {pp.scale.x * localScale_.x, pp.scale.y * localScale_.y,
                            pp.scale.z * localScale_.z};
    } else {
        worldPose_ = {localPosition_, localRotation_, localScale_};
    }
    worldPoseKnown_ = true;
    return worldPose_;
}

Vec3 Object::position() const {
    return worldPose().position;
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
    return worldPose().rotation;
}

void Object::setRotation(float degrees) {
    const Object* p = parent_.get();
    setLocalRotation(p ? degrees - p->rotation() : degrees);
}

Vec3 Object::worldScale() const {
    return worldPose().scale;
}

void Object::setRight(Vec2 dir) {
    if (dir.x == 0.0f && dir.y == 0.0f) return;
    setRotation(directionDegrees(dir));
}

Vec2 Object::toWorld(Vec2 local) const {
    const WorldPose& pose = worldPose();
    return pose.position.xy() + rotated({local.x * pose.scale.x, local.y * pose.scale.y}, pose.rotation);
}

void Object::setParent(ObjectHandle parent) {
    if (parent == parent_) return;
    // Refuse cycles: an object cannot become a child of its own descendant.
    for (Object* p = parent.get(); p; p = p->parent_.get())
        if (p == this) return;
    Vec3 pos = position();
    float rot = rotation();
    Vec3 scale = worldScale();
    if (Object* old = parent_.get()) {
        std::erase(old->children_, handle_);
        old->countPosedAbove(-posedInTree_);
    }
    forgetWorldPose();
    parent_ = {};
    if (Object* np = parent.get()) {
        parent_ = parent;
        np->children_.push_back(handle_);
        np->countPosedAbove(posedInTree_);
        Vec3 ps = np->worldScale();
        localScale_ = {ps.x != 0.0f ? scale.x / ps.x : 0.0f, ps.y != 0.0f ? scale.y / ps.y : 0.0f,
                       ps.z != 0.0f ? scale.z / ps.z : 0.0f};
    } else {
        localScale_ = scale;
    }
    setRotation(rot);
    setPosition(pos);
    world_->ui().treeChanged(*this);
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
    posed_ = posed_ || component->posed_;
    if (component->posed_) {
        countPosedAbove(1);
        if (const std::size_t i = components_.size(); i < 32)
            posedMask_ |= std::uint32_t{1} << i;
        else
            posedPastMask_ = true;
    }
    Component& c = *component;
    components_.push_back(std::move(component));
    world_->componentAttached(c);
}

void Object::forgetWorldPose() {
    if (!worldPoseKnown_) return; // nothing below was worked out from it since
    worldPoseKnown_ = false;
    for (ObjectHandle h : children_)
        if (Object* child = h.get()) child->forgetWorldPose();
}

void Object::poseChanged() {
    // The whole subtree forgets first, so that no component told of the move reads a stale pose.
    forgetWorldPose();
    notifyPoseChanged();
}

// From this object up to its root.
void Object::countPosedAbove(int change) const {
    if (change == 0) return;
    for (const Object* o = this; o; o = o->parent_.get())
        o->posedInTree_ += change;
}

void Object::notifyPoseChanged() {
    if (posedInTree_ == 0) return;
    for (std::uint32_t m = posedMask_; m != 0; m &= m - 1)
        components_[static_cast<std::size_t>(std::countr_zero(m))]->poseChanged();
    if (posedPastMask_)
        for (std::size_t i = 32; i < components_.size(); ++i)
            if (components_[i]->posed_) components_[i]->poseChanged();
    for (ObjectHandle h : children_)
        if (Object* child = h.get()) child->notifyPoseChanged();
}

} // namespace plat
