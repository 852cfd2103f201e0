// The mini-games' entry points by game id. The games sit above the field,
// the widgets and the scripts, while the manager is the application's member
// below them: each game's library fills the row of its id at start-up, and
// the manager calls the row with the game's object. An id without a row
// names no game. Entries a game does not have stay null and the manager
// falls back as it does for a missing object.
#pragma once

#include <cstdint>

class EffectPlayWork;
class FishDataTable;
class FrameStateWriter;
class MiniGame13Script;
class MiniGame14Script;
class MiniGame16Script;
class ScriptThread;

namespace Zizuz {
namespace PRendering {
class PRenderer;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

// The values the start command hands a game right after its start: 101's
// stand point (x, y, z, yaw in degrees) and landing point (x, y, z) as seven
// floats, 108's two words after its argument, 115's one, 121's argument.
struct MinigameStartValues {
    static constexpr std::uint32_t kWordCapacity = 2;
    static constexpr std::uint32_t kFloatCapacity = 7;
    std::int32_t words[kWordCapacity] = {};
    std::uint32_t wordCount = 0;
    float floats[kFloatCapacity] = {};
    std::uint32_t floatCount = 0;
};

struct MinigameRow {
    // A new object in its creation state; null when none could be made.
    void* (*create)() = nullptr;
    // The set-up with the start argument (init or load).
    void (*setUp)(void* game, std::int32_t argument) = nullptr;
    void (*setStartValues)(void* game, const MinigameStartValues& values) = nullptr;
    // Nonzero while the game runs.
    std::int32_t (*stepScript)(void* game, float dt) = nullptr;
    std::int32_t (*stepField)(void* game, float dt) = nullptr;
    void (*updateResult)(void* game, float dt) = nullptr;
    void (*drawScene)(void* game, Zizuz::PRendering::PRenderer* renderer) = nullptr;
    void (*drawUnderMenus)(void* game) = nullptr;
    void (*draw)(void* game) = nullptr;
    void (*render3D)(void* game) = nullptr;
    // The end's release steps in order (leavingMap: the map is being left);
    // false when the object stays alive (the mech battle and the stage
    // shooter may refuse).
    bool (*release)(void* game, bool leavingMap) = nullptr;
    // Frees the object.
    void (*destroy)(void* game) = nullptr;
    void (*resume)(void* game) = nullptr;
    bool (*isBusy)(void* game) = nullptr;
    std::uint16_t (*mapCharId)(void* game, std::uint16_t id, ScriptThread* thread) = nullptr;
    bool (*hookEffect)(void* game, EffectPlayWork* work) = nullptr;
    // What the scene scripts reach of the running game.
    FishDataTable* (*fishTable)(void* game) = nullptr;
    MiniGame13Script* (*game13Script)(void* game) = nullptr;
    MiniGame14Script* (*game14Script)(void* game) = nullptr;
    MiniGame16Script* (*game16Script)(void* game) = nullptr;
    // The image the party chatter's window draws its frame from while the
    // game runs (null: the window's own).
    Zizuz::PRendering::PTexture2D* (*uiTexture)(void* game) = nullptr;
    // The game's own values in a replay's frame state.
    void (*writeFrameState)(void* game, FrameStateWriter& writer) = nullptr;
};

constexpr std::uint32_t kMinigameIdCount = 12;
// The place of a game id among the twelve (101, 107 to 116, 121), or -1.
std::int32_t minigameIndex(std::int32_t id);
inline bool isMinigameId(std::int32_t id) { return minigameIndex(id) >= 0; }
// The row of a game id; null removes it. A row for an id that names no game
// is refused with a line. The row is kept by pointer.
void setMinigameRow(std::int32_t id, const MinigameRow* row);
// The installed row, or null.
const MinigameRow* findMinigameRow(std::int32_t id);
