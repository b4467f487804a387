#include "scenes/Scenes.h"

#include "Script/Managers/SaveNotice.h"

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace game {

// A small card in the bottom right corner, over every screen and the play, hidden until a save
// fails. There it is clear of every screen's title and buttons, the HUD, the item bar and the
// banner, on a screen as narrow as 16:9 or as wide as a phone's.
void buildSaveNotice(plat::World& w) {
    plat::Object& layer = w.spawn("SaveNoticeLayer");
    auto& lr = layer.add<plat::UiRect>();
    lr.stretch = true;
    lr.sortOrder = 1000;

    plat::Object& box = w.spawn("SaveNotice", layer.handle());
    auto& br = box.add<plat::UiRect>();
    br.anchor = plat::Anchor::BottomRight;
    br.pivot = {1.0f, 1.0f};
    br.offset = {-16, -3};
    br.size = {560, 122};
    auto& panel = box.add<plat::Panel>();
    panel.color = plat::rgb(0x5a1e1e, 0.92f);
    panel.cornerRadius = 18.0f;
    panel.outline = plat::rgb(0xf6e7c1);
    panel.outlineWidth = 3.0f;
    box.setShown(false);

    plat::Object& text = w.spawn("SaveNoticeText", box.handle());
    text.add<plat::UiRect>().stretch = true;
    auto& label = text.add<plat::Label>();
    label.fontSize = 30;
    label.color = plat::rgb(0xfff4dc);

    SaveNotice& notice = layer.add<SaveNotice>();
    notice.Box = box.handle();
    notice.Text = text.handle();
}

} // namespace game
