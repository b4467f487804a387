#include "platform/Inspect.h"

#include <cmath>
#include <cstdio>

namespace plat {

namespace {
std::string formatReal(double d) {
    if (d == 0.0) return "0"; // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", d);
    return buf;
}
} // namespace

std::string formatValue(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return formatReal(d); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(Vec2 p) const { return "(" + formatReal(p.x) + ", " + formatReal(p.y) + ")"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(Visitor{}, v);
}

FieldTable& FieldTable::global() {
    static FieldTable table;
    return table;
}

void FieldTable::add(std::string_view className, std::string_view field, Getter getter) {
    for (Entry& e : entries_)
        if (e.className == className && e.field == field) {
            e.get = std::move(getter);
            return;
        }
    entries_.push_back({std::string(className), std::string(field), std::move(getter)});
}

std::optional<Value> FieldTable::read(World& world, std::string_view className,
                                      std::string_view field) const {
    for (const Entry& e : entries_)
        if (e.className == className && e.field == field) return e.get(world);
    return std::nullopt;
}

FieldTable::Getter FieldTable::getter(std::string_view className, std::string_view field) const {
    for (const Entry& e : entries_)
        if (e.className == className && e.field == field) return e.get;
    return {};
}

bool FieldTable::knows(std::string_view className, std::string_view field) const {
    for (const Entry& e : entries_)
        if (e.className == className && e.field == field) return true;
    return false;
}

} // namespace plat
