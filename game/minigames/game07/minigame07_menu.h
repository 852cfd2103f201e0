// The one menu of the versus block puzzle, opened in six kinds: the main
// menu (drawn with the game's own rows), the two after-match menus, the
// opponent and own-character lists and the pause menu (drawn by the list).
// The game polls the chosen entry's id once a frame.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_ui_mgr_base.h"

class MiniGame07;
class UIItem_List;

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

class MiniGame07_Menu : public MiniGameUIMgrBase {
public:
    static constexpr std::int32_t kMain = 0;
    static constexpr std::int32_t kAfterMatch = 1;
    static constexpr std::int32_t kAfterSpecial = 2;
    static constexpr std::int32_t kOpponent = 3;
    static constexpr std::int32_t kOwnCharacter = 4;
    static constexpr std::int32_t kPause = 5;
    static constexpr std::int32_t kNothing = -1;
    static constexpr std::int32_t kCancelled = -2;
    // Entry flags.
    static constexpr std::uint32_t kDisabled = 3;
    static constexpr std::uint32_t kOpponentEntry = 4;
    static constexpr std::uint32_t kBeatenOpponent = 12;
    static constexpr std::int32_t kMaxRows = 16;

    // The list on the game's root, the five rows and the cursor of the main
    // menu from the atlas.
    MiniGame07_Menu(MiniGame07* owner, UIItem* root, Zizuz::PRendering::PTexture2D* atlas);
    ~MiniGame07_Menu() override;

    void open(std::int32_t kind, std::int32_t x, std::int32_t y);
    bool update(float dt) override;
    void close();
    void hide() override;
    void draw();
    void releaseItems() override;

    std::int32_t getCount() const;
    const char* labelOf(std::int32_t row) const;

    MiniGame07* game;
    UIItem_List* list = nullptr;
    bool opened = false;
    std::int32_t selection = kNothing;
    bool cancellable = false;
    std::int32_t kind = -1;
    // The main menu's five rows and its cursor, drawn from the atlas: their
    // alpha and the cursor's y.
    float rowAlpha = 0.0f;
    float rowAlphaTarget = 0.0f;
    float cursorY = 640.0f;

private:
    void addText(std::int32_t id, std::uint32_t flags);
    void fillOpponents();
    void fillOwnCharacters();
    void openHelp(std::int32_t text);
    void moveCursorSprite(std::int32_t row);
    void fadeAll(float alpha);

    Zizuz::PRendering::PTexture2D* m_atlas;
    float cursorFromY = 640.0f;
    float cursorToY = 640.0f;
    float cursorTime = 0.05f;
};
