// The card game's title (mini-game 121): the title art with a four-entry
// menu: an opponent chosen from the list ends the title with his character
// id in work 0, the help menu and the deck menu open over it, and quitting
// ends it with 0.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/minigames/card/mg08_script.h"

class FrameStateWriter;
class Mg08DataTable;
class UIItem_Effect;
class UIItem_List;
class UIItem_Sprite;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

class MiniGame08Title : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kGameId = 121;
    // Menu kinds.
    static constexpr std::int16_t kMainMenu = 0;
    static constexpr std::int16_t kOpponentList = 2;
    // Main menu values.
    static constexpr std::int32_t kOpponents = 183;
    static constexpr std::int32_t kHelp = 184;
    static constexpr std::int32_t kDecks = 185;
    static constexpr std::int32_t kQuit = 186;

    MiniGame08Title();
    ~MiniGame08Title();
    MiniGame08Title(const MiniGame08Title&) = delete;
    MiniGame08Title& operator=(const MiniGame08Title&) = delete;

    // The start argument is not used.
    void init(std::int32_t argument);
    // 1 while running, 0 once the title has ended.
    std::int32_t update(float dt);
    void draw();
    void release();
    void writeFrameState(FrameStateWriter& writer) const;

    void openMenu(std::int16_t kind, bool animate);
    void updateMenu(float dt);
    void closeMenu();
    void hideAll();
    void slideIn();
    // Bar r lit (its texels 320 to the right), the others plain.
    void highlightBar(std::int32_t row);
    // The opponent list's entries added to the list; their count.
    std::uint32_t addOpponents();

    UIItem_List* menu = nullptr;
    std::uint8_t menuActive = 0;
    std::int16_t menuResult = -1;
    std::uint8_t menuCancelable = 0;
    std::int16_t menuKind = -1;
    Zizuz::PRendering::PTexture2D* titleTextures[3] = {};
    TextureEntry* titleTextureHandles[3] = {};
    UIItem_Sprite* menuBars[4] = {};
    UIItem_Sprite* artSprites[3] = {};
    UIItem_Sprite* menuCursor = nullptr;
    UIItem_Sprite* background = nullptr;
    UIItem_Sprite* logo = nullptr;
    UIItem_Effect* backEffect = nullptr;
    Mg08DataTable* table = nullptr;
    std::uint32_t state = 0;
    float timer = 0.0f;
    Mg08Script script;
    std::uint32_t resultWork = 0;
    // The cursor row the bars last showed (-1 none).
    std::int32_t shownRow = -1;
};

void installMiniGame08Title();
