// Covers the HUD's health meter (HealthMeter) and the game-over card's reason (LossReason).
#include "GameFixture.h"

#include "scenes/HealthMeter.h"

#include "Script/Core/DragNShoot.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

namespace {

// Enters a level in play and looks the meter's parts up anew on each call, so no pointer is kept
// between frames.
struct Hud : GameWorld {
    Hud() { enterPlay(); }
    // The fill is hidden when health is used up, and the tests still need to reach it then.
    plat::Object& fill() { return *w().findAny("HealthMeterFill"); }
    const game::HealthMeter& meter() { return *w().find("HealthMeter")->find<game::HealthMeter>(); }
    // The drawn width as a part of the full width: 0.5 is a half-filled bar.
    float share() { return fill().find<plat::UiRect>()->size.x / meter().FullWidth; }
    std::string number() { return w().find("HealthMeterText")->find<plat::Label>()->text; }
    // An arrow tagged `tag` entering the player's area `dy` above the control, told to the control.
    void struck(const char* tag, float dy) {
        plat::Object& control = *w().find("BowController");
        plat::Object& probe = w().spawn("Probe");
        probe.setTag(tag);
        probe.setPosition({-7.2f, control.position().y + dy, 0});
        // Calls the trigger handler directly, so the hit depends on the height given and not on an
        // arrow's flight.
        control.find<game::DragNShoot>()->OnTriggerEntry({probe.handle()});
        frames(1);
    }
};

} // namespace

TEST(HealthMeter, ShowsTheHealthAtAllTimesGreenThenAmberThenRed) {
    Hud h;
    // Each limit belongs to the lower colour: 51 is green and 50 amber, 30.5 is still amber and 30
    // red. The bar follows the exact health, 0.305 for 30.5, while the number reads 31. At 130 the
    // bar stays at full width but the number is not capped.
    struct Case {
        float life;
        float share;
        std::uint32_t colour;
        const char* number;
    } cases[] = {{100, 1.0f, 0x5cc24a, "100"},    {51, 0.51f, 0x5cc24a, "51"}, {50, 0.5f, 0xf0b429, "50"},
                 {30.5f, 0.305f, 0xf0b429, "31"}, {30, 0.3f, 0xd9412b, "30"},  {130, 1.0f, 0x5cc24a, "130"}};
    for (const Case& c : cases) {
        h.manage().Life = c.life;
        h.frames(1);
        EXPECT_NEAR(h.share(), c.share, 1e-4f) << c.life;
        EXPECT_EQ(h.fill().find<plat::Panel>()->color, plat::rgb(c.colour)) << c.life;
        EXPECT_EQ(h.number(), c.number) << c.life;
        EXPECT_TRUE(h.fill().shown());
    }
    // Below nothing there is no bar at all, and no minus sign.
    h.manage().Life = -40;
    h.frames(1);
    EXPECT_FALSE(h.fill().shown());
    EXPECT_EQ(h.number(), "0");
}

TEST(HealthMeter, TheGameOverCardSaysHowManyArrowsHitAndWhatTheLastWas) {
    Hud h;
    h.struck("EnemyArrow", 0.2f); // the head: 70
    EXPECT_EQ(h.number(), "30");
    EXPECT_EQ(h.meter().hits().hits, 1);
    // Zones are numbers: 0 is the body, 1 the legs and 2 the head.
    EXPECT_EQ(h.meter().hits().lastZone, 2);
    EXPECT_FALSE(h.meter().hits().lastByBoss);
    h.frames(40);
    // The first hit left 30 health, so these 45 bring it below zero and lose the level.
    h.struck("BossArrow", -0.5f); // the legs: 45 from a boss
    EXPECT_EQ(h.meter().hits().hits, 2);
    EXPECT_EQ(h.meter().hits().lastZone, 1);
    EXPECT_TRUE(h.meter().hits().lastByBoss);
    // Leaves time for the card to come up before its text is read.
    h.frames(200);
    plat::Object* reason = h.w().find("AgainReason");
    ASSERT_TRUE(reason && reason->shown());
    EXPECT_EQ(reason->find<plat::Label>()->text,
              "2 arrows hit you; the boss's struck your legs.\nA shield from the item bar stops arrows.");
}

TEST(HealthMeter, TheReasonNamesEachZoneAndWhoShot) {
    // The record holds the number of hits, the zone of the last one and whether a boss shot it.
    // With no hits the zone and the shooter must not be mentioned.
    struct Case {
        game::HitRecord hits;
        const char* first;
    } cases[] = {{{3, 2, false}, "3 arrows hit you; the last struck your head."},
                 {{2, 0, true}, "2 arrows hit you; the boss's struck your body."},
                 {{1, 1, true}, "One arrow hit you; the boss's struck your legs."},
                 {{0, 0, false}, "Your health ran out."}};
    for (const Case& c : cases) {
        const std::string line = game::lossReason(c.hits);
        // Compares the text up to the line break, leaving out the advice below it. Without a break
        // find returns npos and the whole text is compared.
        EXPECT_EQ(line.substr(0, line.find('\n')), c.first);
    }
}
