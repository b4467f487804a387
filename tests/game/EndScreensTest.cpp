// Covers WinMenu and Again.
#include "GameFixture.h"

#include "Script/Core/Again.h"
#include "Script/Core/WinMenu.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

// The real start scene and services, with a play scene that holds only the two hidden screens.
struct Screens : GameWorld {
    // Counts how often the play scene was built, which lets the button test tell a requested
    // reload from one that has happened.
    int builds = 0;

    // The scene is registered before the start scene loads, so that start-up leads into this one.
    // The builder keeps a pointer to the fixture, which must therefore stay where it was made.
    Screens() {
        w().registerScene("Play", [this](World& into) { build(into); });
        w().loadSceneNow(game::kStartScene);
        frames(181); // the title, then the play scene
    }

    void build(World& w) {
        ++builds;
        // The dash stands for "not written yet": a screen that sets itself up too early would
        // replace it.
        auto label = [&](Object& parent, const char* name) {
            w.spawn(name, parent.handle()).add<Label>().text = "-";
            return parent.findChild(name)->handle();
        };
        Object& lost = w.spawn("AgainMenu");
        auto& again = lost.add<game::Again>();
        again.Score = label(lost, "Score");
        again.Level = label(lost, "Level");
        again.Coin = label(lost, "Coin");
        // Hidden only once its labels are wired, and hidden before any frame runs, so the set-up
        // waits until a test shows the screen.
        lost.setShown(false);

        Object& won = w.spawn("WinMenu");
        auto& win = won.add<game::WinMenu>();
        win.Score = label(won, "Score");
        win.Level = label(won, "Level");
        win.Coin = label(won, "Coin");
        win.NextLevel = w.spawn("NextLevel", won.handle()).handle();
        Object& post = w.spawn("Finalpost", won.handle());
        post.setShown(false);
        win.Finalpost = post.handle();
        won.setShown(false);
    }

    game::Manage& m() { return manage(); }
    // Uses findAny because the screens start hidden, and find does not return a hidden one. The
    // name must exist, as the result isn't checked.
    Object& screen(const char* name) { return *w().findAny(name); }
    // Shows a screen as the level outcome does; it sets up on the next frame.
    Object& show(const char* name) {
        // The reference is good only until the next reload destroys the screen. The sounds so far
        // are cleared, so a later check hears just the button.
        Object& s = screen(name);
        s.setShown(true);
        frames(1);
        sounds();
        return s;
    }
    std::string text(const char* screenName, const char* label) {
        return screen(screenName).findChild(label)->find<Label>()->text;
    }
};

} // namespace

TEST(EndScreens, EachScreenWritesItsLabelsOnceWhenFirstShown) {
    struct Case {
        int score, level, coin;
        bool last;
    } cases[] = {{125, 7, 30, false}, {0, 1, 0, false}, {-5, 39, 1234, false}, {980, 40, 41, true}};
    Screens f;
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // Loads a fresh pair of screens for each case, because a screen that has been shown once
        // doesn't write its labels again.
        f.w().loadSceneNow("Play");
        game::Manage& m = f.m();
        m.Score = c.score;
        m.Level = c.level;
        m.Coin = c.coin;
        f.frames(3);
        EXPECT_EQ(f.text("AgainMenu", "Score"), "-") << "nothing before the screen is shown";
        f.show("AgainMenu");
        f.show("WinMenu");
        const std::string score = "Score : " + std::to_string(c.score);
        const std::string coin = "Coin : " + std::to_string(c.coin);
        EXPECT_EQ(f.text("AgainMenu", "Score"), score);
        EXPECT_EQ(f.text("AgainMenu", "Level"), "Level : " + std::to_string(c.level));
        EXPECT_EQ(f.text("AgainMenu", "Coin"), coin);
        EXPECT_EQ(f.text("WinMenu", "Score"), score);
        EXPECT_EQ(f.text("WinMenu", "Level"), "Level " + std::to_string(c.level) + " Complete");
        EXPECT_EQ(f.text("WinMenu", "Coin"), coin);
        // Gives a removal asked for during set-up time to take effect. Level 40 is the last: its
        // next-level button is gone and the final post is shown instead, while level 39 still has
        // the button.
        f.frames(1);
        EXPECT_EQ(f.screen("WinMenu").findChild("NextLevel") != nullptr, !c.last);
        EXPECT_EQ(f.screen("WinMenu").findChild("Finalpost")->shownSelf(), c.last);

        // The manager moves on while both screens are up, and the labels must keep the values from
        // when they were shown.
        m.Score += 50;
        m.Coin += 2;
        f.frames(5);
        EXPECT_EQ(f.text("AgainMenu", "Score"), score) << "not refreshed while up";
        EXPECT_EQ(f.text("WinMenu", "Coin"), coin);
    }
}

TEST(EndScreens, ButtonsSetTheFlagsAndReloadThePlayScene) {
    enum class Press { GameOverAgain, Next, Home, Replay };
    // In each case the resume flag starts as the opposite of what is expected, so a button that
    // left it alone would fail. Win starts true and only the next-level button clears it. That
    // button takes 39 to 40 but leaves 40 at 40.
    struct Case {
        Press press;
        int level;
        bool resumeBefore;
        int levelAfter;
        bool resumeAfter, winAfter;
    } cases[] = {
        {Press::GameOverAgain, 7, true, 7, false, true}, {Press::Next, 7, false, 8, true, false},
        {Press::Next, 39, false, 40, true, false},       {Press::Next, 40, false, 40, true, false},
        {Press::Home, 40, true, 40, false, true},        {Press::Replay, 40, false, 40, true, true},
    };
    Screens f;
    int n = 0;
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        f.w().loadSceneNow("Play");
        game::Manage& m = f.m();
        m.Level = c.level;
        m.ResumeGame = c.resumeBefore;
        m.Win = true;
        m.Sound = n++ % 2; // the button sound ignores the setting
        const bool lost = c.press == Press::GameOverAgain;
        Object& s = f.show(lost ? "AgainMenu" : "WinMenu");
        // The screen's reference dies with the reload, so the handle is what can show afterwards
        // that the old screen is gone.
        const ObjectHandle before = s.handle();
        const int builds = f.builds;
        if (lost)
            s.find<game::Again>()->AgainButton();
        else if (c.press == Press::Next)
            s.find<game::WinMenu>()->NextLevelButton();
        else if (c.press == Press::Home)
            s.find<game::WinMenu>()->HomeButton();
        else
            s.find<game::WinMenu>()->AgainButton();
        f.sounds();
        EXPECT_EQ(f.lastSounds, std::vector<std::string>{"Button_Audio"});
        EXPECT_EQ(m.Level, c.levelAfter);
        EXPECT_EQ(m.ResumeGame, c.resumeAfter);
        EXPECT_EQ(m.Win, c.winAfter);
        // The button runs as part of the screen that the reload destroys, so building the scene at
        // once would pull the object from under its own call.
        EXPECT_EQ(f.builds, builds) << "the reload waits for the end of the frame";
        f.frames(1);
        EXPECT_EQ(f.builds, builds + 1);
        EXPECT_EQ(f.w().activeScene(), "Play");
        EXPECT_FALSE(before.alive());
        EXPECT_FALSE(f.screen("WinMenu").shownSelf()) << "a fresh, hidden screen";
    }
}

// The real screens: from the frame one is shown to the frames after, every label of it that is drawn
// already says something.
TEST(EndScreens, NoScreenIsDrawnBeforeItsLabelsAreFilledIn) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "level complete" : "game over");
        GameWorld f;
        f.enterPlay();
        game::Manage& m = f.manage();
        m.Score = 40;
        won ? m.SaveLevel() : m.Losegame();
        // Found while still hidden, since the outcome shows it only about 180 frames later. The
        // loop below allows 240 frames and stops after three in which the screen has labels drawn.
        ObjectHandle screen = f.w().findAny(won ? "WinMenu" : "AgainMenu")->handle();
        int drawnFrames = 0;
        for (int i = 0; i < 240 && drawnFrames < 3; ++i) {
            f.frames(1);
            int labels = 0, empty = 0;
            forEachWidget(f.w(), f.w().screenSize(), [&](Object& o, const ScreenRect&) {
                const auto* l = o.find<Label>();
                if (!l || !l->enabled()) return;
                // Climbs from the label through its parents, so labels at any depth of this screen
                // count and those of the rest of the display don't.
                for (Object* up = &o; up; up = up->parent().get())
                    if (up->handle() == screen) {
                        ++labels;
                        empty += l->text.empty();
                        return;
                    }
            });
            EXPECT_EQ(empty, 0) << "frame " << i << ": " << labels << " labels drawn";
            drawnFrames += labels > 0;
        }
        // Without this a screen that never appeared would pass, because no labels also means no
        // empty ones.
        EXPECT_EQ(drawnFrames, 3) << "the screen comes up";
    }
}
