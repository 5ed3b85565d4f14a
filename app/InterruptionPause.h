#pragma once
// A level holds still when the player is called away: the window minimised, hidden or left for
// another one. The player comes back to the pause panel, not to a level that ran on.
namespace orc {

class Runtime;
class TouchRouter;

/// Remembers an interruption until the game next runs a frame, then pauses a running level by
/// tapping its pause button, as the player would. A level already paused, a result panel in
/// view (its pause button has gone) and a scene without a pause button are left as they are.
class InterruptionPause {
public:
    /// The player was called away.
    void interrupted() { due_ = true; }
    /// True while a pause waits for the next frame.
    bool due() const { return due_; }
    /// Before a frame that runs: the pause, if one is due. True when it tapped.
    bool beginFrame(Runtime& rt, TouchRouter& router);

private:
    bool due_ = false; ///< An interruption came since the last frame that ran.
};

} // namespace orc
