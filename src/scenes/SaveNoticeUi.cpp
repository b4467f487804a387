#include "scenes/Scenes.h"

#include "Script/Managers/SaveNotice.h"

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace game {

// A strip at the top of the screen, over every screen and the play, hidden until a save fails.
void buildSaveNotice(plat::World& w) {
    plat::Object& layer = w.spawn("SaveNoticeLayer");
    auto& lr = layer.add<plat::UiRect>();
    lr.stretch = true;
    lr.sortOrder = 1000;

    plat::Object& box = w.spawn("SaveNotice", layer.handle());
    auto& br = box.add<plat::UiRect>();
    br.anchor = plat::Anchor::Top;
    br.pivot = {0.5f, 0.0f};
    br.offset = {0, 20};
    br.size = {1200, 76};
    auto& panel = box.add<plat::Panel>();
    panel.color = plat::rgb(0x5a1e1e, 0.92f);
    panel.cornerRadius = 18.0f;
    panel.outline = plat::rgb(0xf6e7c1);
    panel.outlineWidth = 3.0f;
    box.setShown(false);

    plat::Object& text = w.spawn("SaveNoticeText", box.handle());
    text.add<plat::UiRect>().stretch = true;
    auto& label = text.add<plat::Label>();
    label.fontSize = 36;
    label.color = plat::rgb(0xfff4dc);

    SaveNotice& notice = layer.add<SaveNotice>();
    notice.Box = box.handle();
    notice.Text = text.handle();
}

} // namespace game
