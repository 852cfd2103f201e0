// The result screen that mini-games 107 and 112 to 116 share: a panel in
// front of the camera that slides in, reveals the score lines the game
// added one by one, counts the total up, finds its rank in "t_mg_result",
// plays the rank's effect, highlights the rank's reward, shows a new record
// when the total beats the old best and, on confirm, grants the rank's item
// set with a message. Games poll state: 0 or 11 means it waits for them.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/minigames/common/minigame_ui_mgr_base.h"

class KX3EffectData;
class MGResultRewardDataTable;
class MinigameResultBestScoreWindow;
class MinigameResultRewardWindow;
class UIItem_Effect;
class UIItem_Frame;
class UIItem_Line;
class UIItem_MgResultScoreElement;
class UIItem_MgResultScoreElementBase;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_Text;
struct TextureEntry;
class FrameStateWriter;

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

// An icon line's image: a texel rectangle of a texture.
struct MinigameResultIcon {
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class MinigameResult : public MiniGameUIMgrBase {
public:
    static constexpr std::uint32_t kLineCapacity = 32;
    static constexpr std::int32_t kTotalLine = 100;
    // The key of the text image the labels are drawn with.
    static constexpr std::int32_t kTextImage = 1000;
    // The states the games wait for, and the steps between.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kOpened = 1;
    static constexpr std::int32_t kSliding = 2;
    static constexpr std::int32_t kWidening = 4;
    static constexpr std::int32_t kFadingIn = 5;
    static constexpr std::int32_t kFirstLine = 6;
    static constexpr std::int32_t kLines = 7;
    static constexpr std::int32_t kClosing = 8;
    static constexpr std::int32_t kFadingOut = 9;
    static constexpr std::int32_t kReward = 10;
    static constexpr std::int32_t kFinished = 11;

    // Hidden, named "MinigameResult".
    MinigameResult();
    ~MinigameResult() override;

    // Once, from the game's createResult: the table, the image, the widgets
    // and the text image.
    void build(std::int32_t id);
    void clearLines();
    // Each adds a line under the score frame, starting its value at
    // valueColumnX; false (with a line) when the screen holds its full count
    // of lines.
    bool addScoreLine(std::int32_t lineId, std::int32_t textId, std::int32_t value);
    bool addLabelScoreLine(std::int32_t lineId, const char* label, std::int32_t value);
    bool addTextLine(std::int32_t lineId, std::int32_t textId, const char* value);
    bool addLabelTextLine(std::int32_t lineId, const char* label, const char* value);
    bool addIconLine(std::int32_t lineId, const MinigameResultIcon& icon, const char* value);
    // Added only when the screen's image is loaded.
    bool addSeparator(std::int32_t lineId);
    UIItem_MgResultScoreElementBase* findLine(std::int32_t lineId) const;
    // What every game does before its lines: values from x 280 on, the
    // best-score line's too.
    void resetValueColumns();
    // The container at (x, -540, 0) at once.
    void placeContainer(float x);
    std::uint32_t getLineCount() const { return lines.count(); }
    UIItem_MgResultScoreElementBase* getLine(std::uint32_t n) const { return lines[n]; }

    // Lists the rewards of the game and stage and shows the screen from state 1.
    void open();
    // Fades out to state 0.
    void close();
    // The rank of a score for the game and stage (0: none, also for a
    // negative score), with its effect file and the reward highlight.
    void applyRank(std::int32_t score);
    void checkNewRecord();
    // The rank effect's node for the ranks that have one (0: none).
    static std::int32_t rankEffectNode(std::int32_t rankValue);
    bool update(float dt) override;
    void render() override;
    void releaseItems() override;

    // What a replay's frame record folds in while the screen is shown.
    void writeFrameState(FrameStateWriter& writer) const;

    std::int32_t gameId = 0;
    std::int32_t stage = 0;
    std::int32_t bestScore = -1;
    std::int32_t rank = 0;
    std::int32_t state = kIdle;
    std::int32_t subState = 0;
    float waitTimer = 0.0f;
    std::uint32_t nextLine = 0;
    TextureEntry* textureEntry = nullptr;
    UIItem* container = nullptr;
    UIItem_Frame* background = nullptr;
    UIItem_Sprite* titleBanner = nullptr;
    UIItem_Line* resultFrameLine = nullptr;
    UIItem_Text* stageTitle = nullptr;
    UIItem_Frame* scoreFrame = nullptr;
    MinigameResultBestScoreWindow* bestScoreWindow = nullptr;
    MinigameResultRewardWindow* rewardWindow = nullptr;
    UIItem_Effect* rankEffect = nullptr;
    UIItem_Sprite2* newRecordSprite = nullptr;
    Zizuz::PArray<UIItem_MgResultScoreElementBase*> lines;
    MGResultRewardDataTable* table = nullptr;
    float valueColumnX = 390.0f;
    KX3EffectData* rankEffectFile = nullptr;
    // How many times the reward was granted since build.
    std::uint32_t rewardsGranted = 0;

private:
    Zizuz::PRendering::PTexture2D* texture() const;
    const char* tableText(std::int32_t textId) const;
    UIItem_MgResultScoreElement* newScoreLine(std::int32_t lineId);
    void registerTextImage();
    void setState(std::int32_t next) {
        state = next;
        subState = 0;
    }
    void step(float dt);
    void stepLines(float dt);
    void stepReward();
    void layout(float dt);
};
