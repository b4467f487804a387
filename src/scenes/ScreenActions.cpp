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

bool press(plat::World& world, const char* name) {
    plat::Object* o = name ? world.find(name) : nullptr;
    plat::Button* b = o ? o->find<plat::Button>() : nullptr;
    if (!b || !b->interactable || !b->active()) return false;
    b->click();
    return true;
}

// The level the map marks as the one to play next.
bool pressMarkedLevel(plat::World& world) {
    for (int level = 1; level <= 40; ++level) {
        const std::string n = std::to_string(level);
        if (world.find("RedArrow-" + n)) return press(world, ("Level-" + n).c_str());
    }
    return false;
}

} // namespace

bool goBack(plat::World& world) {
    const ScreenKeys* s = screenOnTop(world);
    return s && press(world, s->back);
}

bool pressMainButton(plat::World& world) {
    const ScreenKeys* s = screenOnTop(world);
    if (!s) return false;
    if (std::string_view{s->shownWhen} == "ExitButton") return pressMarkedLevel(world);
    for (const char* name : s->main)
        if (press(world, name)) return true;
    return false;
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

} // namespace game
