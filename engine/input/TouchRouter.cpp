#include "engine/input/TouchRouter.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"

namespace orc {

namespace {

/// Joysticks that take fingers now: enabled, on an active object that stays.
std::vector<Joystick*> liveSticks(Runtime& rt) {
    std::vector<Joystick*> out;
    for (Joystick* j : rt.componentsOf<Joystick>())
        if (j->enabled() && !j->removing() && !j->object()->removing()) out.push_back(j);
    return out;
}

bool isLive(Runtime& rt, const Joystick* stick) {
    if (!stick) return false;
    for (Joystick* j : liveSticks(rt))
        if (j == stick) return true;
    return false;
}

} // namespace

bool TouchRouter::inZone(const Joystick& stick, const Vec2& at, const Vec2& screen) {
    const bool rightHalf = at.x >= screen.x * 0.5f;
    if (rightHalf != (stick.side == "right")) return false;
    return at.y >= screen.y * (1.0f - std::clamp(stick.area, 0.0f, 1.0f));
}

Vec2 TouchRouter::baseCentreFor(const Joystick& stick, const Vec2& at, const Vec2& screen) {
    // The base ring is drawn a little wider than the knob's travel.
    const float margin = std::min(stick.radius * screen.x * 1.25f, std::min(screen.x, screen.y) * 0.5f);
    return {std::clamp(at.x, margin, std::max(margin, screen.x - margin)),
            std::clamp(at.y, margin, std::max(margin, screen.y - margin))};
}

TouchRouter::Finger* TouchRouter::find(int64_t id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

bool TouchRouter::gripped(const Joystick* stick) const {
    for (const Finger& f : fingers_)
        if (f.stick.get() == stick) return true;
    return false;
}

void TouchRouter::refreshAnyKey(Runtime& rt) {
    rt.input().anyKey = keysHeld_ > 0 || !fingers_.empty() || tapFrames_ > 0;
}

void TouchRouter::fingerDown(Runtime& rt, int64_t id, const Vec2& at) {
    if (find(id)) fingerUp(rt, id);
    Finger f;
    f.id = id;
    f.at = at;
    const Vec2 screen = rt.screen();
    for (Joystick* j : liveSticks(rt)) {
        if (gripped(j) || !inZone(*j, at, screen)) continue;
        f.stick = j;
        j->touched = true;
        j->centre = baseCentreFor(*j, at, screen);
        // A finger takes over from the keyboard.
        if (keyPushed_.get() == j) keyPushed_.reset();
        break;
    }
    fingers_.push_back(f);

    // Every finger going down is a tap at its point, even while another finger is held.
    Input& in = rt.input();
    in.pointer = at;
    in.pointerDown = true;
    in.pointerHeld = true;
    in.anyKeyDown = true;
    refreshAnyKey(rt);
}

void TouchRouter::fingerMove(Runtime& rt, int64_t id, const Vec2& at) {
    Finger* f = find(id);
    if (!f) return;
    f->at = at;
    if (!fingers_.empty() && fingers_.back().id == id) rt.input().pointer = at;
}

void TouchRouter::fingerUp(Runtime& rt, int64_t id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    if (it == fingers_.end()) return;
    const bool wasPointer = std::next(it) == fingers_.end();
    if (Joystick* j = it->stick.get(); j && isLive(rt, j)) {
        j->touched = false;
        j->letGo();
    }
    // A click whose press and release fall between two frames is held for the coming frame,
    // so that the game sees a touch and not only a tap.
    if (it->fresh) tapFrames_ = std::max(tapFrames_, 2);
    fingers_.erase(it);
    Input& in = rt.input();
    if (fingers_.empty() && tapFrames_ == 0)
        in.release();
    else if (wasPointer && !fingers_.empty())
        in.pointer = fingers_.back().at;
    refreshAnyKey(rt);
}

void TouchRouter::key(Runtime& rt, bool down) {
    if (down) {
        ++keysHeld_;
        rt.input().anyKeyDown = true;
    } else if (keysHeld_ > 0) {
        --keysHeld_;
    }
    refreshAnyKey(rt);
}

void TouchRouter::tapAt(Runtime& rt, const Vec2& at) {
    Input& in = rt.input();
    in.pointer = at;
    in.pointerDown = true;
    in.pointerHeld = true;
    in.anyKeyDown = true;
    tapFrames_ = 2;
    refreshAnyKey(rt);
}

void TouchRouter::cancelAll(Runtime& rt) {
    for (Finger& f : fingers_)
        if (Joystick* j = f.stick.get(); j && isLive(rt, j)) {
            j->touched = false;
            j->letGo();
        }
    fingers_.clear();
    if (Joystick* j = keyPushed_.get(); j && isLive(rt, j)) j->letGo();
    keyPushed_.reset();
    keyStick_ = Vec2(0.0f);
    keysHeld_ = 0;
    tapFrames_ = 0;
    rt.input().release();
    refreshAnyKey(rt);
}

void TouchRouter::beginFrame(Runtime& rt) {
    // A key tap is seen going down in one frame and up in the next.
    if (tapFrames_ > 0 && --tapFrames_ == 0) {
        if (fingers_.empty()) rt.input().release();
        refreshAnyKey(rt);
    }
    for (Finger& f : fingers_) f.fresh = false;

    const Vec2 screen = rt.screen();
    const std::vector<Joystick*> sticks = liveSticks(rt);
    auto live = [&](const Joystick* j) { return std::find(sticks.begin(), sticks.end(), j) != sticks.end(); };
    for (Finger& f : fingers_) {
        Joystick* j = f.stick.get();
        if (!j) continue;
        if (!live(j)) { // switched off or hidden while held: it lets go of the finger
            j->touched = false;
            f.stick.reset();
            continue;
        }
        j->touched = true;
        const Vec2 d = j->deflectionFor(f.at, j->centre, j->radius * screen.x);
        // Resting inside the dead zone is not a move: the hero stands still.
        if (d == Vec2(0.0f))
            j->letGo();
        else
            j->push(d);
    }

    // The keyboard pushes the first joystick no finger holds.
    const bool keyActive = keyStick_ != Vec2(0.0f);
    Joystick* kp = keyPushed_.get();
    if (kp && !live(kp)) {
        keyPushed_.reset();
        kp = nullptr;
    }
    if (keyActive) {
        if (!kp)
            for (Joystick* j : sticks)
                if (!gripped(j)) {
                    kp = j;
                    keyPushed_ = j;
                    break;
                }
        if (kp) kp->push(keyStick_);
    } else if (kp) {
        kp->letGo();
        keyPushed_.reset();
    }
}

} // namespace orc
