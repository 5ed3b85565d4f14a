/*
 * Reads scripted input from text and plays it into a runtime. Parsing turns each usable line into
 * a command and each bad one into a message; the player sorts the commands by frame and, called
 * once per frame, carries out those of that frame on the runtime's Input or on a joystick. Parsing
 * checks the argument counts, and the player indexes the numbers relying on that. The player has
 * no branch for dt, now and screen, so they pass without effect here.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/input/Picking.h"
#include "engine/physics/Collider.h"

namespace orc {

namespace {

// Strips carriage returns too, so a script with Windows line endings reads the same; a blank text
// gives an empty one.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

/// The whole text as a finite float; false for anything else (inf and nan included: no screen
/// point or stick deflection is infinite).
bool parseNumber(const std::string& s, float& out) {
    // std::stof throws when there is no number or it is out of range, and stops quietly at
    // trailing text; the catch handles the first, comparing `used` the second, so "12px" is
    // refused. `out` may be changed even when the result is false.
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

/// The whole text as a finite, non-negative double (a frame's real time).
bool parseSeconds(const std::string& s, double& out) {
    // Zero is accepted, a negative time is not. Two numbers, as in "0.1 0.2", fail because reading
    // stops at the space.
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0.0;
    } catch (...) {
        return false;
    }
}

/// The whole text as a frame number 1..INT_MAX ("12", also "12.0" or "1.2e1"); false for
/// anything else. Read as a double: a float would take 16777217 for 16777216.
bool parseFrame(const std::string& s, int& out) {
    try {
        size_t used = 0;
        const double d = std::stod(s, &used);
        // The range test is written as a negation so that NaN fails it as well. It must come
        // before the cast, since converting a double outside the range of int is undefined.
        if (used != s.size() || !(d >= 1.0 && d <= std::numeric_limits<int>::max()) || d != std::floor(d)) return false;
        out = static_cast<int>(d);
        return true;
    } catch (...) {
        return false;
    }
}

/// Objects whose path ends with the names of `path` ("speed/buyS").
std::vector<Object*> matchPath(Runtime& rt, const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    std::string p;
    while (std::getline(ss, p, '/')) parts.push_back(p);
    std::vector<Object*> out;
    if (parts.empty()) return out;
    rt.forEachActive([&](Object& o) {
        const Object* cur = &o;
        // Compares from the last name upwards: for "speed/buyS" the object must be named buyS and
        // its parent speed, and whatever lies above is ignored. Running out of parents before the
        // names are used up is no match.
        for (size_t i = parts.size(); i-- > 0;) {
            if (!cur || cur->name != parts[i]) return;
            if (i > 0) cur = cur->parent();
        }
        if (!o.removing()) out.push_back(&o);
    });
    return out;
}

/// The frame after `frame`; the last frame a script can name has none, so its tap stays down.
int nextFrame(int frame) { return frame < std::numeric_limits<int>::max() ? frame + 1 : -1; }

// Aims at the middle of an enabled collider, which can lie away from the object's own position;
// without one the position has to do.
Vec3 tapPoint(Object& o) {
    if (auto c = o.get<Collider>(); c && c->enabled()) return c->worldBox().center;
    return o.transform().position();
}

} // namespace

// A bad line is reported and skipped and reading goes on, so one pass collects the problems of the
// whole script.
InputScript parseInputScript(const std::string& text) {
    InputScript s;
    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A # starts a comment anywhere in the line, even inside an object name. Blank and comment
        // lines still count in `lineNo`, so messages match the file.
        const auto hash = raw.find('#');
        std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        std::stringstream ls(line);
        std::string frameText, name;
        ls >> frameText >> name;
        auto bad = [&](const std::string& why) {
            s.problems.push_back("input line " + std::to_string(lineNo) + ": " + why + ": " + line);
        };
        int frame = 0;
        if (!parseFrame(frameText, frame)) {
            bad("the line must start with a frame number (1 to " + std::to_string(std::numeric_limits<int>::max()) +
                ")");
            continue;
        }
        InputCommand cmd;
        cmd.frame = frame;
        cmd.name = name;
        cmd.line = lineNo;
        // The remainder is kept as one text, so an object path or a date may contain spaces.
        std::string rest;
        std::getline(ls, rest);
        rest = trim(rest);
        // Commands with plain numbers set their count here and go on to the shared check below;
        // dt, now and tapobj store their argument themselves and continue.
        size_t wanted = 0;
        if (name == "tap" || name == "press" || name == "stick" || name == "screen" || name == "grip" || name == "keys")
            wanted = 2;
        else if (name == "release" || name == "key" || name == "keyup" || name == "stickend" || name == "ungrip")
            wanted = 0;
        else if (name == "pointer")
            wanted = 5;
        else if (name == "dt") {
            if (!parseSeconds(rest, cmd.seconds)) {
                bad("dt takes the frame's time in seconds");
                continue;
            }
            s.commands.push_back(cmd);
            continue;
        } else if (name == "now") {
            if (rest.empty()) {
                bad("now takes a date and time");
                continue;
            }
            cmd.text = rest;
            s.commands.push_back(cmd);
            continue;
        } else if (name == "tapobj") {
            if (rest.empty()) {
                bad("tapobj needs an object name");
                continue;
            }
            cmd.text = rest;
            s.commands.push_back(cmd);
            continue;
        } else {
            bad("unknown command \"" + name + "\"");
            continue;
        }
        std::stringstream as(rest);
        std::string tok;
        bool ok = true;
        while (as >> tok) {
            float v;
            if (!parseNumber(tok, v))
                ok = false;
            else
                cmd.numbers.push_back(v);
        }
        // Guards the player's unchecked indexing: "5 tap 0.5" has one number instead of two and is
        // dropped, and so is "7 release 1", which should have none.
        if (!ok || cmd.numbers.size() != wanted) {
            bad(name + " takes " + std::to_string(wanted) + " numbers");
            continue;
        }
        s.commands.push_back(cmd);
    }
    return s;
}

InputPlayer::InputPlayer(InputScript script) : script_(std::move(script)) {
    // Stable, because the order within a frame matters: a press and a release written for the same
    // frame must not change places. The cursor and the binary search in apply both need this
    // sorting.
    std::stable_sort(script_.commands.begin(), script_.commands.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.frame < b.frame; });
}

void InputPlayer::apply(Runtime& rt, int frame, const std::function<void(const std::string&)>& onError) {
    Input& in = rt.input();
    const Vec2 screen = rt.screen();
    // Done before the frame's own commands, so taps at frames 5 and 6 work: frame 6 lets go of the
    // first, then presses again and sets the release to 7. Only the exact frame matches, so the
    // caller must not skip the one after a tap.
    if (releaseAt_ == frame) {
        in.release();
        releaseAt_ = -1;
    }
    // With commands at frames 3, 3 and 7, playing frame 3 leaves the cursor at index 2, frame 4
    // runs nothing and frame 7 runs the last. Playing frame 3 again finds a passed command at
    // frame 3 and moves the cursor back to index 0.
    const std::vector<InputCommand>& commands = script_.commands;
    // A frame at or before one already played (a caller starting over) looks its place up again.
    if (next_ > 0 && commands[next_ - 1].frame >= frame)
        next_ = static_cast<size_t>(std::lower_bound(commands.begin(), commands.end(), frame,
                                                     [](const InputCommand& c, int f) { return c.frame < f; }) -
                                    commands.begin());
    while (next_ < commands.size() && commands[next_].frame < frame) ++next_;
    // The cursor also advances on `continue`, so a command that failed is reported once and not
    // tried again.
    for (; next_ < commands.size() && commands[next_].frame == frame; ++next_) {
        const InputCommand& c = commands[next_];
        const std::string where = "input line " + std::to_string(c.line) + ": ";
        if (c.name == "tap" || c.name == "press") {
            // The numbers are fractions of the screen: on 540x960, "0.5 0.25" presses at pixel
            // (270, 240).
            in.press({c.numbers[0] * screen.x, c.numbers[1] * screen.y});
            if (c.name == "tap") releaseAt_ = nextFrame(frame);
        } else if (c.name == "release") {
            in.release();
        } else if (c.name == "key") {
            // anyKeyDown marks the moment of going down, so a second key command while a key is
            // held does not raise it again.
            if (!in.anyKey) in.anyKeyDown = true;
            in.anyKey = true;
        } else if (c.name == "keyup") {
            in.anyKey = false;
        } else if (c.name == "tapobj") {
            Camera* cam = mainCamera(rt);
            if (!cam) {
                onError(where + "no main camera to tap through");
                continue;
            }
            Object* best = nullptr;
            // Several objects may match the path; the one nearest to the camera is tapped, and on
            // a tie the first found stays.
            float bestDepth = std::numeric_limits<float>::max();
            Vec2 bestPixel(0.0f);
            for (Object* o : matchPath(rt, c.text)) {
                const Vec3 p = tapPoint(*o);
                auto px = cam->worldToScreen(p, screen);
                // Skips objects the camera gives no pixel for and those outside the screen; a
                // point exactly on the edge still counts.
                if (!px || px->x < 0 || px->y < 0 || px->x > screen.x || px->y > screen.y) continue;
                const float depth = glm::length(p - cam->object()->transform().position());
                if (depth < bestDepth) {
                    bestDepth = depth;
                    best = o;
                    bestPixel = *px;
                }
            }
            if (!best) {
                onError(where + "no active object \"" + c.text + "\" on screen");
                continue;
            }
            in.press(bestPixel);
            releaseAt_ = nextFrame(frame);
        } else if (c.name == "pointer") {
            // The pointer exactly as a window left it: went down, held, went up, where (pixels).
            in.pointerDown = c.numbers[0] != 0.0f;
            // Any number but zero means true. The state is written directly rather than through
            // press and release, so "1 1 0 270 240" sets down and held at pixel (270, 240).
            in.pointerHeld = c.numbers[1] != 0.0f;
            in.pointerUp = c.numbers[2] != 0.0f;
            in.pointer = {c.numbers[3], c.numbers[4]};
        } else if (c.name == "keys") {
            // Sets both states as given, without the held check that the key command makes.
            in.anyKey = c.numbers[0] != 0.0f;
            in.anyKeyDown = c.numbers[1] != 0.0f;
        } else if (c.name == "stick" || c.name == "stickend" || c.name == "grip" || c.name == "ungrip") {
            // The first enabled joystick that is not being removed takes the command; any others
            // are left alone.
            Joystick* joy = nullptr;
            for (Joystick* j : rt.componentsOf<Joystick>())
                if (j->enabled() && !j->object()->removing()) {
                    joy = j;
                    break;
                }
            if (!joy) {
                onError(where + "no joystick in the scene");
                continue;
            }
            if (c.name == "stick") {
                joy->push({c.numbers[0], c.numbers[1]});
            } else if (c.name == "stickend") {
                joy->letGo();
            } else if (c.name == "grip") {
                // A finger rests on it: where its base shows (pixels).
                joy->touched = true;
                joy->centre = {c.numbers[0], c.numbers[1]};
            } else {
                // Clears only the touch and leaves the centre where it was, while stickend goes
                // through the joystick's own letGo.
                joy->touched = false;
            }
        }
    }
}

} // namespace orc
