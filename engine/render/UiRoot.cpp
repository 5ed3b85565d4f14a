/*
 * Searches from an object up through its parents; a disabled UiRoot does not end the search.
 */
#include "engine/render/UiRoot.h"

#include "engine/core/Object.h"

namespace orc {

void UiRoot::declare(TypeBuilder<UiRoot>& /*b*/) {}

bool underUi(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (auto ui = p->get<UiRoot>(); ui && ui->enabled()) return true;
    return false;
}

ORC_COMPONENT(UiRoot, "UiRoot")

} // namespace orc
