#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Renderers.h"

namespace game {

// The drag line: two points while the pointer is held, none otherwise.
class Line : public plat::Behaviour {
  public:
    plat::Ref<plat::LineRenderer> lr;

    void OnCreated() override { lr = object().handle(); }

    void RenderLine(plat::Vec3 startPoint, plat::Vec3 endPoint) {
        plat::LineRenderer* line = lr.get();
        if (!line) return;
        line->setPointCount(2);
        line->setPoint(0, startPoint.xy());
        line->setPoint(1, endPoint.xy());
    }
    void EndLine() {
        if (plat::LineRenderer* line = lr.get()) line->setPointCount(0);
    }
};

} // namespace game
