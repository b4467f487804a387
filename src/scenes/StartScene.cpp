/*
 * Builds the opening scene in one pass: the camera, the title screen, and the objects that carry
 * the game state, the sound, the ads, the save notice and ArtAhead. Parents are spawned before
 * their children, because a child takes its parent's handle as it is spawned. The parts are then
 * joined by handles and template references rather than by looking each other up later.
 */
#include "scenes/Scenes.h"

#include "scenes/ArtAhead.h"
#include "scenes/Look.h"
#include "scenes/Pictures.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AdController.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <tuple>

namespace game {

namespace {

void buildTitle(plat::World& w) {
    plat::Object& screen = w.spawn("TitleScreen");
    auto& r = screen.add<plat::UiRect>();
    r.stretch = true;
    screen.add<plat::Panel>().color = look::kTitleBackdrop;

    plat::Object& title = w.spawn("Title", screen.handle());
    auto& tr = title.add<plat::UiRect>();
    tr.anchor = plat::Anchor::Center;
    tr.offset = {0, -60};
    tr.size = {1400, 220};
    auto& label = title.add<plat::Label>();
    label.text = "Longshot";
    label.fontSize = 190;
    label.bold = true;
    label.color = look::kTitleText;

    // The same fans of arrows that flank the menu's sign, so the first screen already looks like it.
    for (auto [name, x, picture] :
         {std::tuple{"TitleArrowsLeft", -630.0f, pictures::threeArrows()},
          std::tuple{"TitleArrowsRight", 630.0f, pictures::mirrored(*pictures::threeArrows())}}) {
        // Both fans share the title's vertical offset of -60 and so stay level with it; if the
        // title moves, they must move too.
        plat::Object& fan = w.spawn(name, screen.handle());
        auto& fr = fan.add<plat::UiRect>();
        fr.anchor = plat::Anchor::Center;
        fr.offset = {x, -60};
        fr.size = {150, 150};
        fan.add<plat::Image>().picture = picture;
    }

    plat::Object& sub = w.spawn("Subtitle", screen.handle());
    auto& sr = sub.add<plat::UiRect>();
    sr.anchor = plat::Anchor::Center;
    sr.offset = {0, 110};
    sr.size = {1400, 80};
    auto& subLabel = sub.add<plat::Label>();
    subLabel.text = "Draw. Aim. Let fly.";
    subLabel.fontSize = 56;
    subLabel.color = look::kTitleSubtext;
}

} // namespace

void buildStartScene(plat::World& w) {
    plat::Object& cam = w.spawn("Main Camera");
    // The same colour as the title's panel; change both together to keep one even backdrop.
    cam.add<plat::Camera>().background = look::kTitleBackdrop;

    buildTitle(w);

    plat::Object& state = w.spawn("GameState");
    Manage& manage = state.add<Manage>();
    // Templates are found by name, so these strings must match the ones given to
    // registerTemplate().
    manage.Arrow = {w.templateNamed("Arrow"), w.templateNamed("IntenseArrow"),
                    w.templateNamed("ThreeArrows")};
    manage.EnemyArrow = w.templateNamed("EnemyArrow");

    plat::Object& sound = w.spawn("AudioManager");
    plat::Object& sfx = w.spawn("Effects", sound.handle());
    sfx.add<plat::AudioChannel>().volume = 0.9f;
    // Music has a channel object of its own, so its volume (0.55) is set apart from that of the
    // effects (0.9).
    plat::Object& music = w.spawn("Music", sound.handle());
    music.add<plat::AudioChannel>().volume = 0.55f;
    AudioManager& audio = sound.add<AudioManager>();
    // Both channel objects must exist by now, since the manager is given their handles.
    audio.setChannels(sfx.handle(), music.handle());
    assignSounds(audio);

    w.spawn("AdController").add<AdController>();
    buildSaveNotice(w);
    w.spawn("ArtAhead").add<ArtAhead>();
}

} // namespace game
