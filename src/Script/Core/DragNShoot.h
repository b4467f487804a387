#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/World.h"

#include <cstdint>

namespace game {

class Line;
class Manage;

// The player's control: press, drag and release to draw and shoot; drives the player's and the
// bow's poses and publishes the shot force for the preview and the arrow.
class DragNShoot : public plat::Behaviour {
  public:
    plat::ObjectHandle barlife;
    plat::ObjectHandle Mylife;

  private:
    plat::Ref<plat::Animator> BowAnim;
    plat::Ref<plat::Animator> PlayerAnim;

  public:
    plat::ObjectHandle Bow;
    plat::TemplateRef DeadPlayer;
    plat::Ref<plat::Body> rb;

  private:
    plat::Ref<Line> tl;

  public:
    plat::Vec2 minPower;
    plat::Vec2 maxPower;

  private:
    plat::Ref<plat::Camera> Cam;
    plat::Vec2 force;
    plat::Vec3 startPoint;
    plat::Vec3 endPoint;

  public:
    plat::ObjectHandle ThreeShotSprite;

  private:
    plat::Ref<game::Manage> Manage;
    bool Click = false;
    std::int32_t HitNumber = 0;
    bool RunBow = false;
    float HitTimer = 0.0f;

  public:
    plat::ObjectHandle ShotPoint;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    // The player's trigger area: enemy and boss arrows take health by the height they strike at.
    void OnTriggerEntry(const plat::TriggerEntry& entry) override;

    // Shows the health bar at the current health for a moment.
    void ShowBarlife();

    // Read-only views for tools and tests.
    bool clicking() const { return Click; }
    bool runningBow() const { return RunBow; }
    plat::Vec2 shotForce() const { return force; }
    std::int32_t hitNumber() const { return HitNumber; }
    float hitTimer() const { return HitTimer; }
    static void exposeFields();

  private:
    plat::Vec2 pointerWorld() const;
    void setPlayer(int code);
    void setBow(int code);
    plat::Routine idel();
    plat::Routine Endshowbarlife();
};

} // namespace game
