#pragma once
// Sound through OpenAL: the game's made sounds in buffers, a small pool of voices.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioDevice.h"

namespace orc {

/// Plays the clips of the synthesiser's book (`synthClipNames()`) on the default output device.
class AlAudioDevice : public AudioDevice {
public:
    /// Opens the default device and makes the sounds; null (with the reason in `error`) when
    /// there is no device to play on. With `makeSounds` false the sounds are made later, one by
    /// each `makeNextSound()` or each when it first plays, so that a page can spread the work.
    static std::unique_ptr<AlAudioDevice> open(std::string& error, bool makeSounds = true);
    /// Makes one sound of the book that is not made yet; false once every sound is made.
    bool makeNextSound();
    ~AlAudioDevice() override;

    uint32_t play(const std::string& clip, float volume, bool loop) override;
    void stop(uint32_t handle) override;
    bool playing(uint32_t handle) const override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;

private:
    AlAudioDevice() = default;
    /// One OpenAL source and the handle of the sound it plays.
    struct Voice {
        ALuint source = 0;   ///< The OpenAL source.
        uint32_t handle = 0; ///< 0 when free.
    };
    const Voice* voiceOf(uint32_t handle) const;
    /// Synthesises the named sound into a new buffer.
    ALuint makeSound(const std::string& name);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::unordered_map<std::string, ALuint> buffers_; ///< Clip name to its samples.
    std::vector<Voice> voices_;                       ///< Fixed pool.
    std::vector<ALuint> paused_;                      ///< Sources held by setPaused(true).
    uint32_t nextHandle_ = 1;                         ///< Never 0.
    size_t made_ = 0;                                 ///< Sounds of the book looked at by makeNextSound.
    bool background_ = false;                         ///< The game is in the background.
};

} // namespace orc
