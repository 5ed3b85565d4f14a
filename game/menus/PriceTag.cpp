/*
 * Recolours a button's price and sprite by comparing the price text with the stored coins. The
 * comparison is repeated in update, so a balance changed elsewhere shows without any message. The
 * colours that update puts back are saved in start, which therefore has to run before the first
 * recolouring.
 */
#include "game/menus/PriceTag.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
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
        .field("richText", &PriceTag::richText)
        .field("richColor", &PriceTag::richColor);
}

bool PriceTag::unaffordable(const std::string& priceText, int32_t coins) {
    const auto price = readWholeNumber(priceText);
    // A price equal to the balance is affordable: 50 with 50 coins gives false. Text that is not a
    // number also gives false, so a button with its price cleared keeps its normal colours.
    return price && *price > coins;
}

void PriceTag::start() {
    if (auto* text = object()->get<TextMesh>()) richText = text->color;
    if (auto* sprite = graphicsOf(*object())) richColor = sprite->color;
}

void PriceTag::update() {
    Runtime& rt = runtime();
    auto* text = object()->get<TextMesh>();
    const bool poor = text && unaffordable(text->text, keys::Coins.get(rt.prefs()));
    if (text) text->color = poor ? poorText : richText;
    if (auto* sprite = graphicsOf(*object())) sprite->color = poor ? poorColor : richColor;
}

ORC_COMPONENT(PriceTag, "PriceTag")

} // namespace orc
