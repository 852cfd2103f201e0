// The two windows of the mini-game result screen: the previous best score
// (one score line in a frame) and the rewards of each rank with a bar
// behind the rank the total reached.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/ui/ui_frame.h"

class MinigameResult;
class UIItem_Line;
class UIItem_MgResultScoreElement;

class UIItem_MgResultBase {
public:
    MinigameResult* owner = nullptr;
};

class MinigameResultBestScoreWindow : public UIItem_Frame, public UIItem_MgResultBase {
public:
    // The frame 644 x 64 from (0, 96) of the screen's image, under the
    // container, with its line labelled by text 11 starting at valueX.
    MinigameResultBestScoreWindow(MinigameResult* screen, UIItem* container, Zizuz::PRendering::PTexture2D* texture,
                                  const char* label, float valueX);
    ~MinigameResultBestScoreWindow() override;

    // The line at (98, 28), the window 28 taller than it below.
    void layout();
    bool update(float dt) override;
    void render() override;

    UIItem_MgResultScoreElement* scoreLine = nullptr;
};

class MinigameResultRewardWindow : public UIItem_Frame, public UIItem_MgResultBase {
public:
    struct Reward {
        const MGResultRewardDataTable::MGRank* row = nullptr;
        TableString name;
        std::int32_t count = 0;
    };
    static constexpr float kFirstRowY = 76.0f;
    static constexpr float kRowStep = 34.0f;

    MinigameResultRewardWindow(MinigameResult* screen, UIItem* container, Zizuz::PRendering::PTexture2D* texture);
    ~MinigameResultRewardWindow() override;

    // Lists the row with the name and count of its item set.
    void addReward(const MGResultRewardDataTable::MGRank* row);
    void clearRewards();
    std::uint32_t getRewardCount() const { return rewards.count(); }
    const Reward& getReward(std::uint32_t n) const { return rewards[n]; }
    // Where the bar stands behind the first row of the rank (after the last
    // row when none has it).
    float highlightY(std::int32_t rankValue) const;
    bool update(float dt) override;
    void render() override;

    Zizuz::PArray<Reward> rewards;
    std::int32_t highlightRank = 0;
    UIItem_Line* highlight = nullptr;
};
