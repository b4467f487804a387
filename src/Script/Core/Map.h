#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/World.h"

#include <cstdint>
#include <vector>

namespace game {

class Manage;

// The paged level map: four pages of ten levels on a background that glides to the page shown,
// with page arrows and a back button. Opens on the page of the current level.
class Map : public plat::Behaviour {
  private:
    std::int32_t Number = 0;

  public:
    // One anchor per page. A widget background glides its layout offset to the anchor's offset;
    // any other background glides its world position to the anchor's.
    std::vector<plat::ObjectHandle> Target;
    plat::ObjectHandle MoveBackground;

  private:
    plat::Ref<game::Manage> Manage;

  public:
    plat::ObjectHandle Right;
    plat::ObjectHandle Left;
    // 0 the main menu page, 1 the level page.
    std::vector<plat::ObjectHandle> Menu;
    plat::ObjectHandle Exit;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void RightButton();
    void LeftButton();
    void ExitButton();

    // Read-only views for tools and tests.
    std::int32_t page() const { return Number; }
    static void exposeFields();

  private:
    void pageTurnSound() const;
};

} // namespace game
