#pragma once
// A sound on an object: a clip played once or looped.
#include <string>

#include "engine/core/Behaviour.h"

namespace orc {

/// Plays one clip through the runtime's audio device.
class AudioSource : public Behaviour {
public:
    std::string clip;         ///< Sound name, one of the recipes in the synthesiser's book.
    float volume = 1.0f;      ///< 0..1, before the global volume.
    bool loop = false;        ///< Plays again at its end.
    bool playOnAwake = false; ///< Starts by itself before its first frame.
    static void declare(TypeBuilder<AudioSource>& b);

    void start() override;
    /// Starts the clip (again, from its beginning).
    void play();
    void stop();
    bool isPlaying() const;
    ~AudioSource() override;

private:
    uint32_t handle_ = 0; ///< The playing sound, 0 for none.
};

} // namespace orc
