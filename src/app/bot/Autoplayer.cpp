#include "bot/Autoplayer.h"

#include "Script/Core/Balloon.h"
#include "Script/Core/Boss.h"
#include "Script/Core/Enemy.h"
#include "Script/Core/HitLines.h"
#include "Script/Core/Manage.h"
#include "Script/Core/Move.h"
#include "Script/Core/StartGame.h"
#include "Script/Managers/ButtonController.h"
#include "Script/Managers/EnemyController.h"

#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bot {

namespace {

constexpr float kFullScale = 0.6f; // a stand has grown in
constexpr float kGround = -3.4f;
// The last correction before letting go; the pointer then rests there, so force and angle agree.
constexpr int kReaimFrames = 3;

// Press points a thumb would use, away from the item bar; tried in order.
constexpr std::array<plat::Vec2, 6> kPressPoints{plat::Vec2{-4.0f, -1.0f}, plat::Vec2{-4.5f, 1.5f},
                                                 plat::Vec2{-3.0f, -2.5f}, plat::Vec2{-6.0f, 3.0f},
                                                 plat::Vec2{-1.0f, 0.0f},  plat::Vec2{-7.5f, -2.8f}};

constexpr float kScreenHalfW = 8.8f;
constexpr float kScreenHalfH = 4.9f;

bool onScreen(plat::Vec2 p) {
    return std::abs(p.x) <= kScreenHalfW && std::abs(p.y) <= kScreenHalfH;
}

Box boxOf(const plat::Object& o, plat::Vec2 size, plat::Vec2 offset) {
    const plat::Vec3 s = o.worldScale();
    Box b;
    b.centre = o.toWorld(offset);
    b.half = {std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f};
    return b;
}

template <class T> T* firstOf(plat::World& w) {
    T* found = nullptr;
    w.forEachObject([&](plat::Object& o) {
        if (!found && !o.removalRequested())
            if (T* t = o.find<T>()) found = t;
    });
    return found;
}

} // namespace

Autoplayer::Autoplayer(plat::World& world, std::uint64_t seed, Skill skill)
    : world_(world), index_(world), random_(seed), skill_(skill) {}

// Shown, and on top where a finger would press it.
bool Autoplayer::shownButton(std::string_view name) const {
    plat::Object* o = index_.find(name);
    auto* rect = o ? o->find<plat::UiRect>() : nullptr;
    if (!rect) return false;
    for (plat::Object* top = world_.ui().hit(rect->rect(world_.screenSize()).center()).get(); top;
         top = top->parent().get())
        if (top == o) return true;
    return false;
}

void Autoplayer::refreshSceneParts() const {
    if (partsScene_ == world_.sceneLoads()) return;
    partsScene_ = world_.sceneLoads();
    auto handleOf = [](const plat::Component* c) { return c ? c->object().handle() : plat::ObjectHandle{}; };
    startMenu_ = handleOf(firstOf<game::StartGame>(world_));
    itemBar_ = handleOf(firstOf<game::ButtonController>(world_));
    levelScript_ = handleOf(firstOf<game::EnemyController>(world_));
}

template <class T> T* Autoplayer::scenePart(const plat::ObjectHandle& h) const {
    refreshSceneParts();
    plat::Object* o = h.get();
    return o && !o->removalRequested() ? o->find<T>() : nullptr;
}

void Autoplayer::setActive(bool on) {
    active_ = on;
    phase_ = Phase::Idle;
    frames_ = 0;
}

plat::PointerSample Autoplayer::at(plat::Vec2 worldPoint, bool down) {
    last_ = world_.worldToScreen(worldPoint);
    return {down, last_};
}

void Autoplayer::pause(float lo, float hi) {
    phase_ = Phase::Pausing;
    frames_ = std::max(1, static_cast<int>(std::lround(random_.realIn(lo, hi) / (1.0f / 60.0f))));
}

plat::PointerSample Autoplayer::next(plat::PointerSample live) {
    if (!active_) return live;
    if (live.down) {
        // Someone touched the screen: the game is theirs from now on.
        active_ = false;
        return live;
    }
    observe();
    switch (phase_) {
    case Phase::Pausing:
        // Between shots an item can still be used.
        if (--frames_ <= 0) phase_ = Phase::Idle;
        if (!playing() || !useItem()) return up();
        return click();
    case Phase::Clicking:
        return click();
    case Phase::Drawing:
        return draw();
    case Phase::Idle:
        break;
    }
    return decide();
}

void Autoplayer::observe() {
    const std::uint64_t frame = world_.time().frame;
    std::vector<Seen> now;
    // Balloons come only on a balloon level, and fly free where the parts of everything else hang
    // below a parent.
    const auto* script = scenePart<game::EnemyController>(levelScript_);
    const bool balloonLevel = script && script->Balloon;
    for (const plat::ObjectHandle& h : index_.targets()) {
        const plat::Object* found = h.get();
        if (!found || found->removalRequested()) continue;
        const plat::Object& o = *found;
        const bool foe = o.tag() == "Enemy";
        const bool balloon = balloonLevel && !foe && !o.parent() && o.find<game::Balloon>();
        if (!foe && !balloon) continue;
        // A foe rides its stand: the stand is what moves.
        const plat::Object* mover = foe ? o.parent().get() : &o;
        if (!mover) continue;
        Seen s{mover->handle(), mover->position().xy(), {}, frame};
        for (const Seen& old : seen_)
            if (old.object == s.object) {
                const float dt = static_cast<float>(frame - old.frame) * world_.time().dt;
                s.velocity = old.velocity;
                if (frame > old.frame && dt > 0) s.velocity = (s.at - old.at) / dt;
                if (frame == old.frame) s = old;
            }
        now.push_back(s);
    }
    seen_ = std::move(now);
}

plat::Vec2 Autoplayer::velocityOf(const plat::Object& o) const {
    for (const Seen& s : seen_)
        if (s.object == o.handle()) return s.velocity;
    return {};
}

// Clicks a button a moment after it is first seen; true while that is under way.
bool Autoplayer::press(const char* name) {
    if (!shownButton(name)) return false;
    if (button_ != name) {
        // A moment to read the screen first.
        button_ = name;
        pause(0.5f, 1.1f);
        return true;
    }
    return startClick(name);
}

const char* Autoplayer::wantedPurchase() const {
    game::Manage* m = game::Manage::live();
    if (!m || skill_ == Skill::Novice) return nullptr;
    // Shields first: ten seconds of safety; then lives, then the volleys.
    if (m->NumberOfShield < 10 && m->Coin >= 10) return "BuyShield";
    if (m->NumberOfLife < 5 && m->Coin >= 20) return "BuyLife";
    if (m->NumberOfThreeArrows < 5 && m->Coin >= 10) return "ByThreeShot";
    if (m->NumberOfShootings < 3 && m->Coin >= 20) return "BuyIntenseShooting";
    return nullptr;
}

plat::PointerSample Autoplayer::decide() {
    // With coins to spend, home to the shop first; the menu's play goes on to the next level.
    if (shownButton("NextLevelButton") && wantedPurchase() && press("WinMenu.HomeButton")) return up();
    if (press("NextLevelButton")) return up();
    if (shownButton("ExitMenu")) {
        // In the shop: stock up, then back to the menu.
        const char* buy = wantedPurchase();
        if (buy && press(buy)) return up();
        if (press("ExitMenu")) return up();
    }
    if (shownButton("PlayButton")) {
        if (wantedPurchase() && press("ShopButton")) return up();
        if (press("PlayButton")) return up();
    }
    if (press("Again.AgainButton")) return up();
    button_.clear();

    if (!playing()) return up();
    if (useItem()) return up();
    if (startShot()) return draw();
    return up();
}

bool Autoplayer::playing() const {
    game::Manage* m = game::Manage::live();
    return m && !m->Win && !m->Lose && !m->hit && !scenePart<game::StartGame>(startMenu_) &&
           index_.find("Player");
}

bool Autoplayer::startClick(const std::string& button) {
    if (!shownButton(button)) return false;
    plat::Object* o = index_.find(button);
    auto* rect = o ? o->find<plat::UiRect>() : nullptr;
    if (!rect) return false;
    button_ = button;
    last_ = rect->rect(world_.screenSize()).center();
    phase_ = Phase::Clicking;
    clickStage_ = 0;
    return true;
}

plat::PointerSample Autoplayer::click() {
    if (clickStage_ == 0) {
        clickStage_ = 1;
        // The button may have gone while we looked at it.
        if (!shownButton(button_)) {
            button_.clear();
            phase_ = Phase::Idle;
            return up();
        }
        return {true, last_};
    }
    button_.clear();
    pause(0.3f, 0.6f);
    return up();
}

bool Autoplayer::useItem() {
    game::Manage* m = game::Manage::live();
    auto* bar = scenePart<game::ButtonController>(itemBar_);
    if (!m || !bar || skill_ == Skill::Novice) return false;
    int incoming = 0;
    for (const plat::ObjectHandle& h : index_.opponentArrows()) {
        const plat::Object* o = h.get();
        // Only those still flying our way; spent ones lie about.
        if (auto* body = o ? o->find<plat::Body>() : nullptr; body && body->velocity().x < -0.5f) ++incoming;
    }
    const int foes = index_.foeCount();
    const bool boss = index_.find("Boss") != nullptr;
    if (m->Life <= 50.0f && m->NumberOfLife > 0) return startClick("LifeButton");
    const bool danger = incoming >= 2 || (incoming >= 1 && (boss || m->Life <= 70.0f));
    if (danger && m->NumberOfShield > 0 && !bar->defensively()) return startClick("ShieldButton");
    if (boss && m->NumberOfThreeArrows > 0 && !m->Three) return startClick("ThreeShotButton");
    if (foes >= 3 && m->NumberOfShootings > 0 && !m->Shoting) return startClick("IntenseShootingButton");
    return false;
}

std::optional<Target> Autoplayer::targetFor(const plat::Object& foe) const {
    Target t;
    const plat::Object* stand = foe.parent().get();
    if (auto* balloon = foe.find<game::Balloon>()) {
        (void)balloon;
        auto* area = foe.find<plat::CapsuleCollider>();
        if (!area) return std::nullopt;
        t.body = boxOf(foe, area->size, area->offset);
        t.body.half = t.body.half * 0.8f;
        t.zoneLow = t.body.centre.y - t.body.half.y - 1.0f; // any touch pops it
        t.zoneHigh = t.body.centre.y + t.body.half.y + 1.0f;
        t.velocity = velocityOf(foe);
        t.anchorY = foe.position().y;
        return t;
    }
    if (!stand || stand->localScale().x < kFullScale - 1e-3f) return std::nullopt;
    auto* shape = foe.find<plat::CapsuleCollider>();
    if (!shape) return std::nullopt;
    t.body = boxOf(foe, shape->size, shape->offset);
    const float top = t.body.centre.y + t.body.half.y;
    // The rounded ends: keep the tip off the corners.
    t.body.half.x *= 0.8f;
    t.body.half.y -= std::min(t.body.half.y * 0.5f, t.body.half.x * 0.5f);
    // Aim at the head: at or above the head line its class sets.
    const std::optional<game::HitLines> lines = game::hitLinesOf(foe);
    if (!lines) return std::nullopt;
    t.zoneLow = foe.position().y + lines->head;
    t.zoneHigh = std::max(t.zoneLow, top);
    t.velocity = velocityOf(*stand);
    t.anchorY = stand->position().y;
    if (auto* move = stand->find<game::Move>(); move && move->Loop) {
        t.bounces = true;
        t.yMin = -3.0f;
        t.yMax = 3.0f;
    }
    if (auto* deck = stand->find<plat::BoxCollider>())
        t.blockers.push_back(boxOf(*stand, deck->size, deck->offset));
    return t;
}

std::vector<const plat::Object*> Autoplayer::rankTargets() const {
    struct Ranked {
        const plat::Object* object;
        float score;
    };
    std::vector<Ranked> ranked;
    const plat::Object* player = index_.find("Player");
    const plat::Vec2 me = player ? player->position().xy() : plat::Vec2{-7.0f, kGround};
    for (const plat::ObjectHandle& h : index_.targets()) {
        const plat::Object* found = h.get();
        if (!found || found->removalRequested()) continue;
        const plat::Object& o = *found;
        float score = 0;
        if (o.tag() == "Enemy") {
            if (auto* e = o.find<game::Enemy>()) {
                if (e->life() <= 0) continue;
                // The one about to let go first, then the one that has waited longest.
                score = 100.0f + (e->shooting() ? 50.0f : 0.0f) + e->shootTimer() * 5.0f;
            } else if (o.find<game::Boss>()) {
                score = 300.0f;
            } else {
                continue;
            }
        } else if (o.find<game::Balloon>()) {
            if (!onScreen(o.position().xy()) || o.position().y > 3.5f) continue;
            score = 10.0f + o.position().y; // the highest goes first
        } else {
            continue;
        }
        score -= (o.position().xy() - me).length() * 0.5f;
        if (targetFor(o)) ranked.push_back({&o, score});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.score > b.score; });
    std::vector<const plat::Object*> out;
    for (const Ranked& r : ranked)
        out.push_back(r.object);
    return out;
}

bool Autoplayer::startShot() {
    const plat::Object* pivot = index_.find("BowAim");
    if (!pivot) return false;
    drawFrames_ = static_cast<int>(std::lround(random_.realIn(0.3f, 0.6f) * 60.0f));
    LaunchRules rules;
    rules.gravity = world_.physics().gravity();
    const float delay = static_cast<float>(drawFrames_) * world_.time().dt;
    // The most pressing target that can be reached from here.
    const plat::Object* foe = nullptr;
    std::optional<Shot> shot;
    const std::vector<const plat::Object*> ranked = rankTargets();
    for (std::size_t i = 0; i < ranked.size() && i < 3 && !shot; ++i)
        if (auto target = targetFor(*ranked[i])) {
            if (skill_ == Skill::Novice) {
                // Aimed at where it is seen, as if it stood still.
                target->velocity = {};
                target->bounces = false;
            }
            if ((shot = solve(pivot->position().xy(), *target, rules, delay))) foe = ranked[i];
        }
    if (!shot) {
        pause(0.1f, 0.2f);
        return false;
    }
    const plat::Vec2 drag = skill_ == Skill::Novice ? unsteadyDrag(shot->drag, random_) : shot->drag;
    // A press point that leaves room for the drag and lands on the field, not on a widget.
    bool found = false;
    for (plat::Vec2 p : kPressPoints) {
        p += {random_.realIn(-0.3f, 0.3f), random_.realIn(-0.3f, 0.3f)};
        if (p.y <= kGround + 0.3f || !onScreen(p) || !onScreen(p + drag)) continue;
        if (world_.ui().blocksPointer(world_.worldToScreen(p))) continue;
        press_ = p;
        found = true;
        break;
    }
    if (!found) {
        pause(0.1f, 0.2f);
        return false;
    }
    target_ = foe->handle();
    drag_ = drag;
    wobble_ = {random_.realIn(-0.4f, 0.4f), random_.realIn(-0.4f, 0.4f)};
    drawn_ = 0;
    phase_ = Phase::Drawing;
    return true;
}

plat::PointerSample Autoplayer::draw() {
    game::Manage* m = game::Manage::live();
    const int left = drawFrames_ - drawn_;
    ++drawn_;
    if (drawn_ == 1) return at(press_, true);
    if (!m || m->Win || m->Lose) {
        pause(0.3f, 0.6f);
        return up();
    }
    if (left <= 0) {
        // Let go where the pointer rests.
        ++shots_;
        if (skill_ == Skill::Novice)
            pause(0.6f, 1.2f);
        else
            pause(0.5f, 1.0f);
        return {false, last_};
    }
    if (left == kReaimFrames && skill_ == Skill::Expert) {
        // A last look at the target before letting go.
        const plat::Object* foe = target_.get();
        const plat::Object* pivot = index_.find("BowAim");
        if (foe && pivot)
            if (auto target = targetFor(*foe)) {
                LaunchRules rules;
                rules.gravity = world_.physics().gravity();
                DragRange range;
                range.min = {std::max(range.min.x, drag_.x - 1.0f), std::max(range.min.y, drag_.y - 1.0f)};
                range.max = {std::min(range.max.x, drag_.x + 1.0f), std::min(range.max.y, drag_.y + 1.0f)};
                // The aim is already close: a narrow look round it is enough.
                if (auto shot = solve(pivot->position().xy(), *target, rules,
                                      static_cast<float>(left) * world_.time().dt, range, 2))
                    if (onScreen(press_ + shot->drag)) drag_ = shot->drag;
            }
    }
    if (left <= kReaimFrames) return at(press_ + drag_, true);
    // The thumb eases out toward the aim, a little off the straight line.
    const float u = static_cast<float>(drawn_ - 1) / static_cast<float>(drawFrames_ - kReaimFrames);
    const float ease = 1.0f - (1.0f - u) * (1.0f - u);
    const float bend = std::sin(u * 3.14159265f);
    return at(press_ + drag_ * ease + wobble_ * bend, true);
}

} // namespace bot
