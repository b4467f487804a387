#pragma once

#include <cstdint>

namespace plat {

class Object;
class World;

// A reference to an object that can outlive it: resolves to nothing once the object is removed,
// or once the world that made it is gone. Never reuse a raw pointer across frames; keep one of these.
class ObjectHandle {
  public:
    ObjectHandle() = default;

    // An index into the world's table of slots, not a search; inline, as every frame does it thousands
    // of times.
    Object* get() const;
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    Object* operator->() const { return get(); }

    bool operator==(const ObjectHandle&) const = default;

  private:
    friend class World;
    ObjectHandle(std::uint32_t world, std::uint32_t index, std::uint32_t generation)
        : world_(world), index_(index), generation_(generation) {}

    std::uint32_t world_ = 0; // 0 never names a world
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

namespace detail {

// What handles resolve through: each world's slots, with the object living in each (null once its
// removal took effect) and the slot's generation. Kept by the worlds, on the main thread.
struct HandleSlot {
    Object* live = nullptr;
    std::uint32_t generation = 1;
};
struct HandleTable {
    const HandleSlot* slots = nullptr;
    std::uint32_t size = 0;
};
// Indexed by world id; a world's entry is emptied when it goes.
inline const HandleTable* handleTables = nullptr;
inline std::uint32_t handleTableCount = 0;

} // namespace detail

inline Object* ObjectHandle::get() const {
    if (world_ >= detail::handleTableCount) return nullptr;
    const detail::HandleTable& table = detail::handleTables[world_];
    if (index_ >= table.size) return nullptr;
    const detail::HandleSlot& slot = table.slots[index_];
    return slot.generation == generation_ ? slot.live : nullptr;
}

// A reference to a component of an object: the object's handle plus the kind to look up.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(ObjectHandle object) : object_(object) {}

    T* get() const;
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    ObjectHandle object() const { return object_; }

  private:
    ObjectHandle object_;
    // Components stay as long as their object and are only ever added after the others, so the
    // first of its kind, once found, stays the one while the object lives: later lookups are the
    // handle's check alone.
    mutable T* found_ = nullptr;
};

} // namespace plat
