#include "scenes/ShopFeedback.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <cmath>

namespace game {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kArcHeight = 140; // reference pixels above the straight line, half way

plat::Vec2 centreOf(const plat::Object& o, plat::Vec2 screen) {
    const auto* r = o.find<plat::UiRect>();
    return r ? r->rect(screen).center() : plat::Vec2{};
}

} // namespace

void ShopFeedback::OnFirstFrame() {
    const Manage* m = Manage::live();
    coins_ = m ? m->Coin : 0;
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (plat::Object* b = Items[i].button.get())
            if (auto* r = b->find<plat::UiRect>()) rest_[i] = r->offset;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (plat::Object* o = Items[i].owned.get())
            if (auto* r = o->find<plat::UiRect>()) badges_[i].size = r->size;
        if (plat::Label* l = Items[i].count.get()) badges_[i].fontSize = l->fontSize;
    }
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
    showAnswer();
}

// Leaving the shop ends its answer at once: the coins' layer is the whole start menu's, so a coin
// left in flight would stay frozen over the page the shop was left for.
void ShopFeedback::OnDisabled() {
    t_ = kAtRest;
    showAnswer();
}

void ShopFeedback::showAnswer() {
    const std::size_t i = static_cast<std::size_t>(item_ < 0 ? 0 : item_);
    plat::Object* button = item_ >= 0 ? Items[i].button.get() : nullptr;
    if (auto* r = button ? button->find<plat::UiRect>() : nullptr) {
        const bool shaking = !bought_ && t_ < kShakeSeconds;
        const float fade = 1.0f - t_ / kShakeSeconds;
        r->offset = rest_[i] + plat::Vec2{shaking ? 16.0f * fade * std::sin(t_ * 60.0f) : 0.0f, 0.0f};
    }
    // Widgets are drawn at their rectangles' size, so the pop grows the badge and its number.
    plat::Object* owned = item_ >= 0 ? Items[i].owned.get() : nullptr;
    if (auto* r = owned ? owned->find<plat::UiRect>() : nullptr) {
        const float p = t_ - kCoinSeconds; // the first coin has landed
        const bool popping = bought_ && p >= 0 && p < kPopSeconds;
        const float grow = popping ? 1.0f + 0.35f * std::sin(kPi * p / kPopSeconds) : 1.0f;
        r->size = badges_[i].size * grow;
        if (plat::Label* l = Items[i].count.get()) l->fontSize = badges_[i].fontSize * grow;
    }
    plat::Label* number = item_ >= 0 ? Items[i].count.get() : nullptr;
    flyCoins(number ? &number->object() : owned);
    if (plat::Object* notice = Notice.get()) notice->setShown(item_ >= 0 && !bought_ && t_ < kNoticeSeconds);
}

// The coins keep above the cards' buy buttons (the balance is at the top, the counts high on the
// cards), so a coin in flight never takes a tap meant for a button.
void ShopFeedback::flyCoins(plat::Object* to) {
    const plat::Vec2 screen = world().screenSize();
    const float scale = world().ui().scale(screen);
    plat::Object* from = Purse.get();
    for (std::size_t k = 0; k < Coins.size(); ++k) {
        plat::Object* coin = Coins[k].get();
        if (!coin) continue;
        const float s = (t_ - kCoinStagger * static_cast<float>(k)) / kCoinSeconds;
        const bool flying = bought_ && from && to && s >= 0 && s < 1;
        coin->setShown(flying);
        const plat::Object* layer = coin->parent().get();
        auto* r = coin->find<plat::UiRect>();
        const auto* layerRect = layer ? layer->find<plat::UiRect>() : nullptr;
        if (!flying || !r || !layerRect || scale <= 0) continue;
        const float e = s * s * (3 - 2 * s); // leaves and lands gently
        const plat::Vec2 a = centreOf(*from, screen), b = centreOf(*to, screen);
        const plat::Vec2 at = a + (b - a) * e - plat::Vec2{0, kArcHeight * scale * std::sin(kPi * s)};
        r->offset = (at - layerRect->rect(screen).min) * (1.0f / scale);
        r->size = kCoinSize * (s < 0.7f ? 1.0f : 1.0f - (s - 0.7f)); // sinks into the badge
    }
}

} // namespace game
