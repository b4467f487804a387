// Covers Map and LevelButton.
#include "GameFixture.h"

#include "Script/Core/LevelButton.h"
#include "Script/Core/Map.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace plat;

namespace {

using Strings = std::vector<std::string>;

// Distance between neighbouring page anchors. Page p is in view when the background's offset is
// -1920 * p, so page 3 rests at -5760.
constexpr float kPageWidth = 1920.0f;

// The game state from the start scene, kept there, and a play scene of our own under the name "Play"
// holding the two menu pages: a level page with the map, its arrows and back button, four page
// anchors and the forty level buttons, each with its padlock and red arrow.
struct LevelMap : GameWorld {
    // Filled by build(), so each load of "Play" points them at the new objects. A test that must
    // watch an old page across a reload has to keep its own copy of the handle first.
    ObjectHandle mainPage, levelPage, background, right, left, exit;

    // The start scene is loaded and run for a frame first so that manage() has a game state to
    // return. The registered builder captures this fixture, so the fixture must stay where it was
    // made.
    LevelMap() {
        w().registerScene("Play", [this](World& into) { build(into); });
        w().loadSceneNow(game::kStartScene);
        frames(1);
        w().routines().endOwnedBy(game::Manage::Instance); // stay until we load Play
    }

    // Opens the map with the game state as given.
    void open(int level, int lock, bool resume = false) {
        // The state is written before the load because the new map and buttons take their page,
        // padlocks and marker from it as they start up.
        game::Manage& m = manage();
        m.Level = level;
        m.Lock = lock;
        m.ResumeGame = resume;
        m.SelectLevel = false;
        w().loadSceneNow("Play");
        frames(1);
        // Collects whatever the opening sounded, so that the next heard() reports only what the
        // test itself caused.
        sounds();
    }

    // An empty parent makes a root object. The UiRect is added here for every widget because the
    // map glides its background by that offset.
    static Object& widget(World& scene, const char* name, ObjectHandle parent, Vec2 offset = {}) {
        Object& o = scene.spawn(name, parent);
        o.add<UiRect>().offset = offset;
        return o;
    }

    // Parents are spawned before their children because a child needs the parent's handle. The
    // map's fields are filled at the end, still before the first frame of the scene runs.
    void build(World& scene) {
        mainPage = widget(scene, "MainMenuPage", {}).handle();
        // Hidden at first, so the back button test sees it become shown.
        mainPage->setShown(false);
        Object& page = widget(scene, "LevelPage", {});
        levelPage = page.handle();
        auto& map = page.add<game::Map>();
        Object& bg = widget(scene, "MapBackground", levelPage);
        bg.find<UiRect>()->size = {4 * kPageWidth, 1080};
        background = bg.handle();
        // Anchor i sits i page widths to the left: 0, -1920, -3840 and -5760. The background moves
        // left to bring a later page into view.
        for (int i = 0; i < 4; ++i)
            map.Target.push_back(
                widget(scene, "PageAnchor", levelPage, {-kPageWidth * static_cast<float>(i), 0}).handle());
        for (int n = 1; n <= 40; ++n) {
            // button() looks these up by the name "Level-n", and locked() and marked() by the
            // child names given below.
            Object& b = widget(scene, ("Level-" + std::to_string(n)).c_str(), background);
            b.add<Button>();
            auto& lb = b.add<game::LevelButton>();
            lb.ButtonNumber = n;
            lb.Lock = widget(scene, "Padlock", b.handle()).handle();
            Object& marker = widget(scene, "RedArrow", b.handle());
            // Starts hidden, so a shown arrow can only come from the button's own start-up.
            marker.setShown(false);
            lb.RedArrow = marker.handle();
        }
        right = widget(scene, "NextPage", levelPage).handle();
        left = widget(scene, "PreviousPage", levelPage).handle();
        exit = widget(scene, "Back", levelPage).handle();
        map.MoveBackground = background;
        map.Right = right;
        map.Left = left;
        map.Exit = exit;
        map.Menu = {mainPage, levelPage};
    }

    game::Map& map() { return *levelPage->find<game::Map>(); }
    Object& button(int n) { return *w().findAny("Level-" + std::to_string(n)); }
    game::LevelButton& level(int n) { return *button(n).find<game::LevelButton>(); }
    // A button counts as unlocked only when it has no padlock child at all. Hiding the padlock
    // would not do, since findChild also finds hidden children, as marked() relies on.
    bool locked(int n) { return static_cast<bool>(button(n).findChild("Padlock")); }
    bool marked(int n) { return button(n).findChild("RedArrow")->shownSelf(); }
    float offsetX() { return background->find<UiRect>()->offset.x; }
    // sounds() moves what was played since its last call into lastSounds, so calling heard() twice
    // gives the later sounds only.
    Strings heard() {
        sounds();
        return lastSounds;
    }
};

} // namespace

// Ten levels share a page, so the page is (level - 1) / 10: level 20 gives 1 and level 21 gives 2.
// Levels 0 and 41 lie outside the forty buttons and open on page 0.
TEST(LevelMap, OpensOnThePageOfTheCurrentLevelAndGlidesThere) {
    struct Case {
        int level, page;
        bool right, left;
    } cases[] = {
        {0, 0, true, false},  {1, 0, true, false},  {10, 0, true, false}, {11, 1, true, true},
        {20, 1, true, true},  {21, 2, true, true},  {30, 2, true, true},  {31, 3, false, true},
        {40, 3, false, true}, {41, 0, true, false},
    };
    for (Case c : cases) {
        LevelMap f;
        f.open(c.level, 40);
        EXPECT_EQ(f.map().page(), c.page) << c.level;
        EXPECT_EQ(f.right->shownSelf(), c.right) << c.level;
        EXPECT_EQ(f.left->shownSelf(), c.left) << c.level;
        EXPECT_TRUE(f.exit->shownSelf()) << c.level;
        // The glide closes a fraction of the distance each frame and so only approaches the
        // anchor. After 240 frames the remainder is far below the half unit allowed.
        f.frames(240);
        EXPECT_NEAR(f.offsetX(), -kPageWidth * static_cast<float>(c.page), 0.5f) << c.level;
    }
}

// Lock is the highest playable level and Level the current one, and they may differ: with lock 12
// and level 5, buttons 1 to 12 lose their padlocks and only button 5 is marked. Lock 41 leaves no
// padlock.
TEST(LevelMap, PadlocksFallUpToTheUnlockedLevelAndTheRedArrowMarksTheCurrentOne) {
    struct Case {
        int lock, level;
    } cases[] = {{1, 1}, {12, 12}, {12, 5}, {40, 40}, {41, 40}};
    for (Case c : cases) {
        LevelMap f;
        f.open(c.level, c.lock);
        for (int n = 1; n <= 40; ++n) {
            EXPECT_EQ(f.locked(n), n > c.lock) << "lock " << c.lock << " button " << n;
            EXPECT_EQ(f.marked(n), n == c.level) << "level " << c.level << " button " << n;
        }
    }
}

// The repeated R at page 3 and L at page 0 are the presses past the ends: the page stays, yet the
// arrow sound still plays.
TEST(LevelMap, PageArrowsStopAtTheEndsAndHideThere) {
    enum Press { R, L };
    struct Step {
        Press press;
        int page;
        bool right, left;
    } steps[] = {
        {R, 1, true, true}, {R, 2, true, true},  {R, 3, false, true}, {R, 3, false, true}, {L, 2, true, true},
        {L, 1, true, true}, {L, 0, true, false}, {L, 0, true, false}, {R, 1, true, true},
    };
    // Sound 0 means sounds are on and 1 means they are off.
    for (int sound : {0, 1}) {
        LevelMap f;
        f.open(1, 40);
        f.manage().Sound = sound;
        for (Step s : steps) {
            if (s.press == R)
                f.map().RightButton();
            else
                f.map().LeftButton();
            EXPECT_EQ(f.map().page(), s.page);
            EXPECT_EQ(f.right->shownSelf(), s.right) << s.page;
            EXPECT_EQ(f.left->shownSelf(), s.left) << s.page;
            EXPECT_EQ(f.heard(), sound == 0 ? Strings{"Arrow_Audio"} : Strings{}) << "sound " << sound;
        }
        // The presses came without a frame between them, so only the last page, 1, decides where
        // the background settles.
        f.frames(240);
        EXPECT_NEAR(f.offsetX(), -kPageWidth, 0.5f);
    }
}

// The share is 3.5 times the scaled frame time, held to at most 1. At scale 1 and 1/60 s it is
// 0.058; at scale 5 and 1/15 s it would be 1.17 and becomes 1, so the background never overshoots.
// The last case reaches 1 exactly.
TEST(LevelMap, TheBackgroundCoversAShareOfTheRemainingDistanceEachFrame) {
    struct Case {
        float scale, realDt, share;
    } cases[] = {
        {1.0f, 1.0f / 60.0f, 3.5f / 60.0f},
        {0.0f, 1.0f / 60.0f, 0.0f}, // paused
        {5.0f, 1.0f / 15.0f, 1.0f}, // a frame of a third of a second lands on the anchor
        {1.0f / 3.5f * 15.0f, 1.0f / 15.0f, 1.0f},
    };
    for (Case c : cases) {
        LevelMap f;
        f.open(11, 40); // page 1, from an offset of 0
        // A background outside the UI glides in world space, depth included.
        Object& bg = f.w().spawn("WorldBackground");
        bg.setPosition({0, 0, 0});
        Object& anchor = f.w().spawn("WorldAnchor");
        anchor.setPosition({8, -4, 2});
        auto& other = f.w().spawn("WorldMap").add<game::Map>();
        other.Target = {anchor.handle()};
        other.MoveBackground = bg.handle();
        // The second map has a single target, so it must start on page 0. The first map has
        // already chosen page 1 and keeps it.
        f.manage().Level = 1;
        // Lets the second map start. Positions are read after this frame because the share is
        // measured against the distance still left, not the whole way.
        f.frames(1);
        const float before = f.offsetX();
        const Vec3 from = bg.position();
        f.w().setTimeScale(c.scale);
        f.w().frame(c.realDt);
        f.w().setTimeScale(1.0f);
        const float share = (f.offsetX() - before) / (-kPageWidth - before);
        EXPECT_NEAR(share, c.share, 1e-4f) << c.scale;
        const Vec3 to = bg.position();
        const float worldShare = (to.x - from.x) / (8 - from.x);
        EXPECT_NEAR(worldShare, c.share, 1e-4f) << c.scale;
        EXPECT_NEAR(to.y - from.y, (-4 - from.y) * c.share, 1e-4f);
        EXPECT_NEAR(to.z - from.z, (2 - from.z) * c.share, 1e-4f);
    }
}

TEST(LevelMap, TheBackButtonReturnsToTheMainMenuPage) {
    LevelMap f;
    f.open(3, 3);
    f.map().ExitButton();
    EXPECT_TRUE(f.mainPage->shownSelf());
    EXPECT_FALSE(f.levelPage->shownSelf());
    EXPECT_EQ(f.heard(), Strings{"Button_Audio"});
}

// The preview is the play scene opened with ResumeGame set. Pressing a button there changes
// nothing, and a locked button is just as silent: with lock 12, button 12 starts and button 13
// does not.
TEST(LevelMap, OnlyAnUnlockedButtonOutsideThePreviewStartsPlayAtItsLevel) {
    struct Case {
        const char* what;
        int button;
        bool preview, starts;
    } cases[] = {
        {"unlocked", 5, false, true},
        {"the unlocked level itself", 12, false, true},
        {"locked", 13, false, false},
        {"unlocked, in the preview", 5, true, false},
    };
    for (Case c : cases) {
        LevelMap f;
        f.open(12, 12, c.preview);
        if (c.preview) {
            EXPECT_FALSE(f.right->shownSelf()) << "no page arrows or back button in the preview";
            EXPECT_FALSE(f.left->shownSelf());
            EXPECT_FALSE(f.exit->shownSelf());
            EXPECT_EQ(f.map().page(), 1) << "the page of the level about to be played";
        }
        // A reload makes build() overwrite levelPage, so this copy is what tells whether the old
        // page was destroyed.
        ObjectHandle before = f.levelPage;
        f.level(c.button).SelectLevel();
        game::Manage& m = f.manage();
        EXPECT_EQ(f.heard(), c.starts ? Strings{"Button_Audio"} : Strings{}) << c.what;
        EXPECT_EQ(m.Level, c.starts ? c.button : 12) << c.what;
        EXPECT_EQ(m.ResumeGame, c.starts || c.preview) << c.what;
        EXPECT_EQ(m.SelectLevel, c.starts) << c.what;
        // SelectLevel() only asks for the scene; the load happens in the next frame, which is why
        // the flags are checked before it and the old page after it.
        f.frames(1);
        EXPECT_EQ(before.alive(), !c.starts) << c.what << ": the play scene is loaded again";
        EXPECT_EQ(f.w().activeScene(), "Play");
        if (c.starts) {
            // The reloaded buttons need a frame to start up before the marker shows the chosen
            // level.
            f.frames(1);
            EXPECT_TRUE(f.marked(c.button)) << c.what;
        }
    }
}
