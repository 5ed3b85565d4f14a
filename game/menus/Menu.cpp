/*
 * Turns taps on named buttons into raising or lowering a panel, loading a scene or quitting, with
 * the panel's own height as the record of whether it is open.
 */
#include "game/menus/Menu.h"

#include "engine/core/Runtime.h"
#include "game/common/Placement.h"
#include "game/common/TapPicking.h"
#include "game/menus/MenuTexts.h"

namespace orc {

void Menu::declare(TypeBuilder<Menu>& b) { b.field("Name", &Menu::Name).field("menu_level", &Menu::menu_level); }

void Menu::awake() { menu_level = runtime().find("menu_level"); }

void Menu::start() { setWorldY(menu_level.get(), 0.0f); }

void Menu::update() {
    Runtime& rt = runtime();
    if (Object* button = tappedButton(rt)) Name = button->name;
    Object* panel = menu_level.get();
    // Tested before b_play is handled below, so the tap that raises the panel is not also taken as
    // a scene name.
    if (panel && panel->transform().position().y == 100.0f) {
        if (Name == "b_back")
            setWorldY(panel, 0.0f);
        else if (!Name.empty())
            rt.loadScene(Name);
    }
    if (Name == "b_play") setWorldY(panel, 100.0f);
    if (Name == "b_exit") rt.platform().quit();
    Name.clear();
}

ORC_COMPONENT(Menu, "Menu")

} // namespace orc
