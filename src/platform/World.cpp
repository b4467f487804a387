#include "platform/World.h"

#include "platform/AdSdk.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cassert>

namespace plat {

namespace {
std::vector<World*>& worldRegistry() {
    static std::vector<World*> worlds(1, nullptr); // id 0 never names a world
    return worlds;
}
// Beside the registry, by the same ids: what handles resolve through.
std::vector<detail::HandleTable>& handleTableStore() {
    static std::vector<detail::HandleTable> tables(1);
    return tables;
}
void publishHandleTable(std::uint32_t id, const std::vector<detail::HandleSlot>& slots) {
    auto& tables = handleTableStore();
    if (tables.size() <= id) tables.resize(id + 1);
    tables[id] = {slots.data(), static_cast<std::uint32_t>(slots.size())};
    detail::handleTables = tables.data();
    detail::handleTableCount = static_cast<std::uint32_t>(tables.size());
}
} // namespace

World* World::byId(std::uint32_t id) {
    auto& worlds = worldRegistry();
    return id < worlds.size() ? worlds[id] : nullptr;
}

struct World::BuildScope {
    World& w;
    explicit BuildScope(World& world) : w(world) { w.beginBuild(); }
    ~BuildScope() { w.endBuild(); }
};

World::World(Services services, std::uint64_t seed)
    : services_(services), random_(seed), effectsRandom_(seed ^ 0x9e3779b97f4a7c15ULL) {
    auto& worlds = worldRegistry();
    id_ = static_cast<std::uint32_t>(worlds.size());
    worlds.push_back(this);
    slots_.reserve(1024);
    handleSlots_.reserve(1024);
    freeSlots_.reserve(1024); // a volley's spent arrows all go in one frame
    publishHandleTable(id_, handleSlots_);
    order_.reserve(1024);
    firstFrameDue_.reserve(256);
    frameSteps_.reserve(1024);
    animated_.reserve(1024);
    animatedLate_.reserve(64);
    timedRests_.reserve(1024);
    pendingCreated_.reserve(256);
    pendingRemoval_.reserve(256);
    if (!services_.log) {
        ownLog_ = std::make_unique<Log>();
        services_.log = ownLog_.get();
    }
    mainQueue_ = std::make_unique<MainThreadQueue>();
    physics_ = std::make_unique<PhysicsWorld>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
}

World::~World() {
    routines_.clear();
    // Objects go without callbacks: the game is over, nothing may run any more.
    order_.clear();
    firstFrameDue_.clear();
    frameSteps_.clear();
    animated_.clear();
    timedRests_.clear();
    // Engine resources go while every object still exists (colliders, then bodies); then the objects.
    for (int pass = 0; pass < 2; ++pass)
        for (Slot& s : slots_)
            if (s.object)
                for (const auto& c : s.object->components_)
                    c->release(pass);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        handleSlots_[i].live = nullptr;
        slots_[i].object.reset();
    }
    physics_.reset();
    worldRegistry()[id_] = nullptr;
    handleSlots_.clear();
    publishHandleTable(id_, handleSlots_);
}

// ---- The frame ---------------------------------------------------------------------------------
//
// One frame, in this order:
//  0. The advertising network gets its frame; callbacks handed over from other threads run, in the
//     order they were posted.
//  1. Input: the pointer sample becomes this frame's press / hold / release; the UI event system
//     hit-tests a press against shown widgets (top-most first) and fires a button's handler on a
//     release over the same button.
//  2. Physics advances by the scaled dt in fixed sub-steps (none at time scale 0); after each
//     sub-step, contact-begin and trigger-entry events go to the behaviours of both objects.
//  3. First-frame set-ups of every active behaviour that has not had one, in creation order.
//  4. Frame steps of every active behaviour, in creation order.
//  5. Timed routines whose wait is over resume, in the order they were started; then the engine's
//     own animation (animators, trails, particles) advances by dt.
//  6. End of frame: requested removals take effect (children with their parent, routines with
//     their owner), then a requested scene load; the settings store writes its changes, if any.
// Objects created during steps 2-5 get their set-up in step 3 of the next frame.
void World::frame(float realDt) {
    if (!(realDt > 0.0f)) realDt = 0.0f;
    realDt = std::min(realDt, FrameTime::kMaxRealDt);
    time_.realDt = realDt;
    time_.dt = realDt * time_.scale;
    time_.gameTime += time_.dt;
    ++time_.frame;
    dtHistory_[time_.frame % kDtHistory] = time_.dt;
    routines_.setClock(time_.gameTime, time_.frame);

    if (services_.ads) services_.ads->advanceFrame();
    mainQueue_->drain();

    pointer_.pressed = pendingPointer_.down && !pointerWasDown_;
    pointer_.released = !pendingPointer_.down && pointerWasDown_;
    pointer_.held = pendingPointer_.down;
    pointer_.screen = pendingPointer_.screen;
    pointerWasDown_ = pendingPointer_.down;
    ui_->processPointer(pointer_);

    physics_->advance(time_.dt);

    runFirstFrames();
    runFrameSteps();

    routines_.resumeDue(time_.gameTime, time_.frame);
    advanceAnimated();

    processRemovals();
    if (sceneLoadPending_) applySceneLoad();
    if (services_.store) services_.store->flush();
}

// What refreshActivation last made of the component. Every change of a shown flag, an enabled flag or
// a parent refreshes it at once, so it is always what active() would work out by climbing the
// object's parents, and it costs nothing to read in the per-frame loops.
bool World::isActive(const Component& c) {
    assert(c.wasActive_ == c.active());
    return c.wasActive_;
}

void World::setTimeScale(float scale) {
    time_.scale = std::max(0.0f, scale);
}

namespace {

// Entries sorted by a key that never changes: found by halving, then among equal keys by address.
template <class T, class Key> auto findSorted(std::vector<T*>& list, const T* item, Key key) {
    auto it = std::lower_bound(list.begin(), list.end(), key(item),
                               [&](const T* entry, const auto& k) { return key(entry) < k; });
    while (it != list.end() && *it != item && !(key(item) < key(*it)))
        ++it;
    return it != list.end() && *it == item ? it : list.end();
}
template <class T, class Key> void eraseSorted(std::vector<T*>& list, const T* item, Key key) {
    if (auto it = findSorted(list, item, key); it != list.end()) list.erase(it);
}
template <class T, class Key> void insertSorted(std::vector<T*>& list, T* item, Key key) {
    list.insert(std::upper_bound(list.begin(), list.end(), key(item),
                                 [&](const auto& k, const T* entry) { return k < key(entry); }),
                item);
}

} // namespace

// The orders the frame keeps its lists in (see World.h).
std::uint64_t World::attachedAt(const Component* c) {
    return c->attached_;
}
std::pair<std::uint64_t, std::uint64_t> World::madeThenAttached(const Component* c) {
    return {c->owner_->made_, c->attached_};
}

void World::runFirstFrames() {
    if (!firstFrameMayRun_) return;
    firstFrameMayRun_ = false;
    // Behaviours made meanwhile join the end of the list and wait for the next frame.
    const std::size_t count = firstFrameDue_.size();
    bool ran = false;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = firstFrameDue_[i];
        if (b->firstFrameDone_ || !b->created_ || !isActive(*b)) continue;
        b->firstFrameDone_ = true;
        ran = true;
        insertSorted(frameSteps_, b, attachedAt);
        b->OnFirstFrame();
    }
    if (ran) std::erase_if(firstFrameDue_, [](const Behaviour* b) { return b->firstFrameDone_; });
}

void World::runFrameSteps() {
    const std::size_t count = frameSteps_.size();
    bool dropped = false;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = frameSteps_[i];
        if (b->noFrameStep_) {
            dropped = true;
            continue;
        }
        if (!isActive(*b)) continue;
        b->OnFrame();
        dropped = dropped || b->noFrameStep_;
    }
    if (dropped) std::erase_if(frameSteps_, [](const Behaviour* b) { return b->noFrameStep_; });
}

void World::advanceAnimated() {
    if (!timedRests_.empty() && (time_.gameTime >= nextTimedWake_ || time_.frame >= nextTimedWakeFrame_))
        wakeTimedRests();
    advancingAnimated_ = true;
    bool rested = false;
    for (advancing_ = 0; advancing_ < animated_.size(); ++advancing_) {
        Animated* a = animated_[advancing_];
        if (!isActive(*a)) continue;
        a->advance(time_.dt);
        rested = rested || a->resting_;
    }
    advancingAnimated_ = false;
    advancedFrame_ = time_.frame;
    if (rested)
        std::erase_if(animated_, [&](Animated* a) {
            if (!a->resting_) return false;
            a->listed_ = false;
            if (a->timedRest_) {
                timedRests_.push_back(a);
                nextTimedWake_ = std::min(nextTimedWake_, a->wakeAt_);
                nextTimedWakeFrame_ = std::min(nextTimedWakeFrame_, a->lastAdvance_ + kDtHistory - 1);
            }
            return true;
        });
    for (Animated* a : animatedLate_)
        insertSorted(animated_, a, madeThenAttached);
    animatedLate_.clear();
}

// Before this frame's advances: the timed rests that are over join them.
void World::wakeTimedRests() {
    nextTimedWake_ = std::numeric_limits<double>::infinity();
    nextTimedWakeFrame_ = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t i = 0; i < timedRests_.size();) {
        Animated* a = timedRests_[i];
        const std::uint64_t lastFrame = a->lastAdvance_ + kDtHistory - 1;
        if (time_.gameTime >= a->wakeAt_ || time_.frame >= lastFrame) {
            dropTimedRest(i);
            endTimedRest(*a);
            addAnimated(*a);
            continue;
        }
        nextTimedWake_ = std::min(nextTimedWake_, a->wakeAt_);
        nextTimedWakeFrame_ = std::min(nextTimedWakeFrame_, lastFrame);
        ++i;
    }
}

// The list's order is of no account: where they join the advances is.
void World::dropTimedRest(std::size_t i) {
    timedRests_[i] = timedRests_.back();
    timedRests_.pop_back();
}

void World::dropTimedRest(const Animated& a) {
    for (std::size_t i = 0; i < timedRests_.size(); ++i)
        if (timedRests_[i] == &a) return dropTimedRest(i);
}

// The frames it missed are those whose advances it would have had: every one since its last (a
// rest ends as its activity changes, so it was active in all of them), and this frame's once the
// advances are over or passed its place. Woken during them with its place still to come, it joins
// the advances only from the next frame: this one's counts if it is active now.
void World::endTimedRest(Animated& a) {
    a.timedRest_ = false;
    a.resting_ = false;
    const bool counted = advancingAnimated_
                             ? madeThenAttached(&a) < madeThenAttached(animated_[advancing_]) || a.wasActive_
                             : advancedFrame_ == time_.frame;
    a.missedThrough_ = counted ? time_.frame : time_.frame - 1;
}

void Animated::restFor(double seconds) {
    resting_ = true;
    timedRest_ = true;
    wakeAt_ = world().time().gameTime + seconds;
    lastAdvance_ = missedThrough_ = world().time().frame;
}

float Animated::withMissedFrames(float sum) {
    const World& w = world();
    for (std::uint64_t f = lastAdvance_ + 1; f <= missedThrough_; ++f)
        sum += w.dtOfFrame(f);
    lastAdvance_ = missedThrough_ = 0;
    return sum;
}

void Animated::wake() {
    if (timedRest_) {
        world().wakeTimedRest(*this);
        return;
    }
    if (!resting_ && listed_) return;
    resting_ = false;
    if (!listed_) world().addAnimated(*this);
}

// Out of its timed rest before its time (woken, or its activity changed).
void World::wakeTimedRest(Animated& a) {
    if (a.listed_) {
        // It rested in this frame's advances and is still on their list: it stays there, and
        // missed nothing.
        a.timedRest_ = false;
        a.resting_ = false;
        return;
    }
    dropTimedRest(a);
    endTimedRest(a);
    addAnimated(a);
}

void World::addAnimated(Animated& a) {
    a.listed_ = true;
    if (advancingAnimated_)
        animatedLate_.push_back(&a);
    else
        insertSorted(animated_, &a, madeThenAttached);
}

// Takes a dying object out of the frame's lists, while its components still exist.
void World::forgetLists(Object& o, bool walked) {
    countName(o.name_, -1);
    ui_->treeChanged(o);
    if (!walked) {
        std::erase(pendingCreated_, &o);
        eraseSorted(order_, &o, [](const Object* x) { return x->made_; });
    }
    for (const auto& c : o.components_) {
        if (auto* b = asBehaviour(*c); b && !walked) {
            if (b->firstFrameDone_)
                eraseSorted(frameSteps_, b, attachedAt);
            else
                eraseSorted(firstFrameDue_, b, attachedAt);
        }
        if (c->animated_) {
            auto* a = static_cast<Animated*>(c.get());
            if (!walked) {
                eraseSorted(animated_, a, madeThenAttached);
                std::erase(animatedLate_, a);
            }
            if (a->timedRest_) dropTimedRest(*a);
        }
    }
}

// ---- Scenes and templates ----------------------------------------------------------------------

void World::registerScene(std::string_view name, SceneBuilder builder) {
    for (Scene& s : scenes_)
        if (s.name == name) {
            s.build = std::move(builder);
            return;
        }
    scenes_.push_back({std::string(name), std::move(builder)});
}

bool World::hasScene(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.name == name; });
}

TemplateRef World::registerTemplate(std::string_view name, TemplateBuilder builder) {
    for (std::size_t i = 0; i < templates_.size(); ++i)
        if (templates_[i].name == name) {
            templates_[i].build = std::move(builder);
            return TemplateRef(static_cast<int>(i));
        }
    templates_.push_back({std::string(name), std::move(builder)});
    return TemplateRef(static_cast<int>(templates_.size() - 1));
}

TemplateRef World::templateNamed(std::string_view name) {
    for (std::size_t i = 0; i < templates_.size(); ++i)
        if (templates_[i].name == name) return TemplateRef(static_cast<int>(i));
    log().error("no template named \"" + std::string(name) + "\"");
    return {};
}

std::vector<std::string> World::templateNames() const {
    std::vector<std::string> names;
    for (const Template& t : templates_)
        names.push_back(t.name);
    return names;
}

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> names;
    for (const Scene& s : scenes_)
        names.push_back(s.name);
    return names;
}

const std::string& World::templateName(TemplateRef t) const {
    static const std::string none;
    return t.valid() && static_cast<std::size_t>(t.index_) < templates_.size() ? templates_[t.index_].name
                                                                               : none;
}

void World::loadScene(std::string_view name) {
    pendingScene_ = name;
    sceneLoadPending_ = true;
}

bool World::loadSceneNow(std::string_view name) {
    if (!hasScene(name)) {
        log().error("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    pendingScene_ = name;
    applySceneLoad();
    return true;
}

void World::applySceneLoad() {
    sceneLoadPending_ = false;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.name == pendingScene_; });
    if (it == scenes_.end()) {
        log().error("no scene named \"" + pendingScene_ + "\"; the current scene stays");
        return;
    }
    for (Object* o : order_)
        if (!o->parent_.get() && !o->preserved_) remove(o->handle());
    processRemovals();
    activeScene_ = pendingScene_;
    ++sceneLoads_;
    cameraCache_ = {};
    ui_->sceneChanged();
    BuildScope scope(*this);
    it->build(*this);
}

// ---- Objects -----------------------------------------------------------------------------------

void World::beginBuild() {
    ++buildDepth_;
}

void World::endBuild() {
    if (--buildDepth_ == 0) runCreationCallbacks();
}

Object& World::spawn(std::string_view name, ObjectHandle parent) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        handleSlots_.emplace_back();
        publishHandleTable(id_, handleSlots_);
    }
    Slot& slot = slots_[index];
    ++objectsMade_;
    ObjectHandle h(id_, index, slot.generation);
    slot.object.reset(new Object(*this, h, name));
    Object& o = *slot.object;
    o.made_ = objectsMade_;
    handleSlots_[index] = {&o, slot.generation};
    order_.push_back(&o);
    countName(o.name_, 1);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(h);
    }
    pendingCreated_.push_back(&o);
    if (buildDepth_ == 0 && !flushingCreated_) {
        // Outside a build the object is complete only once its caller adds components; those calls
        // refresh activation themselves, so the creation callbacks run as they are attached.
        runCreationCallbacks();
    }
    return o;
}

ObjectHandle World::create(TemplateRef t, Vec3 position) {
    return create(t, position, {});
}

ObjectHandle World::create(TemplateRef t, Vec3 position, ObjectHandle parent) {
    if (!t.valid() || static_cast<std::size_t>(t.index_) >= templates_.size()) return {};
    BuildScope scope(*this);
    const Template& tpl = templates_[t.index_];
    Object& root = spawn(tpl.name, parent);
    tpl.build(root);
    root.setRotation(0.0f);
    root.setPosition(position);
    return root.handle();
}

void World::runCreationCallbacks() {
    if (flushingCreated_) return;
    flushingCreated_ = true;
    // Callbacks may create more objects; they join the end of this list.
    for (std::size_t i = 0; i < pendingCreated_.size(); ++i) {
        Object* o = pendingCreated_[i];
        o->built_ = true;
    }
    // An object refreshed with its parent's subtree earlier in this pass is not refreshed again:
    // whatever changes it meanwhile refreshes it itself, and the tree is not walked once a level.
    ++refreshPass_;
    for (std::size_t i = 0; i < pendingCreated_.size(); ++i) {
        Object* o = pendingCreated_[i];
        o->built_ = true;
        if (!o->removed_ && o->refreshedInPass_ != refreshPass_) refreshActivation(*o);
    }
    pendingCreated_.clear();
    flushingCreated_ = false;
}

void World::componentAttached(Component& c) {
    c.attached_ = ++attachments_;
    if (auto* b = asBehaviour(c)) firstFrameDue_.push_back(b);
    if (c.animated_) addAnimated(static_cast<Animated&>(c));
    if (c.kind_ == &detail::kKindTag<UiRect>) ui_->widgetAdded();
    Object& o = c.object();
    if (o.built_) refreshActivation(o);
}

void World::refreshActivation(Object& root) {
    if (!root.built_ || root.removed_) return;
    root.refreshedInPass_ = refreshPass_;
    const bool shown = root.shown();
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        auto* b = asBehaviour(c);
        if (b && shown && !b->created_) {
            b->created_ = true;
            b->OnCreated();
        }
        const bool now = c.enabled_ && shown && !root.removed_;
        if (now == c.wasActive_) continue;
        c.wasActive_ = now;
        if (b && now && !b->firstFrameDone_) firstFrameMayRun_ = true;
        // Out of its rest first, so that one going inactive can take the frames it missed while
        // they are still remembered.
        if (c.animated_ && static_cast<Animated&>(c).timedRest_) wakeTimedRest(static_cast<Animated&>(c));
        c.activeChanged(now);
        if (b) now ? b->OnEnabled() : b->OnDisabled();
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i)
        if (Object* child = root.children_[i].get()) refreshActivation(*child);
}

void World::remove(ObjectHandle h) {
    Object* o = get(h);
    if (!o || o->removalRequested_) return;
    o->removalRequested_ = true;
    pendingRemoval_.push_back(h);
}

void World::preserve(ObjectHandle h) {
    Object* o = get(h);
    if (!o) return;
    // Only a root can outlive its scene; a child is detached first, keeping its pose.
    if (o->parent_.get()) o->setParent({});
    o->preserved_ = true;
}

Object* World::get(ObjectHandle h) const {
    if (h.world_ != id_ || h.index_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index_];
    if (s.generation != h.generation_ || !s.object || s.object->removed_) return nullptr;
    return s.object.get();
}

void World::processRemovals() {
    // Disable callbacks may ask for more removals; keep going until none are left.
    for (std::size_t i = 0; i < pendingRemoval_.size(); ++i) {
        Object* o = get(pendingRemoval_[i]);
        if (!o) continue;
        o->removed_ = true; // "still exists" turns false now
        handleSlots_[o->handle_.index_].live = nullptr;
        o->shownSelf_ = false;
        // Tell the subtree it is going, while every object in it is still reachable.
        for (std::size_t c = 0; c < o->components_.size(); ++c) {
            Component& comp = *o->components_[c];
            if (!comp.wasActive_) continue;
            comp.wasActive_ = false;
            comp.activeChanged(false);
            if (auto* b = asBehaviour(comp)) b->OnDisabled();
        }
        for (ObjectHandle child : o->children_)
            remove(child);
    }
    if (pendingRemoval_.empty()) return;
    // Engine resources go while every dying object still exists; then the objects themselves.
    for (int pass = 0; pass < 2; ++pass)
        for (ObjectHandle h : pendingRemoval_) {
            if (h.index_ >= slots_.size()) continue;
            Slot& s = slots_[h.index_];
            if (s.generation != h.generation_ || !s.object) continue;
            for (const auto& c : s.object->components_)
                c->release(pass);
        }
    routines_.endOwnedWhere([this](ObjectHandle owner) {
        if (owner.world_ != id_ || owner.index_ >= slots_.size()) return false;
        const Slot& s = slots_[owner.index_];
        return s.generation == owner.generation_ && s.object && s.object->removed_;
    });
    // Many going at once (a fallen archer and its parts): one walk of each list takes them all out,
    // where a search of every list for each of them would cost more than the rest of the frame.
    constexpr std::size_t kManyGoing = 16;
    const bool walked = pendingRemoval_.size() >= kManyGoing;
    if (walked) {
        const auto goes = [](const Object* o) { return o->removed_; };
        const auto ownerGoes = [](const Component* c) { return c->owner_->removed_; };
        std::erase_if(pendingCreated_, goes);
        std::erase_if(order_, goes);
        std::erase_if(frameSteps_, ownerGoes);
        std::erase_if(firstFrameDue_, ownerGoes);
        std::erase_if(animated_, ownerGoes);
        std::erase_if(animatedLate_, ownerGoes);
    }
    for (ObjectHandle h : pendingRemoval_) {
        if (h.index_ >= slots_.size()) continue;
        Slot& s = slots_[h.index_];
        if (s.generation != h.generation_ || !s.object) continue;
        Object* o = s.object.get();
        // A parent that stays loses the whole subtree; one that goes too is not reached any more.
        if (Object* p = o->parent_.get()) {
            std::erase(p->children_, h);
            p->countPosedAbove(-o->posedInTree_);
        }
        forgetLists(*o, walked);
        s.object.reset();
        ++s.generation;
        handleSlots_[h.index_] = {nullptr, s.generation};
        freeSlots_.push_back(h.index_);
    }
    pendingRemoval_.clear();
}

Object* World::find(std::string_view name) const {
    for (Object* o : order_)
        if (o->name_ == name && o->shown()) return o;
    return nullptr;
}

Object* World::findAny(std::string_view name) const {
    for (Object* o : order_)
        if (o->name_ == name) return o;
    return nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
    for (Object* o : order_)
        if (o->tag_ == tag && o->shown()) return o;
    return nullptr;
}

int World::countWithTag(std::string_view tag) const {
    return static_cast<int>(
        std::count_if(order_.begin(), order_.end(), [&](Object* o) { return o->tag_ == tag; }));
}

int World::countNamed(std::string_view name) const {
    for (std::size_t i = 0; i < namesCounted_; ++i)
        if (nameCounts_[i].name == name) return nameCounts_[i].count;
    const int count = static_cast<int>(
        std::count_if(order_.begin(), order_.end(), [&](Object* o) { return o->name_ == name; }));
    // Asked for the first time: counted once, then kept (for the first few names asked).
    if (namesCounted_ < nameCounts_.size()) nameCounts_[namesCounted_++] = {std::string(name), count};
    return count;
}

void World::countName(const std::string& name, int change) {
    for (std::size_t i = 0; i < namesCounted_; ++i)
        if (nameCounts_[i].name == name) {
            nameCounts_[i].count += change;
            return;
        }
}

// ---- Chance, input, camera ---------------------------------------------------------------------

void World::reseed(std::uint64_t seed) {
    random_.reseed(seed);
    effectsRandom_.reseed(seed ^ 0x9e3779b97f4a7c15ULL);
}

void World::setScreenSize(Vec2 pixels) {
    if (pixels.x >= 1.0f && pixels.y >= 1.0f) screenSize_ = pixels;
}

Camera* World::mainCamera() const {
    if (Object* o = cameraCache_.get())
        if (auto* c = o->find<Camera>(); c && c->active()) return c;
    for (Object* o : order_)
        if (auto* c = o->find<Camera>(); c && c->active()) {
            cameraCache_ = o->handle();
            return c;
        }
    return nullptr;
}

Vec2 World::screenToWorld(Vec2 screen) const {
    Camera* c = mainCamera();
    return c ? c->screenToWorld(screen, screenSize_) : screen;
}

Vec2 World::worldToScreen(Vec2 world) const {
    Camera* c = mainCamera();
    return c ? c->worldToScreen(world, screenSize_) : world;
}

// ---- Services ----------------------------------------------------------------------------------

SettingsStore& World::store() {
    if (services_.store) return *services_.store;
    if (!ownStore_) ownStore_ = std::make_unique<SettingsStore>(std::filesystem::path{}, services_.log);
    return *ownStore_;
}

AudioOutput& World::audio() {
    if (services_.audio) return *services_.audio;
    if (!ownAudio_) ownAudio_ = std::make_unique<SilentAudio>();
    return *ownAudio_;
}

Log& World::log() {
    return *services_.log;
}

} // namespace plat
