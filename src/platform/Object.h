#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

namespace detail {

// One address per component class, to tell the class a component was added as.
// Writable, so no linker folds two classes' tags into one address.
template <class T> inline char kKindTag = 0;

// Where the T part of each concrete class met lies, or that it has none: a small open-addressed
// table keyed by the class's tag, as a game has scores of classes and a list of them would be
// searched from the start at every lookup.
class KindOffsets {
  public:
    static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    // The offset remembered for `kind`, or null when the kind was not met yet.
    const std::ptrdiff_t* find(const void* kind) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = slotOf(kind);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].kind == kind) return &slots_[i].offset;
            if (!slots_[i].kind) return nullptr;
        }
    }
    void add(const void* kind, std::ptrdiff_t offset) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = slotOf(kind);
        while (slots_[i].kind)
            i = (i + 1) & (slots_.size() - 1);
        slots_[i] = {kind, offset};
        ++count_;
    }

  private:
    struct Slot {
        const void* kind = nullptr;
        std::ptrdiff_t offset = 0;
    };
    std::size_t slotOf(const void* kind) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(kind);
        // The tags are one-byte variables, often side by side: the product's high bits tell them apart.
        return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15ull >> 40) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        count_ = 0;
        for (const Slot& s : old)
            if (s.kind) add(s.kind, s.offset);
    }
    std::vector<Slot> slots_; // a power of two long, at most half full
    std::size_t count_ = 0;
};

// Lookups run every frame for every behaviour, and a failed dynamic_cast walks the class tree and
// compares type names; so each T remembers, per concrete class met, where its T part lies or that
// it has none. Main thread only, as the scene is.
template <class T> T* as(Component* c) {
    if (c->kindTag() == &kKindTag<std::remove_cv_t<T>>) return static_cast<T*>(c);
    if (!c->kindTag()) return dynamic_cast<T*>(c);
    static KindOffsets seen;
    if (const std::ptrdiff_t* offset = seen.find(c->kindTag()))
        return *offset == KindOffsets::kNotOne ? nullptr
                                               : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + *offset);
    T* t = dynamic_cast<T*>(c);
    seen.add(c->kindTag(),
             t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : KindOffsets::kNotOne);
    return t;
}

} // namespace detail

// A thing in a scene: a name, a tag, a shown flag, a pose relative to its parent, and components.
// The world owns every object; keep an ObjectHandle to refer to one across frames.
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();
    // From the block pool, as components are: objects come and go by the score in play.
    static void* operator new(std::size_t size) { return takeBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { giveBackBlock(p, size); }

    World& world() const { return *world_; }
    ObjectHandle handle() const { return handle_; }

    const std::string& name() const { return name_; }
    void setName(std::string_view name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view tag) { tag_ = tag; }

    // Its own flag; shown() also needs every parent shown.
    bool shownSelf() const { return shownSelf_; }
    bool shown() const;
    void setShown(bool shown);

    // Pose relative to the parent (the world when there is none). Rotation in degrees about the
    // axis facing the viewer, counter-clockwise, 0 pointing right.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    // All three at once, told once; nothing is told when nothing changed.
    void setLocalPose(Vec3 position, float degrees, Vec3 scale);

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float degrees);
    Vec3 worldScale() const;
    // (0, 0, rotation) with the angle reported in [0, 360).
    Vec3 eulerAngles() const { return {0.0f, 0.0f, wrapDegrees(rotation())}; }
    void setEulerAngles(Vec3 degrees) { setRotation(degrees.z); }
    // The local x axis in world space, and turning the object so that axis points along dir.
    Vec2 right() const { return rotated({1.0f, 0.0f}, rotation()); }
    void setRight(Vec2 dir);
    // Maps a point from this object's local space into the world.
    Vec2 toWorld(Vec2 local) const;

    ObjectHandle parent() const { return parent_; }
    // Keeps the world pose: the local pose is recomputed against the new parent.
    void setParent(ObjectHandle parent);
    const std::vector<ObjectHandle>& children() const { return children_; }
    // Room for `count` children in all before the list has to grow.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    // The first child of that name, searched depth-first.
    Object* findChild(std::string_view name) const;

    template <class T, class... Args> T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->kind_ = &detail::kKindTag<T>;
        attach(std::move(component));
        return ref;
    }
    // The first component that is a T (or derives from one), in the order they were added.
    template <class T> T* find() const {
        for (const auto& c : components_)
            if (T* t = detail::as<T>(c.get())) return t;
        return nullptr;
    }
    // Searches this object and then its children, depth-first.
    template <class T> T* findInTree() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool preserved() const { return preserved_; }
    bool removalRequested() const { return removalRequested_; }

  private:
    friend class World;
    Object(World& world, ObjectHandle handle, std::string_view name);
    void attach(std::unique_ptr<Component> component);
    void poseChanged();
    void notifyPoseChanged();
    void forgetWorldPose();
    void countPosedAbove(int change) const;
    // The pose in the world, worked out from the parent's when first asked after a change, then
    // kept: drawing and physics ask for it many times a frame, through chains of parents.
    struct WorldPose {
        Vec3 position;
        float rotation = 0.0f;
        Vec3 scale;
    };
    const WorldPose& worldPose() const;

    World* world_;
    ObjectHandle handle_;
    std::string name_;
    std::string tag_;
    bool shownSelf_ = true;
    bool preserved_ = false;
    bool removalRequested_ = false;
    bool built_ = false;   // creation callbacks may run
    bool removed_ = false; // the removal took effect; only the slot still holds it
    bool posed_ = false;   // carries a component told of pose changes
    // Which of the first 32 components are told of pose changes, and whether any later one is: a
    // move tells them without a look at every component of the object.
    std::uint32_t posedMask_ = 0;
    bool posedPastMask_ = false;
    // Components told of pose changes on this object and below it: a move tells no subtree that
    // has none, such as an archer's drawn parts.
    mutable int posedInTree_ = 0;
    std::uint64_t refreshedInPass_ = 0; // see World::runCreationCallbacks
    std::uint64_t made_ = 0;            // its place in the world's order of creation
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    ObjectHandle parent_;
    mutable WorldPose worldPose_;
    mutable bool worldPoseKnown_ = false;
    std::vector<ObjectHandle> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Object::findInTree() const {
    if (T* t = find<T>()) return t;
    for (ObjectHandle child : children_)
        if (Object* c = child.get())
            if (T* t = c->findInTree<T>()) return t;
    return nullptr;
}

template <class T> T* Ref<T>::get() const {
    Object* o = object_.get();
    if (!o) return nullptr;
    if (!found_) found_ = o->find<T>();
    return found_;
}

} // namespace plat
