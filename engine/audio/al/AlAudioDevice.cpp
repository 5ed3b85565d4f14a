/*
 * Plays synthesised clips through OpenAL: a clip name maps to one buffer, and a fixed pool of
 * sources plays those buffers. Opening sets up the device, then the context, then the voices;
 * buffers are filled during opening, step by step through makeNextSound(), or when a clip is first
 * played. Each started sound gets a fresh handle, which finds its voice until that voice is
 * stopped or reused. Sources waiting for the game to return from the background stand in paused_,
 * which play(), stop() and playing() consult beside the OpenAL state.
 */
#include "engine/audio/al/AlAudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/SoundSynth.h"

namespace orc {

namespace {
constexpr int kVoices = 24; ///< Enough for a busy level's shots and booms at once.
}

std::unique_ptr<AlAudioDevice> AlAudioDevice::open(std::string& error, bool makeSounds) {
    // The sound libraries print their own lines while probing for a device; the game says what
    // matters in one line of its own, so their chatter is kept off the terminal.
    std::fflush(stderr);
    // Descriptor 2 is copied, pointed at /dev/null just for the device probe, then put back; if
    // the copy or the open fails, stderr stays as it was.
    const int savedErr = dup(2);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (savedErr >= 0 && devNull >= 0) dup2(devNull, 2);
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (savedErr >= 0 && devNull >= 0) dup2(savedErr, 2);
    if (devNull >= 0) close(devNull);
    if (savedErr >= 0) close(savedErr);
    if (!dev) {
        error = "no audio device";
        return nullptr;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        error = "the audio device cannot be used";
        return nullptr;
    }
    std::unique_ptr<AlAudioDevice> a(new AlAudioDevice());
    // From here the object owns device and context, so the error return further down releases them
    // through the destructor.
    a->device_ = dev;
    a->context_ = ctx;
    if (makeSounds)
        while (a->makeNextSound()) {}
    for (int i = 0; i < kVoices; ++i) {
        Voice v;
        alGenSources(1, &v.source);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE); // no positions: every sound plays at the listener
        a->voices_.push_back(v);
    }
    // OpenAL keeps the first error until it is read, so this one check covers the buffer and
    // source calls above.
    if (alGetError() != AL_NO_ERROR) {
        error = "the audio device refused the game's sounds";
        return nullptr;
    }
    return a;
}

bool AlAudioDevice::makeNextSound() {
    const std::vector<std::string>& names = synthClipNames();
    while (made_ < names.size() && buffers_.count(names[made_])) ++made_;
    if (made_ >= names.size()) return false;
    makeSound(names[made_++]);
    return true;
}

ALuint AlAudioDevice::makeSound(const std::string& name) {
    const std::vector<int16_t> pcm = synthesizeClip(name);
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    alBufferData(buf, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kSynthRate);
    buffers_[name] = buf;
    return buf;
}

AlAudioDevice::~AlAudioDevice() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source; the context is likewise made non-current before it is destroyed.
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [name, buf] : buffers_) alDeleteBuffers(1, &buf);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
}

const AlAudioDevice::Voice* AlAudioDevice::voiceOf(uint32_t handle) const {
    // Free voices carry handle 0, so without this check a lookup of 0 would match one of them.
    if (!handle) return nullptr;
    for (const Voice& v : voices_)
        if (v.handle == handle) return &v;
    return nullptr;
}

uint32_t AlAudioDevice::play(const std::string& clip, float volume, bool loop) {
    auto b = buffers_.find(clip);
    if (b == buffers_.end()) {
        // A sound of the book not made yet (they are being made a few at a time) is made now.
        const std::vector<std::string>& names = synthClipNames();
        if (std::find(names.begin(), names.end(), clip) == names.end()) return 0;
        makeSound(clip);
        b = buffers_.find(clip);
    }
    Voice* chosen = nullptr;
    for (Voice& v : voices_) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A source chosen in the background has not been started, so its OpenAL state alone would
        // look free and a second sound would take it over.
        const bool held = std::find(paused_.begin(), paused_.end(), v.source) != paused_.end();
        if (state != AL_PLAYING && state != AL_PAUSED && !held) {
            chosen = &v;
            break;
        }
    }
    if (!chosen) return 0; // every voice busy: this sound is dropped
    alSourceStop(chosen->source);
    alSourcei(chosen->source, AL_BUFFER, static_cast<ALint>(b->second));
    alSourcef(chosen->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcei(chosen->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Overwrites the handle of the voice's finished sound, so a caller still holding the old one
    // no longer reaches this voice.
    chosen->handle = nextHandle_++;
    // After 4294967295 the counter wraps to 0, which means no sound, so it moves on to 1.
    if (nextHandle_ == 0) nextHandle_ = 1;
    if (background_)
        paused_.push_back(chosen->source); // starts when the game comes back
    else
        alSourcePlay(chosen->source);
    return chosen->handle;
}

void AlAudioDevice::stop(uint32_t handle) {
    for (Voice& v : voices_)
        if (v.handle == handle && handle) {
            alSourceStop(v.source);
            // Left in the list, the source would be started again by setPaused(false).
            paused_.erase(std::remove(paused_.begin(), paused_.end(), v.source), paused_.end());
            v.handle = 0;
        }
}

bool AlAudioDevice::playing(uint32_t handle) const {
    const Voice* v = voiceOf(handle);
    if (!v) return false;
    if (std::find(paused_.begin(), paused_.end(), v->source) != paused_.end()) return true;
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void AlAudioDevice::setMasterVolume(float volume) { alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f)); }

void AlAudioDevice::setPaused(bool paused) {
    if (paused == background_) return;
    background_ = paused;
    if (paused) {
        for (Voice& v : voices_) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(v.source);
                paused_.push_back(v.source);
            }
        }
    } else {
        // Voices paused midway resume where they were; those picked by play() in the background
        // start from their beginning.
        for (ALuint s : paused_) alSourcePlay(s);
        paused_.clear();
    }
}

} // namespace orc
