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
};

} // namespace plat
