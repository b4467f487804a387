#include "bot/SceneIndex.h"

#include "Script/Core/Balloon.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <algorithm>

namespace bot {

void SceneIndex::refresh() {
    if (made_ == world_.objectsMade() && loads_ == world_.sceneLoads()) return;
    made_ = world_.objectsMade();
    loads_ = world_.sceneLoads();
    gather();
}

namespace {

// A name's length and end letters, folded: names asked for are few, so most objects' names are told
// apart by this alone.
std::size_t signature(std::string_view name) {
    if (name.empty()) return 0;
    return (name.size() * 31 + static_cast<unsigned char>(name.front()) * 7 +
            static_cast<unsigned char>(name.back())) %
           SceneIndex::kSignatures;
}

} // namespace

void SceneIndex::gather() {
    for (Named& n : named_)
        n.objects.clear();
    targets_.clear();
    arrows_.clear();
    // Hundreds of objects, most of them parts of figures and arrows lying about, and gone through
    // again whenever a frame made some: each is turned away after a few instructions.
    using namespace std::string_view_literals;
    world_.forEachObject([&](plat::Object& o) {
        const std::string_view name = o.name();
        if (signatures_[signature(name)])
            for (Named& n : named_)
                if (n.name == name) {
                    n.objects.push_back(o.handle());
                    break;
                }
        const std::string_view tag = o.tag();
        if (tag == "EnemyArrow"sv || tag == "BossArrow"sv)
            arrows_.push_back(o.handle());
        else if (tag == "Enemy"sv || (!o.parent() && o.find<game::Balloon>()))
            targets_.push_back(o.handle());
    });
}

plat::Object* SceneIndex::find(std::string_view name) {
    refresh();
    auto it = std::find_if(named_.begin(), named_.end(), [&](const Named& n) { return n.name == name; });
    if (it == named_.end()) {
        // A name first asked for: from now on it is gathered with the rest.
        named_.push_back({std::string(name), {}});
        signatures_.set(signature(name));
        gather();
        it = named_.end() - 1;
    }
    for (const plat::ObjectHandle& h : it->objects)
        if (plat::Object* o = h.get(); o && o->shown()) return o;
    return nullptr;
}

const std::vector<plat::ObjectHandle>& SceneIndex::targets() {
    refresh();
    return targets_;
}

const std::vector<plat::ObjectHandle>& SceneIndex::opponentArrows() {
    refresh();
    return arrows_;
}

int SceneIndex::foeCount() {
    int n = 0;
    for (const plat::ObjectHandle& h : targets())
        if (const plat::Object* o = h.get(); o && o->tag() == "Enemy") ++n;
    return n;
}

} // namespace bot
