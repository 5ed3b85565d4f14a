/*
 * Redraws a shop button from the level stored under its parent's name. This happens at start and
 * on the Show message, which the menu sends after a purchase, so ItemLvl is just a copy of the
 * store. The price text written here is what the menu reads and charges on a tap, so it has to
 * match the stored level.
 */
#include "game/menus/OnItemShop.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderers.h"
#include "game/menus/MenuTexts.h"

namespace orc {

void OnItemShop::declare(TypeBuilder<OnItemShop>& b) {
    b.field("MaxLvl", &OnItemShop::MaxLvl)
        .field("CostLvl", &OnItemShop::CostLvl)
        .field("ItemLvl", &OnItemShop::ItemLvl)
        .message("Show", &OnItemShop::Show)
        .validate(&OnItemShop::check);
}

void OnItemShop::start() { Show(); }

void OnItemShop::Show() {
    Runtime& rt = runtime();
    Object* button = object();
    Object* item = button->parent();
    if (!item) return;
    ItemLvl = rt.prefs().getInt(item->name);
    TextMesh* price = button->get<TextMesh>();
    // With MaxLvl 3, stored level 2 shows CostLvl[2], while level 3 takes the other branch.
    if (ItemLvl < MaxLvl) {
        // A level the prices do not reach (too few prices, or a negative level written by
        // something else) shows no price, and a button without a price sells nothing.
        const bool priced = ItemLvl >= 0 && static_cast<size_t>(ItemLvl) < CostLvl.size();
        if (price) price->text = priced ? CostLvl[static_cast<size_t>(ItemLvl)] : std::string();
    } else {
        // An empty text parses as no price, so the menu would sell nothing for it.
        if (price) price->text.clear();
        for (auto& c : button->children())
            if (c->name == "btn") rt.destroy(c.get());
        if (auto box = button->get<BoxCollider>()) box->setEnabled(false);
    }
    for (auto& c : button->children())
        if (c->name == "lvl")
            if (auto text = c->get<TextMesh>()) text->text = std::to_string(ItemLvl);
}

void OnItemShop::check(const ValidateContext&, std::vector<std::string>& problems) const {
    // MaxLvl is tested first because a negative value cast to size_t would become huge.
    if (MaxLvl > 0 && CostLvl.size() < static_cast<size_t>(MaxLvl))
        problems.push_back("OnItemShop: MaxLvl is " + std::to_string(MaxLvl) + " but CostLvl holds only " +
                           std::to_string(CostLvl.size()) + " prices");
    for (size_t i = 0; i < CostLvl.size(); ++i) {
        // The purchase reads prices with the same function, so both agree on what counts as a
        // number.
        auto price = readWholeNumber(CostLvl[i]);
        if (!price || *price < 0)
            problems.push_back("OnItemShop: CostLvl[" + std::to_string(i) + "] \"" + CostLvl[i] +
                               "\" is not a whole number of coins");
    }
}

ORC_COMPONENT(OnItemShop, "OnItemShop")

} // namespace orc
