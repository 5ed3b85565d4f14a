#include "engine/platform/web/WebGamepads.h"

#include <emscripten.h>

namespace orc {

namespace {

/// Slots of the state the page writes: connected, stick x and y, the arrows up, down, left,
/// right, then south, start, left and right shoulder.
constexpr int kSlots = 11;

// The standard layout's buttons: 0 south, 4 and 5 shoulders, 9 start, 12 to 15 the arrows.
// clang-format off
EM_JS(void, readPads, (float* out), {
    var pads = (navigator.getGamepads ? navigator.getGamepads() : null) || [];
    var s = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
    for (var i = 0; i < pads.length; i++) {
        var p = pads[i];
        if (!p || p.connected === false) continue;
        s[0] = 1;
        var x = p.axes && p.axes.length > 0 ? p.axes[0] : 0;
        var y = p.axes && p.axes.length > 1 ? -p.axes[1] : 0;
        if (x * x + y * y > s[1] * s[1] + s[2] * s[2]) { s[1] = x; s[2] = y; }
        var held = function(k) {
            var b = p.buttons && p.buttons[k];
            return b && (b.pressed || b.value > 0.5) ? 1 : 0;
        };
        var map = [12, 13, 14, 15, 0, 9, 4, 5];
        for (var k = 0; k < map.length; k++) s[3 + k] = s[3 + k] | held(map[k]);
    }
    for (var j = 0; j < s.length; j++) HEAPF32[(out >> 2) + j] = s[j];
});
// clang-format on

} // namespace

GamepadState readWebGamepads() {
    float v[kSlots] = {};
    readPads(v);
    GamepadState s;
    s.connected = v[0] != 0.0f;
    s.stick = {v[1], v[2]};
    s.up = v[3] != 0.0f;
    s.down = v[4] != 0.0f;
    s.left = v[5] != 0.0f;
    s.right = v[6] != 0.0f;
    s.south = v[7] != 0.0f;
    s.start = v[8] != 0.0f;
    s.previous = v[9] != 0.0f;
    s.next = v[10] != 0.0f;
    return s;
}

} // namespace orc
