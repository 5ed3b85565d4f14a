/*
 * Records a run by comparing what the game is about to see with what the last frame left behind,
 * and writing the input commands that lead from one to the other. Each frame needs beforeFrame,
 * then the frame itself, then afterFrame, which stores the state for the next comparison. Calls to
 * the wrapped clock during the frame add their own lines under the same frame number. text joins
 * the header, the frame lines, the results and a final dump; write puts that on disk.
 */
#include "app/ReplayRecorder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/JsonLine.h"
#include "engine/assets/Dump.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"

namespace orc {

namespace {

/// The joystick the input script's stick commands push: the first enabled one in the scene.
Joystick* scriptedStick(Runtime& rt) {
    for (Joystick* j : rt.componentsOf<Joystick>())
        if (j->enabled() && !j->object()->removing()) return j;
    return nullptr;
}

// Exact comparison of floats is intended: a pointer off by the smallest step would no longer give
// the same run.
bool sameInput(const Input& a, const Input& b) {
    return a.pointerDown == b.pointerDown && a.pointerHeld == b.pointerHeld && a.pointerUp == b.pointerUp &&
           a.pointer == b.pointer && a.anyKey == b.anyKey && a.anyKeyDown == b.anyKeyDown;
}

} // namespace

// Starting from the header's screen means the first frame writes a "screen" line only if the size
// has changed since. The clock keeps a plain pointer to this recorder, which must therefore stay
// at the same address while the clock is in use.
ReplayRecorder::ReplayRecorder(ReplayStart start) : start_(std::move(start)) {
    seen_.screen = start_.screen;
    clock_.owner = this;
}

// The wrapper holds a pointer to the real services, so they must outlive its use.
PlatformServices& ReplayRecorder::clock(PlatformServices& real) {
    clock_.real = &real;
    return clock_;
}

std::string ReplayRecorder::Clock::localDateTime() const {
    std::string now = real->localDateTime();
    // Only a changed text is written, so a game asking many times within one second adds one line
    // if the text counts whole seconds.
    if (now != owner->lastClock_) {
        owner->lastClock_ = now;
        owner->frames_ << owner->frame_ << " now " << now << "\n";
    }
    return now;
}

void ReplayRecorder::line(const std::string& command) { frames_ << frame_ << " " << command << "\n"; }

void ReplayRecorder::beforeFrame(Runtime& rt, int frame, double dt) {
    frame_ = frame;
    char seconds[40];
    // Seventeen significant digits bring a double back exactly; the nine used for floats would
    // not.
    std::snprintf(seconds, sizeof seconds, "%.17g", dt);
    line(std::string("dt ") + seconds);
    const Vec2 screen = rt.screen();
    // The size goes out before the pointer, whose fractions are worked out against this new size.
    if (screen != seen_.screen) {
        line("screen " + exactFloat(screen.x) + " " + exactFloat(screen.y));
        seen_.screen = screen;
    }
    pointerCommands(rt.input(), screen);
    keyCommands(rt.input());

    Joystick* stick = scriptedStick(rt);
    if (!stick) return;
    // A held stick is written when it is first held and again whenever it moves; a steady one adds
    // nothing. The old deflection counts only while the stick was held before.
    if (stick->held && (!seen_.stickHeld || stick->deflection != seen_.deflection))
        line("stick " + exactFloat(stick->deflection.x) + " " + exactFloat(stick->deflection.y));
    else if (!stick->held && seen_.stickHeld)
        line("stickend");
    if (stick->touched && (!seen_.touched || stick->centre != seen_.centre))
        line("grip " + exactFloat(stick->centre.x) + " " + exactFloat(stick->centre.y));
    else if (!stick->touched && seen_.touched)
        line("ungrip");
}

void ReplayRecorder::pointerCommands(const Input& now, const Vec2& screen) {
    const Input& was = seen_.input;
    const auto fx = screenFraction(now.pointer.x, screen.x), fy = screenFraction(now.pointer.y, screen.y);
    const std::string at = fx && fy ? *fx + " " + *fy : "";
    // The plain commands where they say it; what they cannot say is set as it is.
    std::vector<std::string> said;
    // A copy of the last input on which the same presses and releases are played, to see whether
    // the plain commands really end in the present state.
    Input model = was;
    auto press = [&] {
        said.push_back("press " + at);
        model.press(now.pointer);
    };
    auto release = [&] {
        said.push_back("release");
        model.release();
    };
    auto tap = [&] {
        press();
        if (!now.pointerHeld) release(); // down and up within the frame
    };
    // The order follows what can happen between two frames: a held finger moves, lifts, then
    // presses anew. A lift and a fresh press in one frame give "release" and then "press".
    if (was.pointerHeld) {
        if (now.pointer != was.pointer && !now.pointerDown) press(); // moved while held
        if (now.pointerUp) release();
        if (now.pointerDown) tap();
    } else if (now.pointerDown) {
        tap();
    }
    // Keys have their own commands, so they are made equal here and the comparison below judges
    // the pointer alone.
    model.anyKey = now.anyKey;
    model.anyKeyDown = now.anyKeyDown;
    // A point no fraction says exactly goes as pixels too.
    const bool pointSaid = !at.empty() || std::none_of(said.begin(), said.end(),
                                                       [](const std::string& c) { return c.rfind("press", 0) == 0; });
    // A pointer that moves without being held is such a case: no press says it, the model keeps
    // the old point, and the full "pointer" line is written.
    if (!sameInput(model, now) || !pointSaid)
        said = {"pointer " + std::to_string(int(now.pointerDown)) + " " + std::to_string(int(now.pointerHeld)) + " " +
                std::to_string(int(now.pointerUp)) + " " + exactFloat(now.pointer.x) + " " + exactFloat(now.pointer.y)};
    for (const std::string& s : said) line(s);
}

void ReplayRecorder::keyCommands(const Input& now) {
    const Input& was = seen_.input;
    // What "key" and "keyup" make of the last frame's keys.
    bool any = was.anyKey, down = false;
    std::vector<std::string> said;
    // A new key press while one was already held needs "keyup" first, giving "keyup" then "key". A
    // press and release within one frame gives "key" then "keyup".
    if (any && (!now.anyKey || now.anyKeyDown)) {
        said.push_back("keyup");
        any = false;
    }
    if (now.anyKeyDown || (now.anyKey && !any)) {
        said.push_back("key");
        down = !any;
        any = true;
    }
    if (!now.anyKey && any) {
        said.push_back("keyup");
        any = false;
    }
    // If a key is held now but was not before, and no press was flagged, "key" would flag one. The
    // line becomes "keys 1 0" instead.
    if (any != now.anyKey || down != now.anyKeyDown)
        said = {"keys " + std::to_string(int(now.anyKey)) + " " + std::to_string(int(now.anyKeyDown))};
    for (const std::string& s : said) line(s);
}

// Must run after the frame, so that changes the frame itself made to the input or the stick are
// not recorded as the player's.
void ReplayRecorder::afterFrame(Runtime& rt) {
    seen_.input = rt.input();
    if (Joystick* stick = scriptedStick(rt)) {
        seen_.stickHeld = stick->held;
        seen_.deflection = stick->deflection;
        seen_.touched = stick->touched;
        seen_.centre = stick->centre;
    } else {
        seen_.stickHeld = seen_.touched = false;
    }
}

// Kept apart from the frame lines so that the results follow them all, whenever they were noted.
void ReplayRecorder::noteResult(const Json& lineValue) { results_ << "# result " << jsonLine(lineValue) << "\n"; }

std::string ReplayRecorder::text(Runtime& rt) const {
    return replayHeader(start_) + frames_.str() + results_.str() + "# final dump " +
           jsonLine(Json{{"frame", frame_}, {"dump", dumpWorld(rt, {})}}) + "\n";
}

std::optional<std::string> ReplayRecorder::write(Runtime& rt, const std::string& path) const {
    // Written beside the target and then renamed, so a failed write leaves whatever stood at the
    // path before.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text(rt);
        // Closing flushes the last buffered bytes, so a failure there is caught by the check that
        // follows.
        out.close();
        if (!out) return "cannot write the replay " + path;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return "cannot write the replay " + path;
    }
    return std::nullopt;
}

} // namespace orc
