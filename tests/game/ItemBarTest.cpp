// Covers ButtonController (the item bar), with DragNShoot and AdController.
#include "GameFixture.h"

#include "Script/Core/DragNShoot.h"
#include "Script/Managers/AdController.h"
#include "Script/Managers/ButtonController.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace plat;

namespace {

using Strings = std::vector<std::string>;

// The opacity of a button's picture when none of its item is owned, about 0.39.
constexpr float kFaded = 100.0f / 255.0f;
constexpr Vec3 kControlAt{-7.0f, -2.45f, 0.0f};
// Differs from the control's depth of 0, so a particle's position shows which of the two its z was
// taken from.
constexpr float kBarZ = -3.0f;

// The values 0 to 3 index buttons, texts, badges and timeLeft, and the name tables in build() and
// key() follow the same order. Reordering one without the others would pair an item with the wrong
// button or key.
enum Item { LifeItem, IntenseItem, ThreeItem, ShieldItem }; // the badge order

// The game state from the start scene, kept there, and a small play scene of our own under the
// name "Play": the player's control, the shield, an item bar with its buttons, counts, badges and
// pause popup, and the reward notice.
struct Bar : GameWorld {
    // Filled by build() whenever Play loads, so after a reload they point at the new objects. A
    // test that wants to follow an old object must copy its handle first.
    ObjectHandle control, shield, popup, root;
    std::array<ObjectHandle, 4> buttons, texts, badges;
    ObjectHandle rewarded;
    // The entries for LifeItem and ThreeItem stay unset, as those items have no timer.
    std::array<ObjectHandle, 4> timeLeft; // the shield's and intense shooting's
    // Read by build(), so a change takes effect at the next restart().
    bool withControl = true;

    explicit Bar(std::optional<AdNetworkSettings> network = std::nullopt) : GameWorld(1, network) {
        // Empty templates are enough, since the tests look at a particle's name, place and number
        // and not at its looks.
        w().registerTemplate("TestGreen", [](Object&) {});
        w().registerTemplate("TestBlue", [](Object&) {});
        // Runs build() for loads the game itself asks for as well, such as the one after
        // HomeButton(), so the handles stay current then too.
        w().registerScene("Play", [this](World& into) { build(into); });
        w().loadSceneNow(game::kStartScene);
        frames(1);
        // Otherwise the start-up routine would load Play by itself after three seconds and rebuild
        // the scene in the middle of a longer test.
        w().routines().endOwnedBy(game::Manage::Instance); // stay until we load Play
        restart();
    }

    // Builds Play anew and runs one frame so the bar has started and drawn its counts. Taking the
    // sounds here means that a later heard() reports only what the test caused.
    void restart() {
        w().loadSceneNow("Play");
        frames(1);
        sounds();
    }

    void build(World& scene) {
        if (withControl) {
            Object& c = scene.spawn("BowController");
            c.setPosition(kControlAt);
            auto& drag = c.add<game::DragNShoot>();
            // Hidden at first, so the life item's test can see that using the item brings it up.
            Object& bar = scene.spawn("HealthBar", c.handle());
            bar.setShown(false);
            drag.barlife = bar.handle();
            drag.Mylife = scene.spawn("HealthFill", bar.handle()).handle();
            control = c.handle();
        }
        Object& guard = scene.spawn("Shield");
        guard.setShown(false);
        Object& notice = scene.spawn("RewardText");
        notice.setShown(false);
        Object& pause = scene.spawn("PausePopup");
        pause.setShown(false);
        shield = guard.handle();
        popup = pause.handle();

        Object& r = scene.spawn("ItemBar");
        r.setPosition({3.0f, 4.0f, kBarZ});
        root = r.handle();
        auto& bc = r.add<game::ButtonController>();
        bc.GreenParticle = scene.templateNamed("TestGreen");
        bc.BlueParticle = scene.templateNamed("TestBlue");
        const char* names[] = {"LifeButton", "IntenseShootingButton", "ThreeArrowButton", "ShieldButton"};
        for (int i = 0; i < 4; ++i) {
            Object& b = scene.spawn(names[i], root);
            b.add<Button>();
            b.add<Image>();
            buttons[i] = b.handle();
            Object& t = scene.spawn("Count", b.handle());
            t.add<Label>();
            texts[i] = t.handle();
            badges[i] = scene.spawn("Badge", b.handle()).handle();
        }
        Object& ad = scene.spawn("RewardedAdButton", root);
        ad.add<Button>();
        // A colour of its own, so a test can tell that the fading of empty items leaves this
        // picture untouched.
        ad.add<Image>().color = rgb(0x123456);
        rewarded = ad.handle();
        bc.Life = buttons[LifeItem];
        bc.IntenseShooting = buttons[IntenseItem];
        bc.ThreeArrow = buttons[ThreeItem];
        bc.Shield = buttons[ShieldItem];
        bc.rewardedAd = rewarded;
        bc.LifeText = texts[LifeItem];
        bc.IntenseShootingText = texts[IntenseItem];
        bc.ThreeArrowText = texts[ThreeItem];
        bc.ShieldText = texts[ShieldItem];
        // Handed over as a plain list, so the bar can tell the badges apart only by their order,
        // which must be that of Item.
        bc.DisplayTheNumberOfItems = {badges.begin(), badges.end()};
        bc.gamePausePopup = popup;
        // Countdown steps named for the share of the time they show left, in tenths.
        for (int k = 0; k <= 10; ++k)
            bc.CountdownSteps.push_back(std::make_shared<Picture>(Picture{std::to_string(k), {}}));
        // Just the two timed items get a ring. It starts hidden and appears when the item is used.
        for (Item i : {ShieldItem, IntenseItem}) {
            Object& left = scene.spawn("TimeLeft", buttons[i]);
            left.add<UiRect>();
            left.add<Image>();
            left.setShown(false);
            (i == ShieldItem ? bc.ShieldTimeLeft : bc.IntenseShootingTimeLeft) = left.handle();
            timeLeft[i] = left.handle();
        }

        // What a play-scene start does to the game state.
        game::Manage& m = manage();
        // The game state outlives the scene, so its handles have to be pointed at the objects of
        // the new one.
        m.Shield = guard.handle();
        m.rewardTextAnim = notice.handle();
        // Health and the flags start afresh on each load, so tests set them after restart(). The
        // item counts are not touched, so they can be set before it and show on the first frame.
        m.Life = 100.0f;
        m.Win = m.Lose = m.hit = m.Three = m.Shoting = false;
    }

    // Looked up through root on each call, so it is still right after a reload.
    game::ButtonController& bar() { return *root->find<game::ButtonController>(); }
    // Returns a reference, so the tests can set a count as well as read it.
    std::int32_t& counter(Item i) {
        game::Manage& m = manage();
        switch (i) {
        case LifeItem:
            return m.NumberOfLife;
        case IntenseItem:
            return m.NumberOfShootings;
        case ThreeItem:
            return m.NumberOfThreeArrows;
        default:
            return m.NumberOfShield;
        }
    }
    static const char* key(Item i) {
        constexpr const char* keys[] = {"NumberOfLife", "NumberOfShootings", "NumberOfThreeArrows",
                                        "NumberOfShield"};
        return keys[i];
    }
    // Calls the handler a click would reach, with no pointer or layout involved.
    void press(Item i) {
        game::ButtonController& b = bar();
        switch (i) {
        case LifeItem:
            return b.LifeButton();
        case IntenseItem:
            return b.IntenseShootingButton();
        case ThreeItem:
            return b.ThreeShotButton();
        default:
            return b.ShieldButton();
        }
    }
    void setCounts(int life, int intense, int three, int shieldCount) {
        counter(LifeItem) = life;
        counter(IntenseItem) = intense;
        counter(ThreeItem) = three;
        counter(ShieldItem) = shieldCount;
    }
    // The item's count label, picture opacity and badge.
    std::string text(Item i) { return texts[i]->find<Label>()->text; }
    float opacity(Item i) { return buttons[i]->find<Image>()->color.a; }
    // Asks for the badge's own flag, whatever its parents' state.
    bool badge(Item i) { return badges[i]->shownSelf(); }
    int countNamed(const char* name) { return w().countNamed(name); }
    // Runs whole frames until the game clock has moved on by the given time. The small margin
    // keeps rounding in the summed time from costing an extra frame. It must not be called while
    // paused: the game clock stands still then and the loop would not end.
    void runFor(double seconds) {
        const double end = w().time().gameTime + seconds;
        while (w().time().gameTime < end - 1e-6)
            frames(1);
    }
    // Returns the sounds since the last call and starts a new record, so calling it just to drop
    // earlier sounds is useful too.
    Strings heard() {
        sounds();
        return lastSounds;
    }
};

} // namespace

TEST(ItemBar, TheFirstFrameShowsEachCountWithItsPictureAndBadge) {
    Bar b;
    // Two items at zero and two above it, so both looks are checked in the same frame.
    b.setCounts(0, 2, 0, 7);
    b.restart();
    struct Case {
        Item item;
        const char* text;
        bool owned;
    } cases[] = {
        {LifeItem, "0", false}, {IntenseItem, "2", true}, {ThreeItem, "0", false}, {ShieldItem, "7", true}};
    for (Case c : cases) {
        EXPECT_EQ(b.text(c.item), c.text) << c.item;
        EXPECT_FLOAT_EQ(b.opacity(c.item), c.owned ? 1.0f : kFaded) << c.item;
        EXPECT_EQ(b.badge(c.item), c.owned) << c.item;
    }
    // build() never hands the control to the bar, so the bar must have found it by itself.
    EXPECT_EQ(b.bar().player(), b.control);
    EXPECT_EQ(b.rewarded->find<Image>()->color, rgb(0x123456)) << "the offer's picture is left alone";
}

TEST(ItemBar, UsingTheLastOfAnItemSwitchesItsPowerUpAndFadesItsButton) {
    struct Case {
        Item item;
        // The value given to the state's Sound: 0 lets the item's own sound play and 1 silences
        // it. The button's click is heard either way, which is why the life item still gives one
        // sound at 1.
        int sound;
        Strings heard;
        const char* particle; // created at the control, at the bar's depth
        // Tells whether the power-up is in force, judged by what it changes in the game.
        std::function<bool(Bar&)> on;
    } cases[] = {
        {ShieldItem,
         0,
         {"Shield_Audio2"},
         "TestBlue",
         [](Bar& b) { return b.shield->shownSelf() && b.bar().defensively(); }},
        {ShieldItem, 1, {}, "TestBlue", [](Bar& b) { return b.shield->shownSelf(); }},
        {LifeItem,
         0,
         {"Button_Audio", "Life_Audio"},
         "TestGreen",
         [](Bar& b) {
             // Using a life also shows the health bar above the control, with its fill back at
             // full width.
             Object* bar = b.control->findChild("HealthBar");
             return b.manage().Life == 100.0f && bar->shownSelf() &&
                    bar->findChild("HealthFill")->localScale().x == 1.0f;
         }},
        {LifeItem, 1, {"Button_Audio"}, "TestGreen", [](Bar& b) { return b.manage().Life == 100.0f; }},
        {IntenseItem, 0, {"Button_Audio"}, nullptr, [](Bar& b) { return b.manage().Shoting; }},
        {ThreeItem, 0, {"Button_Audio"}, nullptr, [](Bar& b) { return b.manage().Three; }},
    };
    for (const Case& c : cases) {
        Bar b;
        // One press empties the item under test, while the others stand at 3, so spending from the
        // wrong counter would be noticed.
        b.setCounts(3, 3, 3, 3);
        b.counter(c.item) = 1;
        b.restart();
        // Set after restart(), since build() puts Life back to 100 and a life item is refused at
        // full health.
        b.manage().Sound = c.sound;
        b.manage().Life = 40.0f;
        b.press(c.item);
        EXPECT_TRUE(c.on(b)) << c.item;
        EXPECT_EQ(b.counter(c.item), 0) << c.item;
        // The label, picture and badge are compared after a frame has run, as is the value on
        // disk.
        b.frames(1);
        EXPECT_EQ(SettingsStore::readFromDisk(b.store->file(), b.key(c.item)), 0)
            << c.item << ": stored at once, so quitting now does not give the item back";
        EXPECT_EQ(b.text(c.item), "0") << c.item;
        EXPECT_FLOAT_EQ(b.opacity(c.item), kFaded) << c.item;
        EXPECT_FALSE(b.badge(c.item)) << c.item;
        EXPECT_EQ(b.heard(), c.heard) << c.item << " sound " << c.sound;
        for (Item other : {LifeItem, IntenseItem, ThreeItem, ShieldItem})
            if (other != c.item) {
                EXPECT_EQ(b.counter(other), 3) << c.item;
            }
        if (c.particle) {
            Object* p = b.w().findAny(c.particle);
            ASSERT_TRUE(p) << c.item;
            // The particle takes x and y from the control but z from the bar, here (-7, -2.45,
            // -3).
            EXPECT_EQ(p->position(), (Vec3{kControlAt.x, kControlAt.y, kBarZ}));
            EXPECT_EQ(p->rotation(), 0.0f);
        }
    }
}

TEST(ItemBar, RefusedPressesSpendNothingAndOnlyTheButtonSoundIsHeard) {
    struct Case {
        const char* what;
        Item item;
        std::function<void(Bar&)> setUp;
        // Taken off by being expected: starting the shield in the set-up leaves one particle, so
        // one is the right total when the second press adds none.
        int particles = 0; // made by the set-up itself
    } cases[] = {
        {"no shield", ShieldItem, [](Bar& b) { b.counter(ShieldItem) = 0; }},
        {"shield running", ShieldItem, [](Bar& b) { b.press(ShieldItem); }, 1},
        {"shield after a win", ShieldItem, [](Bar& b) { b.manage().Win = true; }},
        {"shield after a loss", ShieldItem, [](Bar& b) { b.manage().Lose = true; }},
        {"no life", LifeItem, [](Bar& b) { b.counter(LifeItem) = 0; }},
        {"full health", LifeItem, [](Bar& b) { b.manage().Life = 100.0f; }},
        {"life after a win", LifeItem, [](Bar& b) { b.manage().Win = true; }},
        {"life after a loss", LifeItem, [](Bar& b) { b.manage().Lose = true; }},
        {"no intense shooting", IntenseItem, [](Bar& b) { b.counter(IntenseItem) = 0; }},
        {"intense shooting running", IntenseItem, [](Bar& b) { b.press(IntenseItem); }},
        {"intense shooting after a win", IntenseItem, [](Bar& b) { b.manage().Win = true; }},
        {"no three-arrow shot", ThreeItem, [](Bar& b) { b.counter(ThreeItem) = 0; }},
        {"three-arrow shot waiting", ThreeItem, [](Bar& b) { b.press(ThreeItem); }},
        {"three-arrow shot after a loss", ThreeItem, [](Bar& b) { b.manage().Lose = true; }},
    };
    for (const Case& c : cases) {
        Bar b;
        b.setCounts(4, 4, 4, 4);
        b.restart();
        // Below full, so that the life cases are refused for the reason they name; the full-health
        // case raises it again itself.
        b.manage().Life = 50.0f;
        // Must follow restart(), because build() clears the Win, Lose, Three and Shoting flags
        // that the set-ups rely on.
        c.setUp(b);
        // Read after the set-up, which may itself have spent an item: with the shield running the
        // count is already 3, and it must still be 3 after the refused press.
        const int before = b.counter(c.item);
        const bool shieldShown = b.shield->shownSelf();
        const bool shoting = b.manage().Shoting, three = b.manage().Three;
        const float life = b.manage().Life;
        // Drops the sounds of the set-up, so what follows comes from the refused press.
        b.heard();
        b.press(c.item);
        EXPECT_EQ(b.counter(c.item), before) << c.what;
        EXPECT_EQ(b.shield->shownSelf(), shieldShown) << c.what;
        EXPECT_EQ(b.manage().Shoting, shoting) << c.what;
        EXPECT_EQ(b.manage().Three, three) << c.what;
        EXPECT_EQ(b.manage().Life, life) << c.what;
        // A refused shield press is silent, while the other three buttons click whether or not the
        // item is used.
        EXPECT_EQ(b.heard(), c.item == ShieldItem ? Strings{} : Strings{"Button_Audio"}) << c.what;
        b.frames(1);
        EXPECT_EQ(b.countNamed("TestBlue") + b.countNamed("TestGreen"), c.particles) << c.what;
    }
}

TEST(ItemBar, WithoutThePlayersControlShieldAndLifeDoNothing) {
    Bar b;
    b.withControl = false;
    b.setCounts(2, 2, 2, 2);
    // The constructor has already built a scene with the control, so a second build is needed to
    // get one without it.
    b.restart();
    // Low health, so a refused life can only be due to the absent control.
    b.manage().Life = 30.0f;
    b.press(ShieldItem);
    b.press(LifeItem);
    EXPECT_EQ(b.counter(ShieldItem), 2);
    EXPECT_EQ(b.counter(LifeItem), 2);
    EXPECT_FALSE(b.shield->shownSelf());
    EXPECT_EQ(b.manage().Life, 30.0f);
    // The one click comes from the life button, as the shield's refusal makes no sound.
    EXPECT_EQ(b.heard(), Strings{"Button_Audio"});
    b.press(ThreeItem);
    EXPECT_TRUE(b.manage().Three) << "the other items do not need it";
}

TEST(ItemBar, TheTenSecondTimersStandStillWhilePausedOrOnceTheLevelIsOver) {
    struct Case {
        const char* what;
        std::function<void(Bar&)> freeze;
        // Only a pause can be taken back, so the win and loss cases end once the standstill is
        // checked.
        bool resumes;
    } cases[] = {
        {"pause", [](Bar& b) { b.bar().OnGamePasue(); }, true},
        {"win", [](Bar& b) { b.manage().Win = true; }, false},
        {"loss", [](Bar& b) { b.manage().Lose = true; }, false},
    };
    for (const Case& c : cases) {
        Bar b;
        // Two of each timed item: one for the first run and one for the new press after it has run
        // out.
        b.setCounts(0, 2, 0, 2);
        b.restart();
        b.press(ShieldItem);
        b.press(IntenseItem);
        b.runFor(5.0);
        c.freeze(b);
        const float shieldAt = b.bar().timer(), intenseAt = b.bar().intenseShootingTimer();
        // Half of the ten seconds, with a little more than one frame's length as the tolerance.
        EXPECT_NEAR(shieldAt, 5.0f, 0.02f) << c.what;
        // Counted in frames and not with runFor(), which would wait forever for game time during
        // the pause.
        b.frames(1800); // half a minute of frames; no game time passes while paused
        // Compared exactly: not even one frame's time may be added.
        EXPECT_EQ(b.bar().timer(), shieldAt) << c.what;
        EXPECT_EQ(b.bar().intenseShootingTimer(), intenseAt) << c.what;
        EXPECT_TRUE(b.shield->shownSelf()) << c.what;
        EXPECT_TRUE(b.bar().defensively()) << c.what;
        EXPECT_TRUE(b.manage().Shoting) << c.what << ": stays on until the next play-scene start";
        if (!c.resumes) continue;

        b.bar().OnGameResume();
        // Brings the running time to 9.9 seconds, just short of the end; the 0.2 after it passes
        // ten. A timer that had counted during the pause would have ended sooner.
        b.runFor(4.9);
        EXPECT_TRUE(b.shield->shownSelf()) << "continues where it stood";
        EXPECT_TRUE(b.manage().Shoting);
        b.runFor(0.2);
        EXPECT_FALSE(b.shield->shownSelf());
        EXPECT_FALSE(b.bar().defensively());
        EXPECT_FALSE(b.manage().Shoting);
        b.press(ShieldItem);
        b.press(IntenseItem);
        EXPECT_TRUE(b.shield->shownSelf()) << "a new press works again";
        EXPECT_TRUE(b.manage().Shoting);
        // Two at the start, less one for each of the two presses.
        EXPECT_EQ(b.counter(ShieldItem), 0);
        EXPECT_EQ(b.counter(IntenseItem), 0);
    }
}

// A press on a timed item while it runs is refused; the ring on its button shows that it runs, and
// for how long yet, so the refused press is not taken for a fresh one.
TEST(ItemBar, TheTimedItemsButtonsShowTheTimeTheyHaveLeft) {
    for (Item item : {ShieldItem, IntenseItem}) {
        SCOPED_TRACE(item);
        Bar b;
        b.setCounts(0, 2, 0, 2);
        b.restart();
        Object& ring = *b.timeLeft[item].get();
        // The pictures are named by the tenths left, so the name says how full the ring is drawn.
        auto step = [&] { return ring.find<Image>()->picture->name; };
        EXPECT_FALSE(ring.shownSelf());
        b.press(item);
        EXPECT_TRUE(ring.shownSelf());
        EXPECT_EQ(step(), "10");
        // With 9.5 of the ten seconds left the step rounds up to 10.
        b.runFor(0.5);
        EXPECT_EQ(step(), "10") << "rounded up: full until a whole step has gone";
        b.runFor(4.5);
        b.press(item); // refused: it runs
        // The first press took the count from 2 to 1, and the refused one leaves it there.
        EXPECT_EQ(b.counter(item), 1);
        EXPECT_EQ(step(), "5") << "half the time left, whatever the second press";
        // The rings are separate: running one item must not show the other's.
        EXPECT_FALSE(b.timeLeft[item == ShieldItem ? IntenseItem : ShieldItem]->shownSelf());
        // Completes the ten seconds since the first press. Had the second press restarted the
        // timer, the item would still be on here.
        b.runFor(5.0);
        EXPECT_FALSE(item == ShieldItem ? b.shield->shownSelf() : b.manage().Shoting);
        EXPECT_FALSE(ring.shownSelf()) << "gone with the item";
        b.press(item);
        EXPECT_TRUE(ring.shownSelf());
        EXPECT_EQ(step(), "10") << "full again for a fresh one";
    }
}

TEST(ItemBar, PauseResumeAndHome) {
    {
        Bar b;
        b.bar().OnGamePasue();
        EXPECT_EQ(b.w().timeScale(), 0.0f);
        EXPECT_TRUE(b.popup->shownSelf());
        b.bar().OnGameResume();
        EXPECT_EQ(b.w().timeScale(), 1.0f);
        EXPECT_FALSE(b.popup->shownSelf());
        // One click for the pause and one for the resume.
        EXPECT_EQ(b.heard(), (Strings{"Button_Audio", "Button_Audio"}));
    } // one game world at a time: the game state is one per run

    struct Case {
        const char* what;
        // Leaving from the pause popup loads the scene again; after a win or a loss the scene
        // stays.
        bool win, lose, reloads;
    } cases[] = {{"from the pause popup", false, false, true},
                 {"after a win", true, false, false},
                 {"after a loss", false, true, false}};
    for (Case c : cases) {
        Bar f;
        // Set to true beforehand, so that the reload clearing it can be seen. In the other two
        // cases it must stay true.
        f.manage().ResumeGame = true;
        f.manage().Win = c.win;
        f.manage().Lose = c.lose;
        // Stops time and opens the popup in all three cases, so HomeButton() has both to undo even
        // when the level is over.
        f.bar().OnGamePasue();
        // build() overwrites root during a reload, so this copy is what shows whether the old
        // scene was taken down.
        ObjectHandle before = f.root;
        f.heard();
        f.bar().HomeButton();
        EXPECT_EQ(f.w().timeScale(), 1.0f) << c.what;
        EXPECT_EQ(f.heard(), Strings{"Button_Audio"}) << c.what;
        EXPECT_EQ(f.manage().ResumeGame, !c.reloads) << c.what << ": the main menu comes next";
        // The scene and the popup are checked after a frame, which gives the requested load its
        // chance to happen.
        f.frames(1);
        EXPECT_FALSE(f.popup->shownSelf()) << c.what << ": no popup left over the end screen";
        EXPECT_EQ(before.alive(), !c.reloads) << c.what;
        EXPECT_EQ(f.w().activeScene(), "Play");
        if (c.reloads) {
            EXPECT_TRUE(f.root.alive()) << "the scene was built again";
        }
    }
}

TEST(ItemBar, TheRewardedButtonOffersTwoCoins) {
    AdNetworkSettings s;
    // A fixed delay of two frames makes the ten frames below enough for an ad to be ready.
    s.deterministic = true;
    s.deterministicLatencyFrames = 2;
    {
        Bar b(s);
        b.frames(10);
        ASSERT_TRUE(game::AdController::live()->IsRewardedAdReady());
        b.manage().Coin = 5;
        b.bar().RewardedAdButton();
        EXPECT_EQ(b.heard(), Strings{"Button_Audio"});
        EXPECT_EQ(b.ads->screen().shown, AdShown::Rewarded);
        // The reward needs the ad to be watched through and then closed.
        b.ads->userWatchToEnd();
        b.ads->userClose();
        // The coins are checked after the game has run on for a while; two are added to the 5.
        b.runFor(1.5);
        EXPECT_EQ(b.manage().Coin, 7);
    }
    {
        // With no ad to be had, the press still clicks but shows nothing and logs one line.
        s.fill = AdFill::Empty;
        Bar b(s);
        b.frames(10);
        b.manage().Coin = 5;
        b.bar().RewardedAdButton();
        EXPECT_EQ(b.heard(), Strings{"Button_Audio"});
        EXPECT_EQ(b.logged("Rewarded ad not ready"), 1);
        EXPECT_EQ(b.ads->screen().shown, AdShown::None);
        // Longer than the wait in the first half, so a reward paid by mistake would have arrived
        // by now.
        b.runFor(2.0);
        EXPECT_EQ(b.manage().Coin, 5);
    }
}
