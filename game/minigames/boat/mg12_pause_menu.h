// The boat course's pause menu: a field menu whose content is the game
// script's "Mg12_Pause", run on a thread of the menu's own. The script
// answers through work value 246; the game turns it into the choice.
#pragma once

#include <cstdint>

#include "game/camp/field_menu_base.h"
#include "game/objects/object_base.h"

class FieldMap;
class ScriptScn;
class ScriptScnThread;

namespace Mg12 {

class PauseMenu : public FieldMenuBase, public KX3Interface {
public:
    enum Choice : std::int32_t { kBack = 0, kRetry = 1, kTitle = 2, kQuit = 3 };
    static constexpr const char* kFunction = "Mg12_Pause";

    explicit PauseMenu(ScriptScn* gameScript);
    ~PauseMenu() override;
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    // The field paused under the menu and the script function bound to the
    // menu's thread (it runs from the next step).
    void openOver(FieldMap& field);
    // Runs the thread one frame; once it is idle, work 246 is the choice,
    // the field's state goes back and the menu is inactive. True while the
    // menu is still active.
    bool step(FieldMap* field, float dt);

    ScriptScn* script = nullptr;
    ScriptScnThread* thread = nullptr;
    std::int32_t choice = kBack;
    bool active = false;
};

}  // namespace Mg12
