#include "scenes/ScreenActions.h"

#include "Script/Core/Manage.h"
#include "Script/Core/StartGame.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <array>
#include <string>

namespace game {

namespace {

// A screen is on top when the object that stands for it is shown; the first such in this list,
// top-most screen first, decides what a key does, even while its buttons are still to appear.
struct ScreenKeys {
    const char* shownWhen;
    const char* back;                // none: back does nothing there
    std::array<const char*, 2> main; // the first of these that is shown
};

constexpr std::array kScreens{
    ScreenKeys{"GamePausePopup", "OnGameResume", {"OnGameResume", nullptr}},
    ScreenKeys{"WinMenu", "WinMenu.HomeButton", {"NextLevelButton", "WinMenu.AgainButton"}},
    ScreenKeys{"AgainMenu", "Again.AgainButton", {"Again.AgainButton", nullptr}},
    ScreenKeys{"ShopPage", "ExitMenu", {nullptr, nullptr}},
    // The map's back button is hidden in the preview before a level, which takes no keys.
    ScreenKeys{"ExitButton", "ExitButton", {nullptr, nullptr}},
    ScreenKeys{"OnGamePasue", "OnGamePasue", {nullptr, nullptr}},
    ScreenKeys{"MainPage", nullptr, {"PlayButton", nullptr}},
};

const ScreenKeys* screenOnTop(const plat::World& world) {
    for (const ScreenKeys& s : kScreens)
        if (world.find(s.shownWhen)) return &s;
    return nullptr;
}

plat::Button* pressable(const plat::World& world, const char* name) {
    plat::Object* o = name ? world.find(name) : nullptr;
    plat::Button* b = o ? o->find<plat::Button>() : nullptr;
    return b && b->interactable && b->active() ? b : nullptr;
}

bool press(plat::World& world, const char* name) {
    plat::Button* b = pressable(world, name);
    if (b) b->click();
    return b != nullptr;
}

// The button of the level the map marks as the one to play next.
std::string markedLevel(const plat::World& world) {
    for (int level = 1; level <= 40; ++level) {
        const std::string n = std::to_string(level);
        if (world.find("RedArrow-" + n)) return "Level-" + n;
    }
    return {};
}

// The main button of the screen on top, if it can be pressed now.
std::string mainButton(const plat::World& world) {
    const ScreenKeys* s = screenOnTop(world);
    if (!s) return {};
    if (std::string_view{s->shownWhen} == "ExitButton") {
        std::string level = markedLevel(world);
        return pressable(world, level.c_str()) ? level : std::string{};
    }
    for (const char* name : s->main)
        if (pressable(world, name)) return name;
    return {};
}

} // namespace

bool goBack(plat::World& world) {
    const ScreenKeys* s = screenOnTop(world);
    return s && press(world, s->back);
}

bool pressMainButton(plat::World& world) {
    const std::string name = mainButton(world);
    return !name.empty() && press(world, name.c_str());
}

bool hasMainButton(const plat::World& world) {
    return !mainButton(world).empty();
}

bool playOnTop(const plat::World& world) {
    const ScreenKeys* s = screenOnTop(world);
    return s && std::string_view{s->shownWhen} == "OnGamePasue";
}

void toggleSound(plat::World& world) {
    // While the main menu lives its button keeps its face in step; elsewhere the flag and the
    // music are all there is.
    if (plat::Object* menu = world.findAny("MainMenu"))
        if (StartGame* start = menu->find<StartGame>()) {
            start->SoundButton();
            return;
        }
    Manage* m = Manage::live();
    if (!m) return;
    m->Sound = m->Sound == 0 ? 1 : 0;
    if (AudioManager* audio = AudioManager::live()) {
        if (m->Sound == 0)
            audio->PlayMusic();
        else
            audio->StopMusic();
    }
}

bool perform(plat::World& world, ScreenAction action) {
    switch (action) {
    case ScreenAction::Back:
        return goBack(world);
    case ScreenAction::Main:
        return pressMainButton(world);
    case ScreenAction::Sound:
        toggleSound(world);
        return true;
    }
    return false;
}

const char* screenActionName(ScreenAction action) {
    switch (action) {
    case ScreenAction::Back:
        return "back";
    case ScreenAction::Main:
        return "main";
    case ScreenAction::Sound:
        break;
    }
    return "sound";
}

std::optional<ScreenAction> screenActionNamed(std::string_view name) {
    for (ScreenAction a : {ScreenAction::Back, ScreenAction::Main, ScreenAction::Sound})
        if (name == screenActionName(a)) return a;
    return std::nullopt;
}

} // namespace game
