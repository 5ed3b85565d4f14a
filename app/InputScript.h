#pragma once
// Scripted input: "FRAME COMMAND ARGS" lines, applied at the start of their frame.
#include <functional>
#include <string>
#include <vector>

namespace orc {

class Runtime;

/// One line of an input script.
struct InputCommand {
    int frame = 0; ///< Frame at whose start it applies.
    /// tap, tapobj, press, release, key, keyup, stick, stickend; a replay's own: dt S, now
    /// DATE TIME, screen W H, grip PX PY (the joystick's base shows there), ungrip, pointer DOWN
    /// HELD UP PX PY (the pointer as it is), keys ANY DOWN; PX PY are pixels, not fractions.
    std::string name;
    std::vector<float> numbers; ///< Numeric arguments.
    std::string text;           ///< The object path of tapobj, the date and time of now.
    double seconds = 0.0;       ///< The frame time of dt, read to the last digit.
    int line = 0;               ///< Line in the file, for messages.
};

/// Commands read from a script, and a message for each line that could not be read.
struct InputScript {
    std::vector<InputCommand> commands;
    std::vector<std::string> problems;
};

/// Reads a script from text.
InputScript parseInputScript(const std::string& text);

/// Plays a script into a runtime, frame by frame. The commands that set the run's frame time,
/// clock and screen (dt, now, screen) are the runner's: the player leaves them.
class InputPlayer {
public:
    /// Takes the script's commands in frame order (lines of one frame in the order written).
    explicit InputPlayer(InputScript script);
    /// Applies the commands of `frame` (and lets go of a tap of the previous frame).
    /// `onError` gets a message for each command that could not be applied. Frames are meant to
    /// come in rising order; each call then costs what its own commands cost, however long the
    /// script is.
    void apply(Runtime& rt, int frame, const std::function<void(const std::string&)>& onError);

private:
    InputScript script_;
    size_t next_ = 0;    ///< The first command not yet passed: the cursor into the sorted list.
    int releaseAt_ = -1; ///< Frame at which a tap lets go.
};

} // namespace orc
