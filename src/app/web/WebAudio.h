#pragma once

#include "platform/Audio.h"

#include <unordered_map>

namespace web {

// Sound through the page's WebAudio context (see web_library.js). Each clip is handed to the page
// once and kept there as a buffer for the run; effects overlap freely, music has one source of its
// own. Until the player's first touch the browser holds the context silent, which costs nothing:
// whatever plays before then is simply not heard.
class WebAudio final : public plat::AudioOutput {
  public:
    void playEffect(const plat::ClipRef& clip, float volume) override;
    void playMusic(const plat::ClipRef& clip, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void suspend(bool suspended) override;
    void pulse(float seconds) override;

    // Hands the clip to the page now, so that its first play costs no more than any other.
    void prepare(const plat::ClipRef& clip) { idFor(clip); }

  private:
    // The page's number for the clip; 0 when it has no sound to give.
    int idFor(const plat::ClipRef& clip);

    struct Known {
        plat::ClipRef clip; // held so the address stays this clip's
        int id = 0;
    };
    std::unordered_map<const plat::AudioClip*, Known> known_;
    int nextId_ = 1;
    bool musicPaused_ = false; // by the game, as opposed to by suspend()
};

} // namespace web
