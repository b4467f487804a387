// Covers the opponents' art (scenes/OpponentArt.h): figures, clips, stands, bars, pickups, effects.
#include "scenes/OpponentArt.h"

#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/Renderers.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace plat;
namespace art = game::art;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Parents come before their children, hidden objects are included, and handles whose object is
// gone are skipped.
void subtree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (ObjectHandle c : o.children())
        if (Object* child = c.get()) subtree(*child, out);
}

// The root itself is counted too.
int countNamed(Object& root, const std::string& name) {
    std::vector<Object*> all;
    subtree(root, all);
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](Object* o) { return o->name() == name; }));
}

// A null clip in a state is kept in the list so that the caller can report it; a missing idle is
// allowed and left out.
std::vector<ClipPtr> clipsOf(const Animator& a) {
    std::vector<ClipPtr> clips;
    if (a.idle) clips.push_back(a.idle);
    for (const Animator::State& s : a.states)
        clips.push_back(s.clip);
    return clips;
}

// Times must rise strictly, so two keys at the same moment fail. The small tolerance at the end
// allows for rounding in computed key times.
void expectKeysInOrder(const AnimationClip& c) {
    for (const AnimationTrack& t : c.tracks) {
        ASSERT_FALSE(t.keys.empty()) << c.name << " " << t.part;
        for (std::size_t i = 0; i < t.keys.size(); ++i) {
            EXPECT_GE(t.keys[i].time, 0.0f) << c.name << " " << t.part;
            EXPECT_LE(t.keys[i].time, c.length + 1e-4f) << c.name << " " << t.part;
            if (i > 0) {
                EXPECT_LT(t.keys[i - 1].time, t.keys[i].time) << c.name << " " << t.part << " key " << i;
            }
        }
    }
}

// Every animator under `root` poses parts that exist, each name once under it (an animator takes
// the first of a name, so a second would be a part it never moves), with keys in time order.
void expectClipsResolve(Object& root) {
    std::vector<Object*> all;
    subtree(root, all);
    int animators = 0;
    for (Object* o : all) {
        const Animator* a = o->find<Animator>();
        if (!a) continue;
        ++animators;
        for (const ClipPtr& c : clipsOf(*a)) {
            ASSERT_TRUE(c) << o->name();
            expectKeysInOrder(*c);
            // A track with an empty part name has no child to look up, so it is left out of the
            // count.
            for (const AnimationTrack& t : c->tracks)
                if (!t.part.empty()) {
                    EXPECT_EQ(countNamed(*o, t.part), 1) << o->name() << ": " << c->name << " " << t.part;
                }
        }
    }
    // Without this, a figure that was given no animator would pass with nothing checked.
    EXPECT_GT(animators, 0) << root.name();
}

// Starts inside out, so the first point added sets all four sides. If nothing is drawn it stays
// that way, with a minimum of 1e9, and comparisons against it mean nothing.
struct Span {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    void add(Vec2 p, float r = 0.0f) {
        minX = std::min(minX, p.x - r);
        maxX = std::max(maxX, p.x + r);
        minY = std::min(minY, p.y - r);
        maxY = std::max(maxY, p.y + r);
    }
};

// Where an object's drawing reaches in the world (parts scaled evenly, as all of these are).
void addDrawing(const Object& o, Span& s) {
    const ShapeRenderer* r = o.find<ShapeRenderer>();
    // Hidden objects measure as empty, so a test has to show a bar or bow before measuring it.
    if (!r || !o.shown()) return;
    // Points go through toWorld, but a radius has to be scaled by hand. The absolute value keeps
    // it positive for mirrored parts.
    const float k = std::fabs(o.worldScale().x);
    for (const Shape& sh : r->shapes)
        switch (sh.kind) {
        case Shape::Kind::Polygon:
            for (Vec2 p : sh.points)
                s.add(o.toWorld(p));
            break;
        case Shape::Kind::Circle:
            s.add(o.toWorld(sh.center), sh.radius * k);
            break;
        case Shape::Kind::Capsule:
            // A capsule reaches as far as the circles at its two ends.
            s.add(o.toWorld(sh.a), sh.radius * k);
            s.add(o.toWorld(sh.b), sh.radius * k);
            break;
        case Shape::Kind::RoundedBox:
            // The corners are taken as square, so a turned box may measure slightly larger than it
            // is drawn.
            for (Vec2 c : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}})
                s.add(o.toWorld(sh.center + Vec2{c.x * sh.size.x, c.y * sh.size.y}));
            break;
        }
}

Span drawingOf(Object& root) {
    std::vector<Object*> all;
    subtree(root, all);
    Span s;
    for (Object* o : all)
        addDrawing(*o, s);
    return s;
}

// Falls back to the root so that a part not found is reported as a failure instead of ending the
// run on a null pointer.
Object& named(Object& root, const char* name) {
    Object* o = root.findChild(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : root;
}

struct Figure {
    const char* what;
    std::function<art::OpponentParts(World&, Object&)> dress;
    bool archer; // a bow of its own under an aim pivot
};

// Enemies come first, from level 1, then the boss kinds, so index i is enemy level i + 1. A test
// below picks out figures by that index. The list is built once and each entry keeps its own level
// or kind by value.
const std::vector<Figure>& figures() {
    static const std::vector<Figure> all = [] {
        std::vector<Figure> f;
        for (int level = 1; level <= art::kEnemyLevels; ++level)
            f.push_back(
                {"enemy", [level](World& w, Object& o) { return art::dressEnemy(w, o, level); }, true});
        for (int kind = 0; kind < art::kBossKinds; ++kind)
            f.push_back(
                {"boss", [kind](World& w, Object& o) { return art::dressBoss(w, o, kind, 1.0f); }, false});
        return f;
    }();
    return all;
}

} // namespace

// An archer carries a separate bow object, hidden until raised, with the shot point on it. A boss
// has no such handle; its raised bow is part of the figure, under "Aim".
TEST(OpponentArt, EveryFigureHasItsPartsAndEveryClipNamesThem) {
    for (std::size_t i = 0; i < figures().size(); ++i) {
        SCOPED_TRACE(std::string(figures()[i].what) + " #" + std::to_string(i));
        World w;
        Object& root = w.spawn("Opponent");
        art::OpponentParts p = figures()[i].dress(w, root);
        for (const char* name :
             {"Figure", "Body", "Head", "LegFront", "LegBack", "BowArm", "DrawArm", "HeldBow"})
            EXPECT_EQ(countNamed(root, name), 1) << name;
        expectClipsResolve(root);

        ASSERT_TRUE(p.shootPoint.alive());
        ASSERT_TRUE(p.healthBar.alive());
        // The fill has to hang under the bar, so that showing or moving the bar takes it along.
        EXPECT_EQ(p.healthFill->parent(), p.healthBar);
        EXPECT_FALSE(p.healthBar->shownSelf());
        if (figures()[i].archer) {
            ASSERT_TRUE(p.bow.alive());
            EXPECT_EQ(p.bow->parent(), p.bowPivot);
            EXPECT_EQ(p.shootPoint->parent(), p.bow);
            EXPECT_FALSE(p.bow->shownSelf());
            EXPECT_NE(p.bow->find<Animator>(), nullptr);
        } else {
            EXPECT_FALSE(p.bow.alive());
            EXPECT_EQ(countNamed(root, "Aim"), 1);
        }
        // Only the fire archers' (the forest's, the desert's and the night's) drawn arrows burn,
        // and the flame rides on the arrow.
        const bool fireArcher = i >= 1 && i <= 3;
        ASSERT_EQ(p.fire.alive(), fireArcher);
        if (fireArcher) {
            EXPECT_EQ(p.fire->parent()->name(), "NockedArrow");
        }
    }
}

// The numbers that dressing returns (head line, feet, top, width) are used by others without
// looking at the art, so here they are checked against what is actually drawn. A change to the
// shapes must keep them in step.
TEST(OpponentArt, FiguresMatchTheHitZonesAndTheirOwnMeasures) {
    for (std::size_t i = 0; i < figures().size(); ++i) {
        SCOPED_TRACE(std::string(figures()[i].what) + " #" + std::to_string(i));
        World w;
        Object& root = w.spawn("Opponent");
        art::OpponentParts p = figures()[i].dress(w, root);
        if (figures()[i].archer) {
            EXPECT_FLOAT_EQ(p.headLine, art::kEnemyHeadLine);
        }

        // The head's middle must not lie below the head line, so at least half of its height
        // counts as a head hit.
        Span head = drawingOf(named(root, "Head"));
        EXPECT_GE((head.minY + head.maxY) * 0.5f, p.headLine) << "most of the head is above the head line";
        Span legs = drawingOf(named(root, "LegFront"));
        if (figures()[i].archer) {
            EXPECT_LT(legs.maxY, art::kEnemyLowLine) << "the legs are all low";
        }
        EXPECT_NEAR(legs.minY, p.feet, 0.005f) << "the soles are where the stand seats them";

        // Only "Figure" is measured, which keeps the health bar out of the height.
        Span all = drawingOf(named(root, "Figure"));
        EXPECT_NEAR(all.maxY, p.top, 0.01f);
        EXPECT_GT(p.width, 0.3f);
        // The reported width is narrower than the whole drawing, parts that stick out included.
        EXPECT_LT(p.width, all.maxX - all.minX);
        // Dressing leaves the bar hidden, and a hidden bar would measure as empty and pass the
        // next check whatever its place.
        p.healthBar->setShown(true);
        EXPECT_GT(drawingOf(*p.healthBar.get()).minY, p.top) << "the bar clears the headgear";
    }
}

// The badge is made 0.6 over the opponent's origin and lives a second, while the opponent plays its
// hit and its stand may climb (a unit a second): it must never lie over the figure or its bar.
TEST(OpponentArt, TheHeadShotBadgeKeepsAboveTheFigureAndItsBar) {
    constexpr float kClimb = 1.0f;
    for (std::size_t i = 0; i < figures().size(); ++i) {
        for (bool climbing : {false, true}) {
            SCOPED_TRACE(std::string(figures()[i].what) + " #" + std::to_string(i) +
                         (climbing ? " climbing" : " standing"));
            World w;
            Object& root = w.spawn("Opponent");
            root.setPosition({2, -1, 0});
            art::OpponentParts p = figures()[i].dress(w, root);
            p.healthBar->setShown(true);
            // The codes that play the hit: 4 is an archer's head hit, 2 a boss's hit.
            root.find<Animator>()->setParameter("Enemy", figures()[i].archer ? 4 : 2);
            // The marker is a separate object, not a child of the opponent, so a climbing opponent
            // moves toward it and the badge has to rise by itself to stay clear.
            Object& marker = w.spawn("HeadShot");
            marker.setPosition({2, -1 + 0.6f, 0});
            // Archers and bosses have different clearances, so each figure is tested with the one
            // for its kind.
            art::dressHeadShotMarker(
                w, marker, figures()[i].archer ? art::kArcherHeadShotClearance : art::kBossHeadShotClearance);
            const Object& pop = named(marker, "Pop");
            for (int f = 0; f < 60; ++f) {
                w.frame(kStep);
                if (climbing) root.setPosition(root.position() + Vec3{0, kClimb * kStep, 0});
                // Once the badge is this faint the check stops, and any overlap after that is
                // allowed.
                if (pop.find<ShapeRenderer>()->tint.a < 0.2f) break; // all but gone
                const Span badge = drawingOf(marker);
                // Measured again every frame, because the hit clip and the climb both change how
                // high the figure and its bar reach.
                const float under =
                    std::max(drawingOf(named(root, "Figure")).maxY, drawingOf(*p.healthBar.get()).maxY);
                EXPECT_GT(badge.minY, under + 0.05f) << "frame " << f;
            }
        }
    }
}

// The clips are compared by pointer, so the functions that return them must give the same shared
// clip on each call.
TEST(OpponentArt, CodesPlayTheirClipsAndTheRaisedBowReplacesTheRestingArms) {
    World w;
    Object& enemy = w.spawn("Enemy");
    art::OpponentParts p = art::dressEnemy(w, enemy, 2);
    auto& anim = *enemy.find<Animator>();
    const std::vector<std::pair<int, ClipPtr>> codes{{0, art::enemyIdle()},    {1, art::enemyDrawing()},
                                                     {2, art::enemyHitBody()}, {3, art::enemyHitLow()},
                                                     {4, art::enemyHitHead()}, {5, art::enemyCheer()}};
    for (const auto& [code, expected] : codes) {
        anim.setParameter("Enemy", code);
        // A new parameter takes effect when the animator next updates, so each code needs a frame
        // before its clip is read.
        w.frame(kStep);
        EXPECT_EQ(anim.currentClip(), expected.get()) << "Enemy " << code;
    }
    // While drawing, the resting arms are scaled to exactly 0 because the raised bow brings its
    // own. Leaving that code has to restore their scale even if the next clip does not pose them.
    anim.setParameter("Enemy", 1);
    for (int f = 0; f < 20; ++f)
        w.frame(kStep);
    EXPECT_EQ(enemy.findChild("BowArm")->localScale().x, 0.0f);
    EXPECT_EQ(enemy.findChild("DrawArm")->localScale().x, 0.0f);
    anim.setParameter("Enemy", 0);
    w.frame(kStep);
    EXPECT_GT(enemy.findChild("BowArm")->localScale().x, 0.5f) << "back at rest, the arms return";

    // Dressing leaves the bow hidden; it is shown here before its own animator is tested, where 0
    // is drawn and 1 released.
    p.bow->setShown(true);
    auto& bowAnim = *p.bow->find<Animator>();
    for (const auto& [code, expected] :
         {std::pair{0, art::enemyBowDrawn()}, std::pair{1, art::enemyBowReleased()}}) {
        bowAnim.setParameter("Bow", code);
        w.frame(kStep);
        EXPECT_EQ(bowAnim.currentClip(), expected.get()) << "Bow " << code;
    }

    Object& boss = w.spawn("Boss");
    art::dressBoss(w, boss, 1, 1.0f);
    auto& bossAnim = *boss.find<Animator>();
    for (const auto& [code, expected] : {std::pair{0, art::bossIdle()}, std::pair{2, art::bossHit()}}) {
        bossAnim.setParameter("Enemy", code);
        w.frame(kStep);
        EXPECT_EQ(bossAnim.currentClip(), expected.get()) << "Boss " << code;
        EXPECT_EQ(boss.findChild("Aim")->localScale().x, 0.0f) << "the raised bow shows only while drawing";
    }
    bossAnim.setParameter("Enemy", 1);
    w.frame(kStep);
    ASSERT_NE(bossAnim.currentClip(), nullptr);
    // A boss's drawing clip depends on the draw time it was dressed with, so it is recognised by
    // name instead of by a shared pointer.
    EXPECT_EQ(bossAnim.currentClip()->name, "BossDrawing");
}

// The archer turns its bow pivot to a world angle from 300 to 360 degrees and looses from the shot
// point: the bow must aim left and up along it, and the arrow start where the drawn one was.
TEST(OpponentArt, ArrowsLeaveFromTheDrawnArrowTowardThePlayer) {
    // The bow points opposite to its pivot's angle: 300 degrees gives a shot toward 120, up and to
    // the left, and 359 gives 179, almost flat to the left.
    for (float angle : {300.0f, 330.0f, 359.0f}) {
        SCOPED_TRACE(angle);
        World w;
        Object& enemy = w.spawn("Enemy");
        enemy.setPosition({4, 1, 0});
        art::OpponentParts p = art::dressEnemy(w, enemy, 4);
        p.bowPivot->setRotation(angle);
        p.bow->setShown(true);
        p.bow->find<Animator>()->setParameter("Bow", 0);
        // 29 frames are 0.48 s, so the bow is measured just before the release.
        for (int f = 0; f < 29; ++f)
            w.frame(kStep); // the release comes half a second in

        Vec2 from = p.bowPivot->position().xy();
        // The direction is taken from the pivot to the shot point, so it tests the place where
        // arrows start and not only the pivot's angle.
        Vec2 shot = p.shootPoint->position().xy() - from;
        EXPECT_LT(shot.x, 0.0f);
        EXPECT_GE(shot.y, 0.0f);
        EXPECT_NEAR(directionDegrees(shot), angle - 180.0f, 0.5f);
        Vec2 drawn = p.bow->findChild("NockedArrow")->position().xy();
        EXPECT_NEAR((drawn - p.shootPoint->position().xy()).length(), 0.0f, 0.02f);
    }

    const float drawSeconds = 0.8f;
    World w;
    Object& boss = w.spawn("Boss");
    art::OpponentParts p = art::dressBoss(w, boss, 3, drawSeconds);
    boss.find<Animator>()->setParameter("Enemy", 1);
    // Stops about 0.03 s before the draw ends, while the arrow is still on the string.
    for (float t = 0.0f; t < drawSeconds - 0.03f; t += kStep)
        w.frame(kStep);
    Vec2 drawn = boss.findChild("NockedArrow")->position().xy();
    EXPECT_NEAR((drawn - p.shootPoint->position().xy()).length(), 0.0f, 0.02f);
    // The shot point lies to the left of the aim pivot, on the side the player is.
    EXPECT_LT(p.shootPoint->position().x, boss.findChild("Aim")->position().x);
}

// Negative, zero and very short times must still give a usable clip with rising keys. The clip
// lasts longer than the draw itself and does not loop, so one draw plays once.
TEST(OpponentArt, BossDrawsKeepTheirKeysInOrderWhateverTheDrawTime) {
    for (float seconds : {-1.0f, 0.0f, 0.1f, 0.3f, 1.0f, 4.0f}) {
        SCOPED_TRACE(seconds);
        ClipPtr c = art::bossDrawing(seconds);
        expectKeysInOrder(*c);
        EXPECT_FALSE(c->loop);
        EXPECT_GT(c->length, std::max(seconds, 0.0f));
    }
}

// The deck's top lies on the stand's origin, which scaling leaves in place, so a rider seated
// there keeps its soles at the stand's height, -1, at every scale.
TEST(OpponentArt, ARiderStandsOnTheDeckWhileTheStandGrows) {
    World w;
    Object& stand = w.spawn("Stand");
    stand.setPosition({3, -1, 0});
    art::dressStand(w, stand, art::StandKind::Wood);
    Object& enemy = w.spawn("Enemy", stand.handle());
    art::OpponentParts p = art::dressEnemy(w, enemy, 1);
    // Seating needs the measured feet, so the enemy has to be dressed and attached to the stand
    // first.
    art::seatOnStand(enemy, p.feet);

    art::Area deck = art::standDeck(art::StandKind::Wood);
    EXPECT_NEAR(deck.centre.y + deck.size.y * 0.5f, 0.0f, 1e-5f) << "the deck's top is the stand's origin";
    for (float scale : {art::kStandFullScale, 0.3f, 0.05f}) {
        SCOPED_TRACE(scale);
        stand.setLocalScale({scale, scale, 1});
        Span soles = drawingOf(named(enemy, "LegFront"));
        EXPECT_NEAR(soles.minY, -1.0f, 1e-4f);
    }
    stand.setLocalScale({art::kStandFullScale, art::kStandFullScale, 1});
    // The rider inherits the stand's scale, so seating has to shrink or enlarge it by the inverse
    // of the full scale.
    EXPECT_NEAR(enemy.worldScale().x, 1.0f, 1e-5f) << "full grown, the rider is its own size";
    EXPECT_NEAR(deck.size.x * art::kStandFullScale, art::kStandWidth, 1e-4f);
    Span drawn;
    // Measures the stand's own shapes only; going through the whole tree would take in the rider
    // as well.
    addDrawing(stand, drawn);
    EXPECT_NEAR(drawn.maxX - drawn.minX, art::kStandWidth, 0.05f);
}

TEST(OpponentArt, HealthFillShortensTowardItsLeftEnd) {
    World w;
    Object& owner = w.spawn("Enemy");
    for (bool boss : {false, true}) {
        art::HealthBarParts bar = art::dressHealthBar(w, owner, {0.5f, 2.0f}, 1.2f, boss);
        bar.bar->setShown(true);
        Span full = drawingOf(*bar.fill.get());
        bar.fill->setLocalScale({0.25f, 1, 1});
        Span quarter = drawingOf(*bar.fill.get());
        EXPECT_NEAR(quarter.minX, full.minX, 1e-5f);
        EXPECT_NEAR(quarter.maxX - quarter.minX, 0.25f * (full.maxX - full.minX), 1e-4f);
        // This measures the bar together with its fill, but the fill is at a quarter by now, so
        // the right edge found here belongs to the backing.
        Span back = drawingOf(*bar.bar.get());
        EXPECT_LE(back.minX, full.minX);
        EXPECT_GE(back.maxX, full.maxX);
    }
}

TEST(OpponentArt, SmallPiecesAnimateTheirOwnParts) {
    World w;
    std::vector<std::function<void(Object&)>> dressings{
        [&](Object& o) { art::dressCoin(w, o); },
        [&](Object& o) { art::dressHeadShotMarker(w, o, art::kArcherHeadShotClearance); },
        [&](Object& o) { art::dressFlame(w, o, 0.4f); },
        [&](Object& o) { EXPECT_EQ(art::dressFireArrow(w, o)->parent(), o.handle()); },
    };
    // Runs from one below the first colour to one past the last, so colours outside the range must
    // still give a complete balloon.
    for (int colour = -1; colour <= art::kBalloonColours; ++colour)
        dressings.push_back([&w, colour](Object& o) { art::dressBalloon(w, o, colour); });
    for (const auto& dress : dressings) {
        Object& o = w.spawn("Piece");
        dress(o);
        expectClipsResolve(o);
    }
    // Falling bodies are thrown by physics alone and carry no bow.
    for (int i = 0; i < 4; ++i) {
        Object& fallen = w.spawn("Fallen");
        // Picks enemy levels 1 and 4 for the first two rounds and boss kinds 2 and 3 for the
        // others.
        i < 2 ? art::dressFallenEnemy(w, fallen, i * 3 + 1) : art::dressFallenBoss(w, fallen, i);
        EXPECT_EQ(fallen.findInTree<Animator>(), nullptr);
        for (const char* gone : {"Bow", "HeldBow", "Aim", "BowRotate"})
            EXPECT_EQ(fallen.findChild(gone), nullptr) << gone;
        EXPECT_NE(fallen.findChild("Head"), nullptr);
    }
}

// An effect template may bring its own burst, and an object may already be on screen when dressed
// (its burst sprays the moment it is added): either way one spray goes off, with these settings.
TEST(OpponentArt, BurstsSprayTheirOwnSettingsOnceAndFadeOut) {
    struct Case {
        const char* name;
        std::function<void(Object&)> dress;
        std::size_t bursts;
    };
    // The last number is how many bursts the object must end up with: two for fire, one for the
    // rest. The colour 99 is outside the range and must still give a burst.
    const std::vector<Case> cases{{"blood", [](Object& o) { art::dressBloodBurst(o); }, 1},
                                  {"fire", [](Object& o) { art::dressFireBurst(o); }, 2},
                                  {"puff", [](Object& o) { art::dressStandPuff(o); }, 1},
                                  {"pop", [](Object& o) { art::dressBalloonPop(o, 1); }, 1},
                                  {"pop of no colour", [](Object& o) { art::dressBalloonPop(o, 99); }, 1}};
    World w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The template adds a burst before dressing, so dressing has to take over that one. Adding
        // another would make the count one too high.
        TemplateRef t = w.registerTemplate(c.name, [&c](Object& o) {
            o.add<ParticleBurst>();
            c.dress(o);
        });
        Object* made = w.create(t, {1, 2, 0}).get();
        ASSERT_NE(made, nullptr);
        Object& shown = w.spawn("Shown");
        // Moved before it is dressed, because the burst sprays at once and its particles start
        // from where the object is at that moment.
        shown.setPosition({-3, 1, 0});
        c.dress(shown);
        for (Object* o : {made, &shown}) {
            std::vector<const ParticleBurst*> bursts;
            // All components are walked because find would give a single burst, while the fire
            // effect has two.
            for (const auto& comp : o->components())
                if (const auto* b = dynamic_cast<const ParticleBurst*>(comp.get())) bursts.push_back(b);
            ASSERT_EQ(bursts.size(), c.bursts);
            for (const ParticleBurst* b : bursts) {
                EXPECT_GT(b->count, 0);
                // The full number must be out already, before any frame has run, and no more than
                // that, so a second spray would show here.
                EXPECT_EQ(b->particles().size(), static_cast<std::size_t>(b->count));
                EXPECT_LE(b->speedMin, b->speedMax);
                EXPECT_GT(b->lifetimeMin, 0.0f);
                EXPECT_LE(b->lifetimeMin, b->lifetimeMax);
                EXPECT_EQ(b->colorEnd.a, 0.0f) << "fades out";
                for (const ParticleBurst::Particle& particle : b->particles()) {
                    EXPECT_EQ(particle.at, o->position().xy()) << "sprays from where it was put";
                }
            }
        }
        // A second and a half is enough for every burst here to run out.
        for (int f = 0; f < 90; ++f)
            w.frame(kStep);
        for (Object* o : {made, &shown})
            for (const auto& comp : o->components())
                if (const auto* b = dynamic_cast<const ParticleBurst*>(comp.get())) {
                    EXPECT_TRUE(b->spent());
                }
    }
}
