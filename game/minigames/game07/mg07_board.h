// One well of the versus block puzzle: 7 columns by 16 rows (rows 0-3 above
// the visible well) into which vertical pairs fall, with its gauge, orbs,
// rising rows, skills, its CPU or demonstration controller and the records
// its drawing reads. The rules never draw and reach the game only through
// Mg07Match, so a board steps alone in a test. Every timing is in frames.
#pragma once

#include <cstdint>

#include "game/minigames/game07/mg07_match.h"

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

// The CPU's chances in percent: of a worse target (P1, or P2 with second)
// and of a fast drop (halved for styles 1 and 2 while an alternative target
// is pending), by level, style and speed level.
std::int32_t mg07WorseChance(std::int32_t level, std::int32_t style, std::int32_t speedLevel, bool second);
std::int32_t mg07FastDropChance(std::int32_t level, std::int32_t style, std::int32_t speedLevel, bool alternative);
// A placement's score under the spawn column's height h after it: 0 from
// 11, a tenth at 10, a fifth at 9, 0.3 at 8, a half at 7 (truncated).
std::int32_t mg07HeightFactor(std::int32_t score, std::int32_t h);
// The atlas frame of a block by its anim state and the board's wait timer.
std::int32_t mg07AnimFrame(std::int32_t anim, std::int32_t waitTimer);

enum class Mg07BoardState : std::int32_t { Ready = 0, Control, Resolve, Fall, Rise, Wait, Over };

struct Mg07Cell {
    // 0 empty, 1-4 a colour, 5 a garbage block.
    std::int32_t kind = 0;
    // 1 once marked to vanish (the work grid: a flood fill's visit mark).
    std::int32_t vanishing = 0;
    // 0 none, 1 landed, 2 top block of a landed pair, 3 vanishing, 4 risen.
    std::int32_t anim = 0;
    // Queue entries: slide-in countdown; garbage in the well: blink phase 0..80.
    std::int32_t timer = 0;
};

struct Mg07Orb {
    static constexpr std::int32_t kTrail = 10;
    // 0 free, 1 flying, 2 arrived.
    std::int32_t state = 0;
    float trailX[kTrail] = {};
    float trailY[kTrail] = {};
    float angle = 0.0f;
    // Distance flown; the age in frames once arrived.
    float travelled = 0.0f;
    // The whole distance; the lifetime once arrived.
    std::int32_t distance = 0;
    float speed = 0.0f;
    std::int32_t parity = 0;
};

struct Mg07ChainPopup {
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool active = false;
    std::int32_t chain = 0;
    std::int32_t age = 0;
};

struct Mg07Debris {
    float x = 0.0f;
    float y = 0.0f;
    float verticalSpeed = 0.0f;
    float horizontalSpeed = 0.0f;
    float gravity = 0.0f;
    std::int32_t frames = 0;
};

// A textured quad of the board's drawing in 1920 x 1080 screen pixels.
struct Mg07Quad {
    // 0 none, 1 block, 2 garbage with its glow, 3 vanishing with its flash.
    std::int32_t kind = 0;
    float x = 0.0f;
    float y = 0.0f;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    float alpha = 1.0f;
    float tint[3] = {1.0f, 1.0f, 1.0f};
    float glowAlpha = 0.0f;
    float glowScale = 0.0f;
    float scale = 1.0f;
};

struct Mg07Target {
    std::int32_t column = -1;
    std::int32_t row = -1;
    std::int32_t orientation = 0;
    std::int32_t score = 0;
    bool isSet() const { return column >= 0; }
};

class Mg07Board {
public:
    static constexpr std::int32_t kColumns = 7;
    static constexpr std::int32_t kRows = 16;
    static constexpr std::int32_t kFirstVisibleRow = 4;
    static constexpr std::int32_t kQueue = 20;
    static constexpr std::int32_t kPopups = 15;
    static constexpr std::int32_t kOrbs = 9;
    static constexpr std::int32_t kGaugeMax = 999;
    static constexpr std::int32_t kMaxPendingRise = 12;
    static constexpr std::int32_t kSpawnColumn = 3;
    static constexpr std::int32_t kDemoSteps = 10;
    static constexpr float kFastDrop = 40.0f;

    using Grid = Mg07Cell[kRows][kColumns];

    // An evaluation entry of the CPU: score -1 marks a column it cannot reach.
    struct Evaluation {
        std::int32_t score = 0;
        std::int32_t orientation = 0;
    };

    Mg07Board() = default;
    Mg07Board(const Mg07Board&) = delete;
    Mg07Board& operator=(const Mg07Board&) = delete;

    // The character and its CPU level and style; a level outside 0..5 or a
    // style outside 0..2 is clamped with a line naming the character.
    void setCharacter(std::uint16_t id, std::int32_t level, std::int32_t style);
    // Prepares the board for a match under controller kind.
    void reset(std::int32_t controllerKind, Mg07Board* opponentBoard);
    // One frame; 1 when the board has topped out.
    std::int32_t step();

    // Rules of the well.
    void nextPair();
    void computeFallDistances();
    void startCollapse();
    std::int32_t columnHeight(std::int32_t column) const { return columnHeight(grid, column); }
    // The first column strictly lowest (from 15) or highest (from 0); its
    // height in *height when asked.
    std::int32_t findColumnExtreme(bool lowest, std::int32_t* height = nullptr) const {
        return findColumnExtreme(grid, lowest, height);
    }
    std::int32_t kindAt(std::int32_t column, std::int32_t row) const;
    std::int32_t vanishingAt(std::int32_t column, std::int32_t row) const;
    // Flood fill on the work grid from (row, column): groupCount grows by
    // each cell that joins.
    void floodCount(std::int32_t row, std::int32_t column, std::int32_t colour);

    // Gauge, orbs, rising rows and skills.
    void useSkill(bool defence, std::int32_t level);
    void clearBottomRows(std::int32_t rows);
    void raiseRows(std::int32_t rows);
    void launchOrb(std::int32_t column, std::int32_t row);
    void updateOrbs();
    void raiseSpeedLevel();

    // Controllers.
    void stepPlayer();
    void stepCpu();
    void stepDemo();
    void evaluatePlacement(std::int32_t row, std::int32_t column, std::int32_t orientation);
    void resetEvaluation();

    // Drawing: the records of one board and their quads.
    void layoutCells();
    void layoutHud();
    void layoutChainPopups();
    void layoutTrails();
    void drawCells() const;
    void drawHud() const;

    // Sequence A's next colour and sequence B's next garbage countdown.
    std::int32_t drawColour();
    std::int32_t drawGarbageCountdown();
    std::int32_t side() const { return controllerKind % 2; }
    bool isSolo() const { return game != nullptr && game->soloMode && side() == 0; }
    // The x of column 0: 333 left, 1098 right, 715 alone.
    float baseX() const;

    static std::int32_t columnHeight(const Grid& cells, std::int32_t column);
    static std::int32_t findColumnExtreme(const Grid& cells, bool lowest, std::int32_t* height);
    static void settle(Grid& cells);
    static void copyGrid(Grid& to, const Grid& from);

    Mg07Board* opponent = nullptr;
    Mg07Match* game = nullptr;
    std::uint16_t characterId = 0;
    // 0 player (left), 3 CPU (right), 4/5 and 6/7 the demonstrations.
    std::int32_t controllerKind = 0;
    std::int32_t cpuLevel = 0;
    std::int32_t cpuStyle = 0;
    std::int32_t speedLevel = 0;
    Mg07BoardState state = Mg07BoardState::Ready;
    std::int32_t cpuMoveDelay = 0;
    std::int32_t demoStep = 0;

    Grid grid = {};
    Grid work = {};

    // CPU planning.
    std::int32_t tried[kColumns][2] = {};
    Evaluation evaluation[kRows][kColumns] = {};
    Mg07Target target;
    Mg07Target alternative;
    bool alternativePending = false;
    bool swappedThisPair = false;
    bool swapWish = false;
    bool blocked[kColumns] = {};
    std::int32_t dangerCount = 0;
    // Grids copied by the evaluations so far (a planning statistic).
    std::uint64_t gridCopies = 0;

    std::int32_t pairColumn = kSpawnColumn;
    std::int32_t pairRow = 3;
    std::uint32_t sequenceA = 0;
    std::uint32_t sequenceB = 0;
    std::int32_t waitTimer = 0;
    std::int32_t waitDuration = 0;
    std::int32_t stateTimer = 0;
    std::int32_t stateDuration = 0;
    std::int32_t chainCounter = 0;
    std::int32_t groupCount = 0;
    std::int32_t blocksCleared = 0;
    std::int32_t displayedBlocksCleared = 0;
    std::int32_t chainBonus = 0;
    std::int32_t dropBonus = 0;
    std::int32_t displayedScore = 0;
    std::int32_t displayedBest = 0;
    Mg07Cell bottom;
    Mg07Cell top;
    Mg07Cell queue[kQueue] = {};
    Mg07Cell preview[kColumns] = {};
    float swapOffset = 0.0f;
    float accumulator = 0.0f;
    float speed = 1.0f;
    float baseSpeed = 1.0f;
    float fallProgress = 0.0f;
    float fallSpeed = 1.0f;
    std::int32_t maxDistance = 0;
    std::int32_t gauge = 0;
    std::int32_t displayedGauge = 0;
    bool modifierHeld = false;
    std::int32_t pendingRise = 0;
    std::int32_t riseInterval = 840;
    std::int32_t riseTimer = 0;
    std::int32_t pendingDefence = 0;
    bool defencePending = false;
    std::int32_t garbageCountdown = 0;
    // 0 playing, 1 won, 2 lost.
    std::int32_t result = 0;
    bool inputAllowed = false;
    std::int32_t inputDelay = 6;
    std::int32_t planCountdown = 0;
    bool keepPair = false;
    Mg07ChainPopup popups[kPopups] = {};
    Mg07Orb orbs[kOrbs] = {};
    Mg07Debris debris[kRows][kColumns] = {};

    // Drawing records and the textures they use (not owned).
    Mg07Quad cellQuads[kRows][kColumns] = {};
    Mg07Quad pairQuads[2] = {};
    Mg07Quad queueQuads[10] = {};
    Mg07Quad previewQuads[kColumns] = {};
    Mg07Quad popupQuads[kPopups][2] = {};
    Mg07Quad trailQuads[kOrbs][Mg07Orb::kTrail] = {};
    // Banner kind: 0 none, 1 start, 2 win, 3 lose.
    std::int32_t bannerKind = 0;
    float bannerScale = 1.0f;
    float bannerAlpha = 0.0f;
    float gaugeBarLength = 0.0f;
    float portraitAlpha = 1.0f;
    float shake = 0.0f;
    float rankShortfall = 0.0f;
    std::int32_t popupBonus[kPopups] = {};
    float popupRise[kPopups] = {};
    float popupAlpha[kPopups] = {};
    Zizuz::PRendering::PTexture2D* atlas = nullptr;
    Zizuz::PRendering::PTexture2D* backdrop = nullptr;
    Zizuz::PRendering::PTexture2D* portrait = nullptr;

private:
    void clearQuads();
    // The per-frame clocks of a board in play.
    void stepClocks();
    void stepState(std::int32_t* toppedOut);
    void land();
    void resolve(std::int32_t* toppedOut);
    bool scanMatches(bool* garbageDestroyed);
    void endWait();
    void startRise();
    // The pair's place, aim, timers and speeds as a new pair starts them.
    void returnPairToTop();
    // The pair goes back to the top and waits (keep-pair).
    void withdrawPair();
    // Skill input of the player; true when a skill fired.
    bool stepPlayerSkill();
    // The pair control shared by the player's hand and the controllers:
    // input delay and accumulator; true when the pair steps down this frame.
    bool stepAccumulator();
    void movePair(std::int32_t direction, bool stepsDown);
    void stepDown(bool stepsDown, bool scoresDrop);
    void swapPair();
    // The CPU's and the demonstrations' firing of a skill.
    void fireSkill(bool defence);
    bool stepCpuSkill();
    void stepCpuMovement(bool demo);
    void chooseTarget();
    void setFallbackTarget();
    void playOrQueueSe(std::uint16_t id);
    void addGauge(std::int32_t amount);
    // The flood fill's cells of the last search.
    std::int32_t m_groupCells[kRows * kColumns][2] = {};
    std::int32_t m_groupCellCount = 0;
};
