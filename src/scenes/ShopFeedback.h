#pragma once

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

#include <array>

namespace game {

// Every tap in the shop answers: a buy that works pops the count it raised; one without enough
// coins shakes its button and says so, with a sound (sound on only). It only watches the coins
// the shop's own handlers leave; it buys nothing itself.
class ShopFeedback : public plat::Behaviour {
  public:
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kNoticeSeconds = 1.4f;

    struct Item {
        plat::ObjectHandle button; // its buy button
        plat::ObjectHandle owned;  // the count badge that pops
    };
    std::array<Item, 4> Items;
    plat::ObjectHandle Notice; // "Not enough coins", hidden
    plat::ClipRef Denied;

    void OnFirstFrame() override;
    void OnFrame() override;
    // Called by each buy button after the shop's own handler.
    void answered(int item);

  private:
    int coins_ = 0;
    int item_ = -1;
    bool bought_ = false;
    float t_ = 1e9f;
    std::array<plat::Vec2, 4> rest_{};
};

} // namespace game
