// Keys and a gamepad in a real window: keyboard events are pushed into the window's queue, and the
// gamepad is a virtual device SDL itself turns into controller events. Run under a virtual X
// server (see under_xvfb.sh).

#include "GameFixture.h"

#include "bot/Autoplayer.h"
#include "desktop/ButtonFocus.h"
#include "desktop/Controls.h"
#include "host/PointerTracker.h"
#include "replay/Replay.h"
#include "scenes/ScreenActions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace plat;

namespace {

struct Window : GameWorld {
    SDL_Window* window = nullptr;
    desktop::Controls controls;
    host::PointerTracker pointer;
    SDL_Joystick* pad = nullptr;

    explicit Window(int coins = 0) {
        if (coins) store->set("Coin", coins);
        world->setScreenSize({1280, 720});
        window = SDL_CreateWindow("Longshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        w().loadSceneNow(game::kStartScene);
        frames(181); // the title, then the main menu
    }
    ~Window() {
        if (pad) SDL_JoystickClose(pad);
        if (window) SDL_DestroyWindow(window);
    }

    // One frame as the desktop runs it: the window's events, then the frame with their actions.
    void frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            controls.handle(e, w(), pointer);
        PointerSample p = pointer.next();
        replay::play(w(), {kFrame, p.down, p.screen.x, p.screen.y, 1280, 720, controls.takeActions()});
    }
    void run(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        run(2);
    }

    // A virtual gamepad, its buttons and axes in SDL's game controller order.
    void plugPad() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        run(2);
    }
    void padButton(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        run(1);
    }
    void tap(SDL_GameControllerButton b) {
        padButton(b, true);
        padButton(b, false);
        run(1);
    }
    void stick(Vec2 at) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(std::lround(at.x * 32767)));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY,
                                   static_cast<Sint16>(std::lround(at.y * 32767)));
    }
    bool shown(const char* name) { return w().find(name) != nullptr; }

    // The button the d-pad's highlight is on, by name.
    std::string highlighted() {
        std::optional<ScreenRect> r = controls.highlight(w());
        if (!r) return {};
        for (const desktop::ButtonFocus::Spot& s : desktop::ButtonFocus::pressable(w()))
            if (s.rect.min == r->min && s.rect.max == r->max) return s.button.get()->name();
        return "?";
    }
    // Steps the highlight toward a button with the d-pad, as a player looking at the screen would.
    bool highlight(const std::string& name) {
        for (int step = 0; step < 8; ++step) {
            if (highlighted() == name) return true;
            Vec2 to = w().find(name)->find<UiRect>() ? screenCentre(name) : Vec2{};
            Vec2 from = controls.highlight(w()) ? controls.highlight(w())->center() : Vec2{640, 360};
            Vec2 d = to - from;
            tap(std::abs(d.x) > std::abs(d.y)
                    ? (d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                    : (d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP));
        }
        return highlighted() == name;
    }
    Vec2 screenCentre(const std::string& name) {
        for (const desktop::ButtonFocus::Spot& s : desktop::ButtonFocus::pressable(w()))
            if (s.button.get()->name() == name) return s.rect.center();
        return {640, 360};
    }
};

// The stick position whose pull is `drag` screen pixels, the inverse of the controls' mapping; a
// drag past the longest pull is shortened, keeping its direction, which is what aims.
Vec2 stickFor(Vec2 drag, float pixelsPerUnit) {
    const float longest = desktop::Controls::kLongestPull * pixelsPerUnit;
    const float edge = std::max(std::abs(drag.x), std::abs(drag.y));
    const float len = std::sqrt(drag.x * drag.x + drag.y * drag.y);
    if (edge < 1e-3f) return {};
    const float t = std::sqrt(std::min(edge / longest, 1.0f));
    const float dz = desktop::Controls::kDeadZone;
    return drag * ((dz + t * (1.0f - dz)) / len);
}

class WindowControls : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }
};

} // namespace

TEST_F(WindowControls, KeysWorkTheScreens) {
    Window k;
    k.key(SDLK_RETURN);
    ASSERT_TRUE(k.shown("OnGamePasue")) << "Enter on the main menu plays";
    k.key(SDLK_ESCAPE);
    EXPECT_TRUE(k.shown("GamePausePopup"));
    EXPECT_EQ(k.w().timeScale(), 0.0f);
    k.key(SDLK_SPACE);
    EXPECT_FALSE(k.shown("GamePausePopup")) << "Space presses the popup's main button, resume";
    EXPECT_EQ(k.w().timeScale(), 1.0f);

    k.key(SDLK_m);
    EXPECT_EQ(k.manage().Sound, 1);
    k.key(SDLK_m, KMOD_LCTRL);
    EXPECT_EQ(k.manage().Sound, 1) << "Ctrl+M is not M";
    k.key(SDLK_m);
    EXPECT_EQ(k.manage().Sound, 0);
    k.key(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(k.shown("GamePausePopup")) << "Alt+Enter belongs to the window";
}

TEST_F(WindowControls, AGamepadWorksTheMenusAndDrawsTheBow) {
    Window k;
    k.plugPad();
    k.tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(k.shown("MainPage")) << "nowhere to go back to";
    k.tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(k.shown("OnGamePasue")) << "A on the main menu plays";
    k.tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(k.shown("GamePausePopup"));
    k.tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(k.shown("GamePausePopup")) << "A resumes";

    // Stick up, trigger in: the bow draws toward the stick; out: the arrow flies.
    const int arrows = k.w().countWithTag("Arrow");
    k.stick({0.1f, -0.9f});
    SDL_JoystickSetVirtualAxis(k.pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    k.run(10);
    EXPECT_TRUE(k.w().pointer().held);
    const Vec2 force = k.manage().force;
    EXPECT_GT(force.y, 3.0f) << "a stick pushed almost to the top pulls almost fully upward";
    EXPECT_GT(k.manage().AngleZ, 45.0f) << "and the bow turns up toward it";
    // A virtual pad's trigger rests at the bottom of the joystick axis's range.
    SDL_JoystickSetVirtualAxis(k.pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    k.run(3);
    EXPECT_FALSE(k.w().pointer().held);
    EXPECT_EQ(k.w().countWithTag("Arrow"), arrows + 1);
}

TEST_F(WindowControls, TheDpadHighlightsTheButtonThatATaps) {
    Window k(500);
    k.plugPad();
    EXPECT_EQ(k.highlighted(), "") << "nothing is highlighted before the d-pad is used";
    ASSERT_TRUE(k.highlight("ShopButton")) << "at " << k.highlighted();
    k.tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(k.shown("ShopPage")) << "A taps the highlighted button, not the main one";

    const int shields = k.manage().NumberOfShield;
    EXPECT_EQ(k.highlighted(), "") << "the shop button went, and its highlight with it";
    ASSERT_TRUE(k.highlight("BuyShield")) << "at " << k.highlighted();
    k.tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_GT(k.manage().NumberOfShield, shields) << "a pack of shields bought";
    EXPECT_LT(k.manage().Coin, 500);

    k.tap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(k.shown("MainPage"));
    k.tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(k.shown("OnGamePasue")) << "with nothing highlighted, A is the main button again";

    // In play a highlighted item is used, and A goes back to drawing the bow.
    const int owned = k.manage().NumberOfShield;
    ASSERT_TRUE(k.highlight("ShieldButton")) << "at " << k.highlighted();
    k.tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(k.manage().NumberOfShield, owned - 1);
    EXPECT_EQ(k.highlighted(), "");
    k.padButton(SDL_CONTROLLER_BUTTON_A, true);
    k.run(3);
    EXPECT_TRUE(k.w().pointer().held) << "A draws again";
}

TEST_F(WindowControls, ALevelIsWonWithTheGamepadAlone) {
    Window k;
    for (const char* item : {"NumberOfThreeArrows", "NumberOfShield", "NumberOfShootings", "NumberOfLife"})
        k.store->set(item, 0);
    k.plugPad();
    k.tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(k.shown("OnGamePasue"));

    // The bot chooses each shot; the pad carries it out, its stick set to the bot's drag.
    bot::Autoplayer brain(k.w(), 11);
    const Vec2 centre = k.w().screenToWorld({640, 360});
    const float ppu = std::abs(k.w().worldToScreen(centre + Vec2{1, 0}).x - 640.0f);
    bool held = false;
    Vec2 pressedAt;
    for (int frame = 0; frame < 60 * 240 && !k.shown("WinMenu"); ++frame) {
        const PointerSample want = k.shown("OnGamePasue") ? brain.next({}) : PointerSample{};
        if (want.down && !held) pressedAt = want.screen;
        if (want.down) k.stick(stickFor(want.screen - pressedAt, ppu));
        if (want.down != held)
            SDL_JoystickSetVirtualButton(k.pad, SDL_CONTROLLER_BUTTON_A, want.down ? 1 : 0);
        held = want.down;
        k.frame();
        ASSERT_FALSE(k.shown("AgainMenu")) << "the level was lost at frame " << frame;
    }
    ASSERT_TRUE(k.shown("WinMenu")) << "level 1 was not won in four minutes";
    EXPECT_EQ(k.store->get("Lock", 0), 2);
    k.run(240);
    k.tap(SDL_CONTROLLER_BUTTON_A);
    k.run(2);
    EXPECT_EQ(k.manage().Level, 2) << "A on the level-complete screen goes on to the next level";
}
