/*
 * Copies the hub's coin total, which Control raises on pickup, into the text when both are
 * present.
 */
#include "game/level/CoinCounter.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/level/GameMenu.h"

namespace orc {

void CoinCounter::update() {
    GameMenu* hub = GameMenu::of(runtime());
    auto* text = object()->get<TextMesh>();
    if (hub && text) text->text = std::to_string(hub->coins);
}

ORC_COMPONENT(CoinCounter, "CoinCounter")

} // namespace orc
