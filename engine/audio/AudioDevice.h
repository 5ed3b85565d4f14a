#pragma once
// The sound card as the engine sees it; a null device keeps headless runs silent.
#include <cstdint>
#include <string>

namespace orc {

/// Plays named clips. Handles are never 0.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts `clip` at `volume` (0..1), once or looped; 0 when it cannot play.
    virtual uint32_t play(const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(uint32_t handle) = 0;
    virtual bool playing(uint32_t handle) const = 0;
    /// The global volume, 0..1.
    virtual void setMasterVolume(float volume) = 0;
    /// Holds or resumes every sound (the game went to the background and back).
    virtual void setPaused(bool paused) = 0;
};

/// Plays nothing.
class NullAudioDevice : public AudioDevice {
public:
    uint32_t play(const std::string&, float, bool) override { return 0; }
    void stop(uint32_t) override {}
    bool playing(uint32_t) const override { return false; }
    void setMasterVolume(float) override {}
    void setPaused(bool) override {}
};

} // namespace orc
