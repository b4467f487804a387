#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Shapes.h"
#include "platform/Ui.h"

#include <cstdint>
#include <string>

namespace game {

// What has hit the player so far in this level, as the meter saw the health fall.
struct HitRecord {
    int hits = 0;
    std::int32_t lastZone = 0; // as the player's control grades it: 2 head, 0 body, 1 legs
    bool lastByBoss = false;
};

// The HUD's health meter: the player's health at all times, where the bar over the archer shows it
// only for a moment after a hit. Reads the game state each frame and changes nothing in it.
class HealthMeter : public plat::Behaviour {
  public:
    plat::ObjectHandle Fill; // a widget whose width is the health, from the left
    float FullWidth = 0;     // its width at full health, reference pixels
    plat::Ref<plat::Label> Value;

    void OnFirstFrame() override;
    void OnFrame() override;

    const HitRecord& hits() const { return hits_; }
    // The fill's colour for a share of full health: green, then amber, then red.
    static plat::Color colourFor(float share);

  private:
    void show(float life);
    float last_ = 0;
    int shown_ = -1;
    HitRecord hits_;
};

// The game-over card's line saying what ended the level.
std::string lossReason(const HitRecord& hits);

// Fills the game-over card's reason when the card first shows.
class LossReason : public plat::Behaviour {
  public:
    plat::ObjectHandle Meter; // the HUD's health meter
    plat::Ref<plat::Label> Text;

    void OnFirstFrame() override;
};

} // namespace game
