#include "game/menus/PriceTag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/common/Placement.h"
#include "game/menus/MenuTexts.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

namespace {

/// The sprite that draws the button: the first child that has one.
SpriteRenderer* graphicsOf(Object& button) {
    for (auto& c : button.children())
        if (auto* s = c->get<SpriteRenderer>()) return s;
    return nullptr;
}

} // namespace

void PriceTag::declare(TypeBuilder<PriceTag>& b) {
    b.field("poorText", &PriceTag::poorText)
        .field("poorColor", &PriceTag::poorColor)
        .field("shakeTime", &PriceTag::shakeTime)
        .field("richText", &PriceTag::richText)
        .field("richColor", &PriceTag::richColor)
        .field("shake", &PriceTag::shake)
        .field("homeX", &PriceTag::homeX)
        .message("Refused", &PriceTag::Refused);
}

bool PriceTag::unaffordable(const std::string& priceText, int32_t coins) {
    const auto price = readWholeNumber(priceText);
    return price && *price > coins;
}

void PriceTag::start() {
    if (auto* text = object()->get<TextMesh>()) richText = text->color;
    if (auto* sprite = graphicsOf(*object())) richColor = sprite->color;
    homeX = object()->transform().localPosition().x;
}

void PriceTag::update() {
    Runtime& rt = runtime();
    auto* text = object()->get<TextMesh>();
    const bool poor = text && unaffordable(text->text, keys::Coins.get(rt.prefs()));
    if (text) text->color = poor ? poorText : richText;
    if (auto* sprite = graphicsOf(*object())) sprite->color = poor ? poorColor : richColor;

    if (shake <= 0.0f) return;
    shake = std::max(0.0f, shake - rt.deltaTime());
    // A quick side-to-side swing that dies away: the way a phone says "no".
    const float swing = shakeTime > 0.0f ? shake / shakeTime : 0.0f;
    setLocalX(object(), homeX + 0.08f * swing * std::sin(shake * 70.0f));
}

void PriceTag::Refused() { shake = shakeTime; }

ORC_COMPONENT(PriceTag, "PriceTag")

} // namespace orc
