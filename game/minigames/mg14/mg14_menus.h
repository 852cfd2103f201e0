// The mech battle's own menus: the title with its main, stage, difficulty
// and fourth plate menus, whose three choices the title program hands to the
// field's script, and the pause menu (continue, help, quit) over a dimmed
// screen.
#pragma once

#include <cstdint>

#include "game/camp/field_menu_base.h"
#include "game/draw/windows/list_menu.h"
#include "game/minigames/common/minigame_ui_mgr_base.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/ui/ui_plate_menu.h"

class MiniGame14Title : public MiniGameUIMgrBase, public MiniGame14Base {
public:
    static constexpr std::int32_t kMenuCount = 4;
    static constexpr std::int32_t kDone = 5;

    // One item of a title menu's descriptor.
    struct Entry {
        std::int32_t value;
        bool enabled;
        bool shown;
        std::uint16_t label;
        std::uint16_t description;
    };
    class UIItem_MG14PlateMenu : public UIItem_PlateMenu {
    public:
        // The list's result: -2 cancelled, -1 nothing yet, else the value.
        std::int32_t readResult() const;
        void openMenu();
        void closeMenu();
        bool isOpen = false;
    };

    MiniGame14Title();
    // Fills the four menus from the scenario flags and quest 31.
    void build();
    void setRunningWord(std::int32_t word);
    // Closes the menus and lets the title hide when its animations end.
    void finish();
    bool update(float dt) override;

    UIItem_MG14PlateMenu menus[kMenuCount];
    std::int32_t runningWord = 0;
    std::int32_t subStep = 0;
    std::int32_t mainChoice = 0;
    std::int32_t subChoice = 0;
    std::int32_t difficulty = 0;
    bool built = false;

private:
    void stepMain();
    void stepSubMenu(std::int32_t which);
};

class MiniGame14Pause : public MiniGameUIMgrBase, public MiniGame14Base {
public:
    // Open words.
    static constexpr std::uint32_t kClosed = 0;
    static constexpr std::uint32_t kRequested = 1;
    static constexpr std::uint32_t kOpen = 2;
    static constexpr std::uint32_t kDecided = 3;
    static constexpr std::uint32_t kCloseRequested = 4;
    // Results.
    static constexpr std::int32_t kContinue = 1;
    static constexpr std::int32_t kHelp = 2;
    static constexpr std::int32_t kQuit = 3;

    // The mark (from the HUD texture), the full-screen fade and the list's
    // carrier under the HUD root.
    void build(UIItem* hudRoot, Zizuz::PRendering::PTexture2D* texture);
    bool update(float dt) override;

    std::uint32_t openWord = kClosed;
    std::int32_t subStep = 0;
    std::int32_t result = 0;
    ListMenu list;
    // What the field keeps while the pause is over it.
    FieldMenuBase fieldMenu;
    UIItem_AttachWindow* menuParent = nullptr;
    UIItem* pauseMark = nullptr;
    UIItem* fade = nullptr;

private:
    void stepMenu();
};
