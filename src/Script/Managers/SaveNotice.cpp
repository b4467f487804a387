#include "Script/Managers/SaveNotice.h"

#include "Script/Core/SingleInstance.h"
#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace game {

plat::ObjectHandle SaveNotice::Instance;

void SaveNotice::OnCreated() {
    claimSingleInstance(Instance, *this);
}

std::string SaveNotice::wordsFor(const std::string& reason, bool triedAgain) {
    // The store's reasons name the file first and the system's own words last; the player needs
    // the last part ("No space left on device").
    const std::size_t colon = reason.rfind(": ");
    const std::string why = colon == std::string::npos ? reason : reason.substr(colon + 2);
    return "Progress could not be saved:\n" + why +
           (triedAgain ? "\nThe game will keep trying." : "\nPlay on, but nothing is kept.");
}

void SaveNotice::OnFrame() {
    if (!told_) {
        const plat::SettingsStore& store = world().store();
        const std::string& reason = store.saveFailure();
        if (reason.empty()) return;
        told_ = true;
        if (plat::Object* text = Text.get())
            if (auto* label = text->find<plat::Label>())
                label->text = wordsFor(reason, store.saveTriedAgain());
        if (plat::Object* box = Box.get()) box->setShown(true);
        shownFor_ = 0.0f;
        return;
    }
    if (shownFor_ < 0.0f) return;
    // Unscaled: a paused game must not keep the notice up for ever.
    shownFor_ += world().time().realDt;
    if (shownFor_ < kShownSeconds) return;
    shownFor_ = -1.0f;
    if (plat::Object* box = Box.get()) box->setShown(false);
}

} // namespace game
