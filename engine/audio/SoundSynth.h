#pragma once
// Sounds made in code at start-up instead of shipped as recorded files: a small mixer to write
// them with, and the book of named recipes that the audio device turns into buffers. The game
// writes its own recipes into the book (`ORC_SOUND`); the engine names none.
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

/// Sample rate of the made sounds, per second.
constexpr int kSynthRate = 22050;

/// A buffer of float samples, mixed into and then turned into 16-bit.
struct Mix {
    std::vector<float> s; ///< The samples, -1..1 when done.
    explicit Mix(float seconds);
    /// Adds a tone from `start` for `length` seconds: frequency glides f0 -> f1, amplitude
    /// falls exponentially by `decay` per second after a 5 ms attack. `shape` 0 sine, 1 soft
    /// square, 2 triangle. `wrap` carries what runs past the end round to the start (loops).
    void tone(float start, float length, float f0, float f1, float amp, float decay, int shape, bool wrap = false);
    /// Adds noise, low-passed by `smooth` (0..1, more is darker), falling by `decay` per second.
    void noise(float start, float length, float amp, float decay, float smooth, uint32_t seed);
    /// The samples as 16-bit, times `gain`, clipped.
    std::vector<int16_t> done(float gain = 1.0f) const;
};

/// The frequency of the note `semitonesFromA4` semitones above (below, when negative) A4.
float note(int semitonesFromA4);

/// Makes one sound's samples at `kSynthRate`.
using SoundRecipe = std::vector<int16_t> (*)();

/// Adds a named recipe to the book; a name given twice keeps its first recipe. Returns true so
/// that a registration can stand in a static initialiser.
bool addSoundRecipe(const std::string& name, SoundRecipe recipe);

/// The names in the book, in the order they were added.
const std::vector<std::string>& synthClipNames();

/// Mono 16-bit samples of a named sound at `kSynthRate`; empty for a name not in the book.
std::vector<int16_t> synthesizeClip(const std::string& name);

/// Registers `Recipe` (a function returning the samples) under the sound name `Name`.
#define ORC_SOUND(Recipe, Name)                                                                                        \
    namespace {                                                                                                        \
    [[maybe_unused]] const bool orcSound_##Recipe = ::orc::addSoundRecipe(Name, &Recipe);                              \
    }

} // namespace orc
