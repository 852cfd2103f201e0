// The result screen that mini-games 107 and 112 to 116 share, as far as the
// games drive it: the score lines they add (kept as data), the best score
// and stage they set, the rank their total reaches in "t_mg_result", and
// its states. An opened screen has its presentation done at its next update
// (state 11); a closed one is back at state 0, hidden, at the update after.
// Its widgets, count-ups, rank effect and reward come with the result
// screen's own widgets.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_ui_mgr_base.h"

class MGResultRewardDataTable;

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
    // The states the games wait for.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kOpened = 1;
    static constexpr std::int32_t kClosing = 8;
    static constexpr std::int32_t kFinished = 11;

    enum class LineKind : std::uint8_t { Score, Text, Icon, Separator };
    struct Line {
        std::int32_t lineId = 0;
        LineKind kind = LineKind::Score;
        // A score line counts from 0 to its target; -1 for the others.
        std::int32_t targetValue = -1;
        float valueX = 0.0f;
        char label[256] = {};
        char value[64] = {};
        MinigameResultIcon icon;
    };

    // Hidden, named "MinigameResult".
    MinigameResult();
    ~MinigameResult() override;

    // Once, from the game's createResult: the game id and the table.
    void build(std::int32_t id);
    void clearLines();
    // False (with a line) when the screen holds its full count of lines.
    bool addScoreLine(std::int32_t lineId, std::int32_t textId, std::int32_t value);
    bool addLabelScoreLine(std::int32_t lineId, const char* label, std::int32_t value);
    bool addTextLine(std::int32_t lineId, std::int32_t textId, const char* value);
    bool addLabelTextLine(std::int32_t lineId, const char* label, const char* value);
    bool addIconLine(std::int32_t lineId, const MinigameResultIcon& icon, const char* value);
    // Added only when the screen's image is there; the image comes with the
    // screen's widgets, so no separator is added yet.
    bool addSeparator(std::int32_t lineId);
    const Line* findLine(std::int32_t lineId) const;
    std::uint32_t getLineCount() const { return m_lineCount; }
    const Line& getLine(std::uint32_t n) const { return m_lines[n]; }

    // Shows the screen for its game and stage from state 1.
    void open();
    void close();
    // The rank of a score for the game and stage (0: none, also for a
    // negative score).
    void applyRank(std::int32_t score);
    bool update(float dt) override;
    void releaseItems() override;

    std::int32_t gameId = 0;
    std::int32_t stage = 0;
    std::int32_t bestScore = -1;
    std::int32_t rank = 0;
    std::int32_t state = kIdle;
    std::int32_t subState = 0;
    float valueColumnX = 390.0f;
    MGResultRewardDataTable* table = nullptr;

private:
    Line* newLine(std::int32_t lineId, LineKind kind);
    const char* tableText(std::int32_t textId) const;
    void setState(std::int32_t next) {
        state = next;
        subState = 0;
    }

    Line m_lines[kLineCapacity];
    std::uint32_t m_lineCount = 0;
};
