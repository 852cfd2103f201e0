// The level-up panel of the result screen: a character's new level and the
// nine stats that changed, old value beside new.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"
#include "game/ui/ui_item.h"

class BattleResultLevelUpElement;
class BattleTable;
class UIItem_Num;
class UIItem_Sprite;
class UIScript;

class BattleResultLevelUp : public UIItem {
public:
    static constexpr std::uint32_t kLines = 9;
    static constexpr float kFadeTime = 0.125f;
    enum State : std::int32_t { kIdle = 0, kShow, kShown, kHide };

    BattleResultLevelUp(const BattleTable* table, UIScript* ui);
    ~BattleResultLevelUp() override;
    const char* getName() const override { return "BattleResultLevelUp"; }

    bool update(float dt) override;
    void render() override;
    // The nine stat lines shown, old beside new (a value that did not
    // change shows alone), and the new level.
    void showStatus(const KX3App::CharacterStatus& now, const KX3App::CharacterStatus& before);

    std::int32_t state = kIdle;
    UIItem_Sprite* frame = nullptr;
    UIItem_Sprite* title = nullptr;
    UIItem_Num* level = nullptr;
    BattleResultLevelUpElement* lines[kLines] = {};
};
