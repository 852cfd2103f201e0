// The stage shooter's title: two full-screen pictures with a logo effect,
// the main menu and the stage and difficulty menus as plate menus, and the
// help pages, the options and the unlockable entries in windows. Its state
// runs from the main menu to a finished choice, which the stage flow reads.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/minigames/common/minigame_ui_mgr_base.h"
#include "game/ui/ui_plate_menu.h"

class UIItem_Effect;
class UIItem_Line;
class UIItem_Sprite;
class UIItem_Text;
class UIItem_WaveSprite;
namespace Zizuz::PRendering {
class PTexture2D;
}

namespace Mg16 {

class UIItem_MG16Window;
class UIItem_MG16WindowHelp;

class Title : public MiniGameUIMgrBase {
public:
    using Texture = Zizuz::PRendering::PTexture2D;

    // titleState values.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kMain = 1;
    static constexpr std::int32_t kStage = 2;
    static constexpr std::int32_t kDifficulty = 3;
    static constexpr std::int32_t kHelp = 4;
    static constexpr std::int32_t kOptions = 5;
    static constexpr std::int32_t kUnlocks = 6;
    static constexpr std::int32_t kLeave = 7;
    static constexpr std::int32_t kChosen = 8;

    // One entry of a plate menu's list (ended by id 0).
    struct Entry {
        std::int32_t id;
        std::uint8_t enabled;
        std::uint8_t visible;
        std::uint8_t wide;
        std::uint16_t labelText;
        std::uint16_t helpText;
    };

    class UIItem_MG16PlateMenu : public UIItem_PlateMenu {
    public:
        ~UIItem_MG16PlateMenu() override;
        // -2 cancelled, -1 nothing yet, else the chosen entry's id.
        std::int32_t result() const;
        // The entry pressed while disabled (-1 none), its index in the list.
        std::int32_t pressedEntry() const { return menu.pressedIndex; }
        void openMenu();
        void closeMenu();
        // Chosen, deactivated and greyed (0.3), or back to normal.
        void markChosen(bool chosen);

        Zizuz::PArray<UIItem_PlateMenuElement*> elements;
        UIItem_PlateMenuElement* cursorElement = nullptr;
        bool chosen = false;
    };

    // The textures "I_MG16_00", "I_MG16_01", "I_MG16_05".
    Title(Texture* atlas, Texture* pictures, Texture* pattern);
    ~Title() override;

    // A plate menu under the parent from the entries (at most 100).
    static UIItem_MG16PlateMenu* buildPlateMenu(UIItem* parent, const Entry* entries, Texture* texture);
    bool update(float dt) override;
    // Closes the menus and hides the title (the first play start).
    void closeMenus();
    // The title's voice for a draw r of 0..11 under the flags now.
    static std::uint16_t titleVoice(std::uint32_t r);
    // The stage menu's entries for the quests and flags now.
    static void stageEntries(Entry out[4]);

    UIItem_Sprite* background = nullptr;
    UIItem_Sprite* background2 = nullptr;
    UIItem_Sprite* pageSprite = nullptr;
    UIItem_Sprite* backdrop = nullptr;
    UIItem* menuRoot = nullptr;
    UIItem* screenRoot = nullptr;
    UIItem_MG16Window* optionsWindow = nullptr;
    UIItem_MG16Window* listWindow = nullptr;
    UIItem_MG16WindowHelp* helpWindow = nullptr;
    UIItem_MG16PlateMenu* mainMenu = nullptr;
    UIItem_MG16PlateMenu* stageMenu = nullptr;
    UIItem_MG16PlateMenu* difficultyMenu = nullptr;
    UIItem_Text* descText = nullptr;
    UIItem_Text* subText = nullptr;
    UIItem_Line* descFrame = nullptr;
    UIItem_WaveSprite* cursorWave = nullptr;
    std::int32_t titleState = kIdle;
    std::int32_t screenPhase = 0;
    UIItem_Effect* logoEffect = nullptr;
    UIItem_Effect* backEffect = nullptr;
    Zizuz::PArray<std::int32_t> effectIds;
    float introTime = 0.0f;
    std::int32_t mainChoice = -1;
    std::int32_t stageChoice = -1;
    std::int32_t difficultyChoice = -1;
    std::int32_t entryChoice = -1;
    // The flow's marks (0x8: closed by the first play start).
    std::uint32_t flags = 0;

private:
    void runMain(float dt);
    void runStage();
    void runDifficulty();
    void runHelp();
    void runOptions();
    void runUnlocks();
    // A sub-screen opened: the backdrop dims, the sub-screen's line shows.
    void enterScreen();
    // Back to the main menu from a sub-screen.
    void backToMain();
    void playTitleVoice();
    Texture* m_atlas = nullptr;
};

}  // namespace Mg16
