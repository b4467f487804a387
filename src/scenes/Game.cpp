// The game's wiring with a world: its inspectable fields, templates, scenes and sounds, and the
// house advertisements.
#include "scenes/Game.h"

#include "scenes/Scenes.h"
#include "scenes/Sounds.h"

#include "Script/Core/Balloon.h"
#include "Script/Core/Boss.h"
#include "Script/Core/Bow.h"
#include "Script/Core/DragNShoot.h"
#include "Script/Core/Enemy.h"
#include "Script/Core/EnemyArrow.h"
#include "Script/Core/Manage.h"
#include "Script/Core/Map.h"
#include "Script/Core/Move.h"
#include "Script/Managers/AudioManager.h"
#include "Script/Managers/ButtonController.h"
#include "Script/Managers/EnemyController.h"

#include "platform/World.h"

namespace game {

// Each class exposes its own fields. A class that gains inspectable fields has to be added to this
// list, since nothing else here calls its exposeFields.
void registerFields() {
    Manage::exposeFields();
    DragNShoot::exposeFields();
    Bow::exposeFields();
    EnemyController::exposeFields();
    Enemy::exposeFields();
    Boss::exposeFields();
    ButtonController::exposeFields();
    Map::exposeFields();
    EnemyArrow::exposeFields();
    Move::exposeFields();
    Balloon::exposeFields();
}

// Copies the game's sounds one by one into the manager's fields of the same names. A sound added
// to both types is not carried over until it gets a line here. Hit_Audios is assigned as a whole
// beside the four separate hits.
void assignSounds(AudioManager& audio) {
    const GameSounds& s = gameSounds();
    audio.Background_Music = s.Background_Music;
    audio.Button_Audio = s.Button_Audio;
    audio.Buy_Audio = s.Buy_Audio;
    audio.Balloon_Audio = s.Balloon_Audio;
    audio.Shield_Audio = s.Shield_Audio;
    audio.Shield_Audio2 = s.Shield_Audio2;
    audio.Life_Audio = s.Life_Audio;
    audio.HeadShot_Audio = s.HeadShot_Audio;
    audio.Coin_Audio = s.Coin_Audio;
    audio.Rock_Audio = s.Rock_Audio;
    audio.Arrow_Audio = s.Arrow_Audio;
    audio.Hit_Audio_1 = s.Hit_Audio_1;
    audio.Hit_Audio_2 = s.Hit_Audio_2;
    audio.Hit_Audio_3 = s.Hit_Audio_3;
    audio.Hit_Audio_4 = s.Hit_Audio_4;
    audio.Hit_Audios = s.Hit_Audios;
}

void install(plat::World& world) {
    registerFields();
    registerTemplates(world);
    // Scenes are handed over as builder functions under a name. The opening scene's name is shared
    // through kStartScene, so it has one spelling, while "Play" is a plain literal that code
    // asking for that scene has to match.
    world.registerScene(kStartScene, buildStartScene);
    world.registerScene("Play", buildPlayScene);
}

std::vector<plat::HouseAd> houseAds() {
    // Builds a new list on each call, each entry a title and then its text. Amounts and prices are
    // written out in the words, so a changed shop item has to be changed here by hand.
    return {
        {"Shield", "Stop every arrow for ten seconds. 5 shields for 10 coins in the shop."},
        {"Extra Life", "Back to full health in the thick of it. 5 lives for 20 coins."},
        {"Intense Shooting", "A rain of arrows for ten seconds. 5 charges for 20 coins."},
        {"Three-Arrow Shot", "Three arrows a shot for your next three shots. 5 for 10 coins."},
    };
}

} // namespace game
