#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"

#include <string>

namespace game {

// Tells the player that progress could not be saved, and why, on whatever screen is showing: once
// a run, for a few seconds, over everything else. An error line alone goes where no player looks.
// The store goes on trying meanwhile. One live instance, which outlives every scene load.
class SaveNotice : public plat::Behaviour {
  public:
    static plat::ObjectHandle Instance;
    static constexpr float kShownSeconds = 6.0f;

    plat::ObjectHandle Box;  // shown while the notice is
    plat::ObjectHandle Text; // a label: the words

    void OnCreated() override;
    void OnFrame() override;

    // What the notice says for a reason the store gave, and whether the store tries again.
    static std::string wordsFor(const std::string& reason, bool triedAgain);

  private:
    bool told_ = false;
    float shownFor_ = -1.0f; // below 0: not shown
};

} // namespace game
