#include "scenes/ShopFeedback.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <cmath>

namespace game {

void ShopFeedback::OnFirstFrame() {
    const Manage* m = Manage::live();
    coins_ = m ? m->Coin : 0;
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (plat::Object* b = Items[i].button.get())
            if (auto* r = b->find<plat::UiRect>()) rest_[i] = r->offset;
}

void ShopFeedback::answered(int item) {
    const Manage* m = Manage::live();
    if (!m || item < 0 || item >= static_cast<int>(Items.size())) return;
    bought_ = m->Coin < coins_;
    coins_ = m->Coin;
    item_ = item;
    t_ = 0;
    if (!bought_ && m->Sound == 0)
        if (AudioManager* audio = AudioManager::live()) audio->Play(Denied);
}

void ShopFeedback::OnFrame() {
    const Manage* m = Manage::live();
    if (m && t_ > kNoticeSeconds) coins_ = m->Coin; // coins may come from elsewhere meanwhile
    t_ += world().time().dt;
    const std::size_t i = static_cast<std::size_t>(item_ < 0 ? 0 : item_);
    plat::Object* button = item_ >= 0 ? Items[i].button.get() : nullptr;
    if (auto* r = button ? button->find<plat::UiRect>() : nullptr) {
        const bool shaking = !bought_ && t_ < kShakeSeconds;
        const float fade = 1.0f - t_ / kShakeSeconds;
        r->offset = rest_[i] + plat::Vec2{shaking ? 16.0f * fade * std::sin(t_ * 60.0f) : 0.0f, 0.0f};
    }
    if (plat::Object* owned = item_ >= 0 ? Items[i].owned.get() : nullptr) {
        const bool popping = bought_ && t_ < kPopSeconds;
        const float grow = popping ? 1.0f + 0.35f * std::sin(3.14159265f * t_ / kPopSeconds) : 1.0f;
        owned->setLocalScale({grow, grow, 1.0f});
    }
    if (plat::Object* notice = Notice.get()) notice->setShown(item_ >= 0 && !bought_ && t_ < kNoticeSeconds);
}

} // namespace game
