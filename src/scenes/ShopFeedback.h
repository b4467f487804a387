#pragma once

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

#include <array>

namespace game {

// Every tap in the shop answers: a buy that works sends coins flying from the balance to the item,
// and its count pops as the first lands; one without enough coins shakes its button and says so,
// with a sound (sound on only). It only watches the coins the shop's own handlers leave; it buys
// nothing itself.
class ShopFeedback : public plat::Behaviour {
  public:
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kNoticeSeconds = 1.4f;
    static constexpr float kCoinSeconds = 0.42f;   // one coin's flight
    static constexpr float kCoinStagger = 0.07f;   // between one coin leaving and the next
    static constexpr plat::Vec2 kCoinSize{64, 64}; // reference pixels

    struct Item {
        plat::ObjectHandle button;    // its buy button
        plat::ObjectHandle owned;     // the count badge that pops
        plat::Ref<plat::Label> count; // the number on it, which grows with it
    };
    std::array<Item, 4> Items;
    plat::ObjectHandle Notice; // "Not enough coins", hidden
    plat::ObjectHandle Purse;  // the balance's coin, where the coins leave from
    // Hidden coin images on a full-screen widget, above the cards; placed each frame of a flight.
    std::array<plat::ObjectHandle, 5> Coins;
    plat::ClipRef Denied;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;
    // Called by each buy button after the shop's own handler.
    void answered(int item);

  private:
    static constexpr float kAtRest = 1e9f; // a time long after every part of an answer
    // Shakes, pops, flies and says what the time since the last buy calls for.
    void showAnswer();
    void flyCoins(plat::Object* to);

    int coins_ = 0;
    int item_ = -1;
    bool bought_ = false;
    float t_ = kAtRest;
    std::array<plat::Vec2, 4> rest_{};
    struct Badge {
        plat::Vec2 size;
        float fontSize = 0;
    };
    std::array<Badge, 4> badges_{};
};

} // namespace game
