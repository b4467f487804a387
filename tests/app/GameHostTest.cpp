// Covers GameHost and PlayerScreen: the rule that a full-screen advertisement suspends the game, the
// player's pointer going to the advertisement meanwhile, the picture held on a head shot and the
// picture fitted into a screen of another shape.
#include "host/GameHost.h"
#include "host/AdOverlay.h"
#include "host/PlayerScreen.h"

#include "headless/TempDir.h"
#include "scenes/Game.h"

#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/SceneDraw.h"
#include "platform/Time.h"
#include "platform/Ui.h"

#include "WorldState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr plat::Vec2 kScreen{1280, 720};

plat::AdNetworkSettings deterministic() {
    plat::AdNetworkSettings s;
    s.deterministic = true;
    s.deterministicLatencyFrames = 1;
    return s;
}

struct PausingAudio : plat::RecordingAudio {
    bool paused = false;
    void suspend(bool suspended) override { paused = suspended; }
};

// The host with the start scene open and an interstitial advertisement loaded, ready to show.
struct Hosted {
    sim::TempDir dir;
    PausingAudio audio;
    std::unique_ptr<host::GameHost> host;
    std::shared_ptr<plat::InterstitialAd> ad;

    Hosted() {
        EXPECT_TRUE(dir.create("longshot-host-test", nullptr));
        host = std::make_unique<host::GameHost>(
            host::HostSetup{dir.path() / plat::SettingsStore::kFileName, &audio, deterministic(), {}, 5});
        host->log().setEchoToStderr(false);
        world().setScreenSize(kScreen);
        EXPECT_TRUE(world().loadSceneNow(game::kStartScene));
        host->ads().loadInterstitial("test", {},
                                     [this](std::shared_ptr<plat::InterstitialAd> a, auto) { ad = a; });
        for (int i = 0; i < 3 && !ad; ++i)
            world().frame(kFrame);
    }
    plat::World& world() { return host->world(); }
    // Past the title, into play.
    void enterPlay() {
        for (int i = 0; i < 181; ++i)
            world().frame(kFrame);
        if (plat::Object* play = world().find("PlayButton")) play->find<plat::Button>()->click();
        world().frame(kFrame);
    }
};

// The first line where two states differ, for a short failure message; empty when they agree.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string p, q;
    while (true) {
        const bool more = static_cast<bool>(std::getline(x, p)),
                   others = static_cast<bool>(std::getline(y, q));
        if (!more && !others) return {};
        if (!more || !others || p != q) return p + " | " + q;
    }
}

bool samePicture(const plat::DrawList& a, const plat::DrawList& b) {
    return a.indices == b.indices && a.vertices.size() == b.vertices.size() &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(plat::Vertex)) == 0;
}

} // namespace

TEST(GameHost, AFullScreenAdvertisementHoldsTheGameWhileItsCountdownRuns) {
    Hosted h;
    ASSERT_TRUE(h.ad);
    EXPECT_FALSE(h.host->suspendedByAdvertisement(kFrame)) << "nothing shown: the game runs";
    h.ad->show();
    const double gameTime = h.world().time().gameTime;
    const double shownBefore = h.host->ads().screen().secondsShown;
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(h.host->suspendedByAdvertisement(kFrame));
    EXPECT_EQ(h.world().time().gameTime, gameTime) << "no game frame ran";
    EXPECT_NEAR(h.host->ads().screen().secondsShown - shownBefore, 30 * kFrame, 1e-4);
    h.host->ads().userClose();
    EXPECT_FALSE(h.host->suspendedByAdvertisement(kFrame));
}

TEST(GameHost, ThePlayersPointerIsTheAdvertisementsUntilItsCloseButtonIsLetGo) {
    Hosted h;
    ASSERT_TRUE(h.ad);
    host::PlayerScreen screen(*h.host, plat::GlyphAtlas());
    const float uiScale = h.world().ui().scale(kScreen);
    const plat::Vec2 close = host::AdOverlay::closeButton(kScreen, uiScale).center();

    screen.fingers().fingerDown({1, 1}, {300, 300});
    std::optional<plat::PointerSample> p = screen.pointerForFrame(kFrame, kScreen);
    ASSERT_TRUE(p) << "no advertisement: the game gets the pointer";
    EXPECT_TRUE(p->down);
    screen.fingers().fingerUp({1, 1}, {300, 300});
    screen.pointerForFrame(kFrame, kScreen);

    h.ad->show();
    // Until its close button shows, a tap on its place does nothing; then a tap there closes it.
    screen.fingers().fingerDown({1, 1}, close);
    EXPECT_FALSE(screen.pointerForFrame(kFrame, kScreen));
    screen.fingers().fingerUp({1, 1}, close);
    EXPECT_FALSE(screen.pointerForFrame(kFrame, kScreen));
    EXPECT_TRUE(h.host->ads().fullScreenShowing());
    while (!h.host->ads().screen().closeButtonVisible)
        ASSERT_FALSE(screen.pointerForFrame(kFrame, kScreen));
    screen.fingers().fingerDown({1, 1}, close);
    EXPECT_FALSE(screen.pointerForFrame(kFrame, kScreen));
    screen.fingers().fingerUp({1, 1}, close);
    EXPECT_FALSE(screen.pointerForFrame(kFrame, kScreen)) << "the release closes it, still not the game's";
    EXPECT_FALSE(h.host->ads().fullScreenShowing());
    EXPECT_TRUE(screen.pointerForFrame(kFrame, kScreen));
}

TEST(GameHost, PuttingTheGameAwayPausesSoundLetsGoOfThePressAndComesBackWithOneFrame) {
    Hosted h;
    host::PlayerScreen screen(*h.host, plat::GlyphAtlas());
    screen.fingers().fingerDown({1, 1}, {300, 300});
    ASSERT_TRUE(screen.pointerForFrame(kFrame, kScreen)->down);
    EXPECT_TRUE(screen.running(false));
    EXPECT_EQ(screen.frameTime(0.02), 0.02f);
    EXPECT_EQ(screen.frameTime(10.0), plat::FrameTime::kMaxRealDt) << "a long stall is one long frame";

    EXPECT_FALSE(screen.running(true));
    EXPECT_TRUE(h.audio.paused);
    EXPECT_FALSE(screen.pointerForFrame(kFrame, kScreen)->down) << "the press was let go";
    EXPECT_TRUE(screen.running(false));
    EXPECT_FALSE(h.audio.paused);
    EXPECT_EQ(screen.frameTime(30.0), 1.0f / 60.0f) << "the time away is not played";
    EXPECT_EQ(screen.frameTime(0.02), 0.02f);
}

// On a head shot the picture stays as it was drawn for a moment of real time, while the game runs on
// exactly as it does with no screen at all, frame by frame. (One game at a time: the game state is
// the program's own.)
TEST(GameHost, AHeadShotHoldsThePictureWhileTheGameRunsOnUnchanged) {
    constexpr int kHit = 10, kFrames = 24;
    std::vector<plat::DrawList> pictures;
    auto play = [&](bool drawn) {
        std::vector<std::string> states;
        Hosted h;
        std::optional<host::PlayerScreen> screen;
        if (drawn) screen.emplace(*h.host, plat::GlyphAtlas());
        h.enterPlay();
        for (int i = 0; i < kFrames; ++i) {
            if (i == kHit) h.world().spawn("HeadShot");
            if (screen) screen->frameTime(kFrame);
            h.world().frame(kFrame);
            // Flattened: what a list refers to lasts only until its drawer builds again.
            if (screen) pictures.push_back(screen->draw(kScreen).flattened());
            states.push_back(worldState(h.world()));
        }
        return states;
    };
    const std::vector<std::string> shown = play(true), unshown = play(false);
    for (int i = 0; i < kFrames; ++i)
        ASSERT_EQ(firstDifference(shown[i], unshown[i]), "") << "frame " << i;
    // Held from the frame after the hit for 0.08 s: four frames at 60 a second.
    for (int i = kHit + 1; i < kFrames; ++i) {
        EXPECT_EQ(samePicture(pictures[i], pictures[kHit]), i <= kHit + 4) << "frame " << i;
        EXPECT_NE(shown[i], shown[i - 1]) << "the game ran on at frame " << i;
    }
    EXPECT_FALSE(samePicture(pictures[kHit], pictures[kHit - 1])) << "the hit itself is drawn";
}

// A screen of another shape than the game's (a window resized, a phone held the other way) shows
// the game's picture scaled to fit and centred, every triangle of it: those the drawer kept from
// the frame before as well as those drawn afresh.
TEST(GameHost, AScreenOfAnotherShapeShowsEveryTriangleScaledIntoItsMiddle) {
    Hosted h;
    host::PlayerScreen screen(*h.host, plat::GlyphAtlas());
    h.enterPlay();
    const plat::Vec2 window{1000, 1000};
    const float scale = std::min(window.x / kScreen.x, window.y / kScreen.y);
    const plat::Vec2 offset = (window - kScreen * scale) * 0.5f;
    for (int frame = 0; frame < 4; ++frame) { // from the second on, still things come kept
        h.world().frame(kFrame);
        const plat::DrawList shown = screen.draw(window).flattened();
        plat::SceneDrawer fresh;
        plat::DrawList game;
        fresh.build(h.world(), kScreen, screen.atlas(), game);
        const plat::DrawList want = game.flattened();
        // The advertisements' banner may follow the game's triangles; those are not the game's.
        ASSERT_GE(shown.indices.size(), want.indices.size()) << "frame " << frame;
        ASSERT_GE(shown.vertices.size(), want.vertices.size()) << "frame " << frame;
        EXPECT_TRUE(std::equal(want.indices.begin(), want.indices.end(), shown.indices.begin()))
            << "frame " << frame;
        std::size_t misplaced = 0;
        for (std::size_t i = 0; i < want.vertices.size(); ++i) {
            const plat::Vertex &v = shown.vertices[i], &w = want.vertices[i];
            misplaced += v.x != w.x * scale + offset.x || v.y != w.y * scale + offset.y || v.u != w.u ||
                         v.v != w.v || v.a != w.a;
        }
        EXPECT_EQ(misplaced, 0u) << "of " << want.vertices.size() << " vertices, frame " << frame;
    }
}
