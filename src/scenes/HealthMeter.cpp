/*
 * Follows the player's health from the live Manage, paints the bar and number, and turns a fall
 * between two frames into a hit on a running record. OnFirstFrame has to set the starting level
 * before OnFrame compares against it. LossReason later reads the record through the meter's handle
 * and words it with lossReason.
 */
#include "scenes/HealthMeter.h"

#include "Script/Core/DragNShoot.h"
#include "Script/Core/Manage.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A boss's arrow takes more than an archer's from the same zone (head 90 or 70, body 70 or 50,
// legs 45 or 35): a single fall of health tells which kind struck.
bool bossDamage(std::int32_t zone, float fall) {
    const float archer = zone == 2 ? 70.0f : zone == 0 ? 50.0f : 35.0f;
    // A body fall of 70 is above 50 + 1 and so a boss's; a fall of 50 is not.
    return fall > archer + 1.0f;
}

} // namespace

plat::Color HealthMeter::colourFor(float share) {
    if (share > 0.5f) return plat::rgb(0x5cc24a);
    if (share > 0.3f) return plat::rgb(0xf0b429);
    return plat::rgb(0xd9412b);
}

void HealthMeter::OnFirstFrame() {
    const Manage* m = Manage::live();
    last_ = m ? m->Life : 100.0f;
    show(last_);
}

void HealthMeter::OnFrame() {
    const Manage* m = Manage::live();
    if (!m) return;
    // A rise is no hit; it only moves last_.
    if (m->Life < last_) {
        ++hits_.hits;
        plat::Object* control = world().find("BowController");
        const auto* drag = control ? control->find<DragNShoot>() : nullptr;
        hits_.lastZone = drag ? drag->hitNumber() : 0;
        hits_.lastByBoss = bossDamage(hits_.lastZone, last_ - m->Life);
    }
    last_ = m->Life;
    show(last_);
}

void HealthMeter::show(float life) {
    const float share = std::clamp(life / 100.0f, 0.0f, 1.0f);
    // Rounded up, so 0.4 health still reads 1 and 0 means none is left.
    const int whole = static_cast<int>(std::ceil(std::max(life, 0.0f)));
    // shown_ starts at -1, which a clamped life cannot equal, so the first call always paints.
    if (whole == shown_) return;
    shown_ = whole;
    if (plat::Object* fill = Fill.get()) {
        if (auto* r = fill->find<plat::UiRect>()) r->size.x = FullWidth * share;
        if (auto* p = fill->find<plat::Panel>()) p->color = colourFor(share);
        fill->setShown(share > 0.0f);
    }
    if (plat::Label* v = Value.get()) v->text = std::to_string(whole);
}

std::string lossReason(const HitRecord& hits) {
    if (hits.hits == 0) return "Your health ran out.";
    const char* where = hits.lastZone == 2 ? "your head" : hits.lastZone == 1 ? "your legs" : "your body";
    std::string line = hits.hits == 1 ? "One arrow" : std::to_string(hits.hits) + " arrows";
    line += " hit you; the ";
    line += hits.lastByBoss ? "boss's" : "last";
    line += " struck ";
    line += where;
    line += ".\nA shield from the item bar stops arrows.";
    return line;
}

void LossReason::OnFirstFrame() {
    plat::Object* meter = Meter.get();
    const auto* m = meter ? meter->find<HealthMeter>() : nullptr;
    if (plat::Label* l = Text.get()) l->text = lossReason(m ? m->hits() : HitRecord{});
}

} // namespace game
