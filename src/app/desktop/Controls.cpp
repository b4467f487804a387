#include "desktop/Controls.h"

#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace desktop {

namespace {

constexpr float kDeadZone = 0.2f;    // of a stick's travel: worn sticks rest off centre
constexpr float kTriggerDown = 0.5f; // of the trigger's travel
constexpr float kTriggerUp = 0.3f;   // lower, so a trigger held near the line does not flutter

float unit(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

float length(plat::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

Controls::~Controls() {
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
}

std::vector<game::ScreenAction> Controls::takeActions() {
    return std::exchange(actions_, {});
}

std::optional<plat::ScreenRect> Controls::highlight(const plat::World& world) const {
    if (std::optional<ButtonFocus::Spot> f = focus_.focused(world)) return f->rect;
    return std::nullopt;
}

bool Controls::handle(const SDL_Event& e, const plat::World& world, PointerTracker& pointer) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        if (e.key.repeat) return false;
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0; // Alt+Enter is the window's
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
            actions_.push_back(game::ScreenAction::Back);
        else if (((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !alt) || key == SDLK_SPACE)
            pressHighlightedOrMain(world, pointer);
        else if (key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT)
            focus_.move(world, key == SDLK_UP     ? plat::Vec2{0, -1}
                               : key == SDLK_DOWN ? plat::Vec2{0, 1}
                               : key == SDLK_LEFT ? plat::Vec2{-1, 0}
                                                  : plat::Vec2{1, 0});
        else if (key == SDLK_m && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
            actions_.push_back(game::ScreenAction::Sound);
        else
            return false;
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
        return false;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto it = std::find(pads_.begin(), pads_.end(), pad);
        if (it != pads_.end()) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
        }
        // A pad pulled out mid-draw lets go, as a lifted finger would.
        aDraws_ = triggerHeld_ = false;
        endDrawUnlessHeld(pointer);
        return false;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return button(static_cast<SDL_GameControllerButton>(e.cbutton.button),
                      e.type == SDL_CONTROLLERBUTTONDOWN, world, pointer);
    case SDL_CONTROLLERAXISMOTION:
        axis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), unit(e.caxis.value), world, pointer);
        return drawing_;
    default:
        return false;
    }
}

bool Controls::button(SDL_GameControllerButton b, bool down, const plat::World& world,
                      PointerTracker& pointer) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        if (!down) {
            aDraws_ = false;
            endDrawUnlessHeld(pointer);
        } else if (focus_.focused(world) || game::hasMainButton(world)) {
            pressHighlightedOrMain(world, pointer);
        } else if (game::playOnTop(world)) {
            aDraws_ = true;
            startDraw(world, pointer);
        }
        return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK:
        if (down) actions_.push_back(game::ScreenAction::Back);
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        if (down) actions_.push_back(game::ScreenAction::Sound);
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        if (down) {
            const plat::Vec2 dir = b == SDL_CONTROLLER_BUTTON_DPAD_UP     ? plat::Vec2{0, -1}
                                   : b == SDL_CONTROLLER_BUTTON_DPAD_DOWN ? plat::Vec2{0, 1}
                                   : b == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? plat::Vec2{-1, 0}
                                                                          : plat::Vec2{1, 0};
            focus_.move(world, dir);
        }
        return true;
    default:
        return false;
    }
}

void Controls::axis(SDL_GameControllerAxis a, float value, const plat::World& world,
                    PointerTracker& pointer) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        leftStick_.x = value;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        leftStick_.y = value;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        rightStick_.x = value;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        rightStick_.y = value;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        if (!triggerHeld_ && value >= kTriggerDown && game::playOnTop(world)) {
            triggerHeld_ = true;
            startDraw(world, pointer);
        } else if (triggerHeld_ && value <= kTriggerUp) {
            triggerHeld_ = false;
            endDrawUnlessHeld(pointer);
        }
        return;
    default:
        return;
    }
    if (drawing_) pointer.fingerMove(kPadFinger, anchor_ + pull());
}

void Controls::pressHighlightedOrMain(const plat::World& world, PointerTracker& pointer) {
    std::optional<ButtonFocus::Spot> f = focus_.focused(world);
    if (!f || drawing_) {
        actions_.push_back(game::ScreenAction::Main);
        return;
    }
    // A tap on the highlighted button, press and release each in its own frame. In play the
    // highlight goes with it, so that A draws the bow again.
    pointer.fingerDown(kPadFinger, f->rect.center());
    pointer.fingerUp(kPadFinger, f->rect.center());
    if (game::playOnTop(world)) focus_.clear();
}

// Presses on the field left of the middle, where no button lies during play and a long pull to
// the right stays near the screen.
void Controls::startDraw(const plat::World& world, PointerTracker& pointer) {
    if (drawing_) return;
    const plat::Vec2 screen = world.screenSize();
    anchor_ = {screen.x * 0.3f, screen.y * 0.55f};
    const plat::Vec2 centre = world.screenToWorld(anchor_);
    pixelsPerUnit_ = std::abs(world.worldToScreen(centre + plat::Vec2{1.0f, 0.0f}).x - anchor_.x);
    drawing_ = true;
    pointer.fingerDown(kPadFinger, anchor_);
    pointer.fingerMove(kPadFinger, anchor_ + pull());
}

void Controls::endDrawUnlessHeld(PointerTracker& pointer) {
    if (!drawing_ || aDraws_ || triggerHeld_) return;
    drawing_ = false;
    pointer.fingerUp(kPadFinger, anchor_ + pull());
}

// The pointer's offset from the press, in the stick's direction. Past the dead zone the travel t
// runs from 0 to 1; the longer axis of the pull is t squared of the longest pull, so a stick pushed
// to a corner pulls as far on both axes as one pushed to an edge does on one.
plat::Vec2 Controls::pull() const {
    const plat::Vec2 stick = length(rightStick_) > length(leftStick_) ? rightStick_ : leftStick_;
    const float travel = std::min(length(stick), 1.0f);
    if (travel < kDeadZone) return {};
    const float t = (travel - kDeadZone) / (1.0f - kDeadZone);
    const float edge = std::max(std::abs(stick.x), std::abs(stick.y)); // of the stick as it is
    return stick * (t * t / edge * kLongestPull * pixelsPerUnit_);
}

} // namespace desktop
