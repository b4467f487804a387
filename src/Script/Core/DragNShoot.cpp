/*
 * Turns a press, hold and release into a drawn bow and a shot, and takes the player's health when
 * an opponent's arrow enters the trigger. Click means a drag is being drawn, while RunBow keeps
 * the bow in view from the press until shortly after the release. OnFrame handles a win first,
 * then a hit, and acts on the pointer only when neither holds. Drag, force, hit and Lose reach the
 * other behaviours through Manage, so Drag must change along with Click.
 */
#include "Script/Core/DragNShoot.h"

#include "Script/Core/Line.h"
#include "Script/Core/Manage.h"

#include "platform/Inspect.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <cmath>

namespace game {

void DragNShoot::OnCreated() {
    Manage = game::Manage::Instance;
}

void DragNShoot::OnFirstFrame() {
    if (plat::Object* bow = Bow.get()) BowAnim = bow->handle();
    if (plat::Object* player = world().find("Player")) PlayerAnim = player->handle();
    if (plat::Camera* cam = world().mainCamera()) Cam = cam->object().handle();
    // The Line is looked up on this same object, so both behaviours must sit on it for the drag
    // line to show.
    tl = object().handle();
    if (game::Manage* m = Manage.get()) {
        m->SelectLevel = false;
        m->shotpoint = ShotPoint;
        // A drag ended by the last level's win or a hit must not show its dots in this one.
        m->Drag = false;
    }
}

plat::Vec2 DragNShoot::pointerWorld() const {
    plat::Camera* cam = Cam.get();
    plat::Vec2 screen = world().pointer().screen;
    return cam ? cam->screenToWorld(screen, world().screenSize()) : world().screenToWorld(screen);
}

void DragNShoot::setPlayer(int code) {
    if (plat::Animator* a = PlayerAnim.get()) a->setParameter("Player", code);
}

void DragNShoot::setBow(int code) {
    if (plat::Animator* a = BowAnim.get()) a->setParameter("Bow", code);
}

void DragNShoot::OnFrame() {
    game::Manage* m = Manage.get();
    if (!m) return;
    Line* line = tl.get();
    const plat::PointerState& pointer = world().pointer();

    // A won level or a hit ends any drag, and with it the preview: no finger is drawing any more.
    if (m->Win) {
        Click = false;
        RunBow = false;
        m->Drag = false;
        if (line) line->EndLine();
        setPlayer(0);
        return;
    }

    if (plat::Object* sprite = ThreeShotSprite.get()) sprite->setShown(m->Three);

    if (m->hit) {
        Click = false;
        RunBow = false;
        m->Drag = false;
        if (line) line->EndLine();
        // The numbers are zones set by OnTriggerEntry: 2 high, 0 middle, 1 low. Enemy numbers its
        // zones differently, with 1 for the middle and 0 for the low one.
        if (HitNumber == 2)
            setPlayer(4);
        else if (HitNumber == 1)
            setPlayer(3);
        else if (HitNumber == 0)
            setPlayer(2);
        // OnTriggerEntry resets HitTimer, so a second strike during the reaction restarts the half
        // second.
        HitTimer += world().time().dt;
        if (HitTimer >= 0.5f) m->hit = false;
        return;
    }

    if (RunBow) {
        setPlayer(1);
        if (plat::Object* bow = Bow.get()) bow->setShown(true);
        // After the release Click is off but RunBow is still on, so the bow shows its released
        // pose until idel lets it be put away.
        setBow(Click ? 0 : 1);
    }
    if (!RunBow && !Click) {
        if (plat::Object* bow = Bow.get()) bow->setShown(false);
        setPlayer(0);
    }

    if (pointer.pressed) {
        plat::Vec2 p = pointerWorld();
        startPoint = {p.x, p.y, 0.0f};
        // Once the archer has fallen there is no one to draw the bow.
        if (p.y > -3.4f && !world().ui().selected() && ShotPoint.alive()) {
            Click = true;
            RunBow = true;
            force = {0.0f, 0.0f};
            startPoint.z = 15.0f;
            m->Drag = true;
        }
    }

    if (pointer.held && Click && !m->Win) {
        plat::Vec2 p = pointerWorld();
        if (line) line->RenderLine(startPoint, {p.x, p.y, 15.0f});
    }

    if (pointer.released && !m->hit && Click && !m->Win) {
        setBow(1);
        plat::Vec2 p = pointerWorld();
        endPoint = {p.x, p.y, 15.0f};
        if (line) line->EndLine();
        // When newArrow runs, Manage holds the force stored on an earlier frame, because the block
        // that updates it comes later and is skipped once Click is cleared.
        m->newArrow();
        m->Drag = false;
        StartRoutine(idel());
        Click = false;
    }

    if (Click) {
        plat::Vec2 p = pointerWorld();
        endPoint = {p.x, p.y, 15.0f};
        // The pull runs from the pointer back to the press point, so dragging left and down gives
        // positive x and y.
        plat::Vec2 v{startPoint.x - p.x, startPoint.y - p.y};
        if (v.x < minPower.x)
            v.x = minPower.x;
        else if (v.x > maxPower.x)
            v.x = maxPower.x;
        if (v.y < minPower.y)
            v.y = minPower.y;
        else if (v.y > maxPower.y)
            v.y = maxPower.y;
        // A steep pull gets some forward reach: (0.2, 2) becomes (1.2, 2). This comes after the
        // clamp, so maxPower.x doesn't limit the sum.
        if (v.y > 1.5f && v.x < 0.5f) v.x += 1.0f;
        force = {std::abs(v.x), std::abs(v.y)};
        m->force = force;
    }
}

void DragNShoot::OnTriggerEntry(const plat::TriggerEntry& entry) {
    plat::Object* arrow = entry.other.get();
    if (!arrow || arrow->removalRequested()) return;
    const bool boss = arrow->tag() == "BossArrow";
    if (!boss && arrow->tag() != "EnemyArrow") return;
    game::Manage* m = Manage.get();
    if (!m) return;

    HitTimer = 0.0f;
    const plat::Vec3 self = object().position();
    const float a = arrow->position().y;
    float damage = 0.0f;
    // Heights are measured from this object's origin: at 0.2 above, an ordinary arrow costs 70, at
    // 0.1 above it costs 50, and at 0.5 below it costs 35.
    if (a >= self.y + 0.13f) {
        HitNumber = 2;
        damage = boss ? 90.0f : 70.0f;
    } else if (a >= self.y - 0.3f) {
        HitNumber = 0;
        damage = boss ? 70.0f : 50.0f;
    } else {
        HitNumber = 1;
        damage = boss ? 45.0f : 35.0f;
    }
    m->Life -= damage;
    m->hit = true;

    // Death is final: an arrow that lands after the level is lost (a second arrow of the same volley,
    // or one still in flight) takes health but must not die again, or the loss would be counted twice
    // towards the advertisement and a second body would fall.
    if (m->Life <= 0.0f && !m->Lose) {
        world().remove(arrow->handle());
        plat::ObjectHandle dead = world().create(DeadPlayer, self);
        if (plat::Object* body = dead.get())
            if (auto* b = body->findInTree<plat::Body>()) b->setVelocity({-1.0f, 3.0f});
        m->Lose = true;
        m->Losegame();
        if (plat::Object* player = world().find("Player")) world().remove(player->handle());
    }
    ShowBarlife();
}

void DragNShoot::ShowBarlife() {
    game::Manage* m = Manage.get();
    if (!m) return;
    // Full health is taken as 100, so 65 left scales the fill to 0.65 of its width.
    if (plat::Object* fill = Mylife.get()) fill->setLocalScale({m->Life / 100.0f, 1.0f, 1.0f});
    if (plat::Object* bar = barlife.get()) bar->setShown(true);
    StartRoutine(Endshowbarlife());
}

// The reaction lasts 0.5 seconds, less than this wait, so finding hit set here normally means a
// later strike, whose own routine will hide the bar.
plat::Routine DragNShoot::Endshowbarlife() {
    co_await plat::Wait{0.75};
    game::Manage* m = Manage.get();
    if (m && !m->hit)
        if (plat::Object* bar = barlife.get()) bar->setShown(false);
}

plat::Routine DragNShoot::idel() {
    co_await plat::Wait{0.4};
    // A new drag begun within the 0.4 seconds keeps the bow out; its own release starts the next
    // wait.
    if (!Click) RunBow = false;
}

void DragNShoot::exposeFields() {
    plat::FieldTable& t = plat::FieldTable::global();
    auto view = [&](const char* name, auto get) {
        // The getter is captured by value because the stored function is called after exposeFields
        // has returned.
        t.add("DragNShoot", name, [get](plat::World& w) -> plat::Value {
            DragNShoot* d = plat::firstLive<DragNShoot>(w);
            return d ? plat::toValue(get(*d)) : plat::Value{};
        });
    };
    view("Click", [](const DragNShoot& d) { return d.Click; });
    view("RunBow", [](const DragNShoot& d) { return d.RunBow; });
    view("force", [](const DragNShoot& d) { return d.force; });
    view("HitNumber", [](const DragNShoot& d) { return d.HitNumber; });
    view("HitTimer", [](const DragNShoot& d) { return d.HitTimer; });
    view("startPoint", [](const DragNShoot& d) { return d.startPoint; });
    view("endPoint", [](const DragNShoot& d) { return d.endPoint; });
    view("minPower", [](const DragNShoot& d) { return d.minPower; });
    view("maxPower", [](const DragNShoot& d) { return d.maxPower; });
    view("barlife", [](const DragNShoot& d) {
        const plat::Object* bar = d.barlife.get();
        return bar && bar->shownSelf();
    });
    view("Mylife", [](const DragNShoot& d) {
        const plat::Object* fill = d.Mylife.get();
        return fill ? fill->localScale().xy() : plat::Vec2{};
    });
}

} // namespace game
