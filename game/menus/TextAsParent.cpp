/*
 * Copies the parent's name into its own TextMesh once, at start; a later rename is not followed.
 */
#include "game/menus/TextAsParent.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"

namespace orc {

void TextAsParent::declare(TypeBuilder<TextAsParent>&) {}

void TextAsParent::start() {
    Object* parent = object()->parent();
    if (!parent) return;
    if (auto text = object()->get<TextMesh>()) text->text = parent->name;
}

ORC_COMPONENT(TextAsParent, "TextAsParent")

} // namespace orc
