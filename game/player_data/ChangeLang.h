#pragma once
// The start-up scene's controller: sound switch, repaired balance and progress, language, menu.
#include "engine/core/Behaviour.h"

namespace orc {

/// Runs once per launch in the start-up scene and hands over to the menu in its first frame.
class ChangeLang : public Behaviour {
public:
    static void declare(TypeBuilder<ChangeLang>& b);

    /// Applies the stored sound switch to the global volume.
    void awake() override;
    /// Repairs "coins" and "level", sets "lang" from the system language, asks for the menu.
    void start() override;

    /// True when a system language code names Russian ("ru", "ru_RU", "ru-RU").
    static bool isRussian(const std::string& languageCode);
};

} // namespace orc
