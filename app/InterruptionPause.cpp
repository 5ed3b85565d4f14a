#include "app/InterruptionPause.h"

#include "engine/core/Runtime.h"
#include "engine/input/ScreenPoint.h"
#include "engine/input/TouchRouter.h"

namespace orc {

bool InterruptionPause::beginFrame(Runtime& rt, TouchRouter& router) {
    if (!due_) return false;
    due_ = false;
    // A second tap would resume a level the player had paused himself.
    if (rt.timeScale() == 0.0f) return false;
    Object* pause = rt.find("b_pause");
    if (!pause) return false;
    const auto at = screenPointOf(rt, *pause);
    if (!at) return false;
    router.tapAt(rt, *at);
    return true;
}

} // namespace orc
