/*
 * Polls the scene name each frame and, when it differs from the one last handled, swaps the clip
 * of the AudioSource beside it.
 */
#include "game/menus/SceneMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/level/GameMenu.h"

namespace orc {

void SceneMusic::declare(TypeBuilder<SceneMusic>& b) {
    b.field("menu", &SceneMusic::menu).field("level", &SceneMusic::level).field("scene", &SceneMusic::scene);
}

void SceneMusic::update() {
    Runtime& rt = runtime();
    if (rt.sceneName() == scene) return;
    scene = rt.sceneName();
    auto* source = object()->get<AudioSource>();
    if (!source) return;
    const std::string& tune = GameMenu::of(rt) ? level : menu;
    if (tune.empty() || source->clip == tune) return;
    // Read before stop(), which would lose the answer; a source that was silent gets the new clip
    // but stays silent.
    const bool wasPlaying = source->isPlaying() || source->playOnAwake;
    source->stop();
    source->clip = tune;
    if (wasPlaying) source->play();
}

ORC_COMPONENT(SceneMusic, "SceneMusic")

} // namespace orc
