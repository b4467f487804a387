#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace plat {

class World;
class Object;

// A value as tools print it: none, integer, real, truth, vector or text.
using Value = std::variant<std::monostate, std::int64_t, double, bool, Vec2, std::string>;

// Formats as the runner prints: integers in decimal, reals with up to 6 significant digits,
// true/false, vectors as (x, y), text in double quotes, none as none.
std::string formatValue(const Value& v);

// The fields that behaviour classes show to tools (the headless runner's Class.field).
class FieldTable {
  public:
    using Getter = std::function<Value(World&)>;

    static FieldTable& global();

    void add(std::string_view className, std::string_view field, Getter getter);
    // Nothing when the class or field is unknown; none when no live object has the class.
    std::optional<Value> read(World& world, std::string_view className, std::string_view field) const;
    bool knows(std::string_view className, std::string_view field) const;
    // The field's getter, or an empty one when the class or field is unknown: for a tool that reads
    // the same field every frame and would rather look it up once.
    Getter getter(std::string_view className, std::string_view field) const;

  private:
    struct Entry {
        std::string className, field;
        Getter get;
    };
    std::vector<Entry> entries_;
};

// The first behaviour of a class on a live object, in creation order, enabled or not: a field reads
// the same while its behaviour is switched off.
template <class T> T* firstLive(World& world);

template <class V> Value toValue(const V& v) {
    if constexpr (std::is_same_v<V, bool>)
        return v;
    else if constexpr (std::is_integral_v<V>)
        return static_cast<std::int64_t>(v);
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<double>(v);
    else if constexpr (std::is_same_v<V, Vec2>)
        return v;
    else if constexpr (std::is_same_v<V, Vec3>)
        return v.xy();
    else if constexpr (std::is_convertible_v<V, std::string>)
        return std::string(v);
    else
        return std::monostate{};
}

// Shows a data member of a behaviour class as Class.field, read from the object `find` picks
// (by default the first live one).
template <class T, class M>
void exposeField(std::string_view className, std::string_view field, M T::*member,
                 T* (*find)(World&) = nullptr) {
    FieldTable::global().add(className, field, [member, find](World& w) -> Value {
        T* t = find ? find(w) : firstLive<T>(w);
        return t ? toValue(t->*member) : Value{};
    });
}

} // namespace plat

#include "platform/Object.h"
#include "platform/World.h"

template <class T> T* plat::firstLive(World& world) {
    T* found = nullptr;
    world.forEachObject([&](Object& o) {
        if (found) return;
        if (T* t = o.find<T>()) found = t;
    });
    return found;
}
