/*
 * Turns a clip name and its settings into a sound on the runtime's audio device, keeping just the
 * handle that play() returned; whether it still sounds is asked of the device.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Runtime.h"

namespace orc {

void AudioSource::declare(TypeBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::start() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    if (!object() || clip.empty()) return;
    AudioDevice& dev = runtime().audio();
    // A loop that still sounds is left alone, so repeated calls do not restart it; a one-shot
    // falls through, is stopped and begins again.
    if (handle_ && loop && dev.playing(handle_)) return;
    if (handle_) dev.stop(handle_);
    handle_ = dev.play(clip, volume, loop);
}

void AudioSource::stop() {
    if (handle_ && object()) runtime().audio().stop(handle_);
    handle_ = 0;
}

bool AudioSource::isPlaying() const { return handle_ && object() && object()->runtime().audio().playing(handle_); }

AudioSource::~AudioSource() {
    // A sound whose object went away stops with it (looped sounds would play on forever).
    if (handle_ && object() && loop) object()->runtime().audio().stop(handle_);
}

ORC_COMPONENT(AudioSource, "AudioSource")

} // namespace orc
