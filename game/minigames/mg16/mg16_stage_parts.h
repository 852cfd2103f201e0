// The stage shooter's pooled pieces as the game object holds them: the shot
// records, the 3D sprites of the lock-on reticle and of the damage numbers,
// and the course with its stage end code. Their motion, hits and drawing
// come with the combat and course code; what the stage flow and the script
// commands need of them is here.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/minigames/mg16/mg16_path_spline.h"

struct MG16MapPiece;
struct MG16Shot;
struct TextureEntry;
namespace Zizuz::PScene {
class PNode;
}

namespace Mg16 {

class Chr;

// One shot of the pool of 768: free (not active, no delay left), delayed,
// flying, fading once spent, ended.
struct Shot {
    Shot();
    // Back to its state of construction for the next firing, group emptied.
    void reset();
    bool isFree() const { return !active && !(delay > 0.0f); }
    // The body effect's colour at once (nothing without one).
    void setBodyColour(const Zizuz::Math::Vector4& colour);
    void setShadowColour(const Zizuz::Math::Vector4& colour);
    // Where the shot is: its body effect, else its own position.
    Zizuz::Math::Vector3 point() const;
    // A player's curving shot: its path's middle point has a depth.
    bool isPathShot() const { return pathMid.getZ() != 0.0f; }

    Chr* owner = nullptr;
    // The character locked on when a player's path shot was fired.
    Chr* target = nullptr;
    const MG16Shot* row = nullptr;
    EffectHandle bodyEffect;
    EffectHandle shadowEffect;
    // The shots fired with it in one group (itself included).
    Zizuz::PArray<Shot*> group;
    Zizuz::Math::Vector3 origin = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 pathMid = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 pathEnd = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 offset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 velocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    LerpedValue<Zizuz::Math::Vector3> glide;
    // Pitch, yaw and roll in radians.
    Zizuz::Math::Vector3 rotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 previousPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // 1 falling to 0 while the shot fades out.
    LerpedValue<float> fade;
    float pathParam = 0.0f;
    // Seconds until a delayed shot starts.
    float delay = 0.0f;
    // Seconds since it started.
    float age = 0.0f;
    float powerScale = 1.0f;
    bool spent = false;
    bool active = false;
    Zizuz::PScene::PNode* startNode = nullptr;
    Zizuz::PScene::PNode* aimNode = nullptr;
    PathSpline path;
    // The homing window and turn rate; a lobbed shot's gravity and lowest
    // vertical speed in the first two.
    float windowStart = 0.0f;
    float windowEnd = 0.0f;
    float turnRate = 0.0f;
};

// A textured quad in the 3D scene with eased place, turn, size and colours.
struct Sprite3D {
    Sprite3D();
    // The quad's corners and the texture rectangle (pixels of the texture
    // of the size given); v is not flipped here.
    void build(TextureEntry* texture, float textureWidth, float textureHeight, const float rect[4],
               const float corners[4]);

    TextureEntry* texture = nullptr;
    float corners[4] = {};
    LerpedValue<Zizuz::Math::Vector3> position;
    LerpedValue<Zizuz::Math::Vector3> rotation;
    LerpedValue<Zizuz::Math::Vector3> scale;
    LerpedValue<Zizuz::Math::Vector4> colour;
    LerpedValue<Zizuz::Math::Vector4> addColour;
    // u0, v0, u1, v1.
    float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::int32_t blendKind = 2;
    bool hasMesh = false;
};

// The lock-on reticle: four sets of ten sprites, the cursor and the target.
struct LockOn {
    static constexpr std::uint32_t kSets = 4;
    static constexpr std::uint32_t kSprites = 10;

    // Cursor at the centre, no target, not locked, depth 50.
    void reset();

    Sprite3D sprites[kSets][kSprites];
    float cursor[2] = {};
    Chr* target = nullptr;
    bool locked = false;
    float depth = 50.0f;
    // Where the sweep toward the target met it, and the target's centre.
    Zizuz::Math::Vector3 sweepCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 targetCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // The set drawn additively and the set drawn blended (4 or more: none).
    std::int32_t lockState = 0;
    std::int32_t reticleSet = 5;
};

// One damage number: two rows of three digits.
struct Popup {
    static constexpr std::uint32_t kRows = 2;
    static constexpr std::uint32_t kDigits = 3;

    Sprite3D digits[kRows][kDigits];
    std::int32_t kind = 0;
    double sortKey = 0.0;
    std::int32_t shownRow = 0;
    bool shown = false;
};

// The course: its pieces by kind, the formation timeline, the gate and the
// stage end code the flow reads.
struct Course {
    // Counters, the speed scale 1, the item list and the end code cleared.
    void reset();

    // Floors, objects and effects of the loaded stage.
    Zizuz::PArray<const MG16MapPiece*> pieces[3];
    // The effect works of the stage's effect pieces.
    Zizuz::PArray<EffectPlayWork*> pieceEffects;
    Zizuz::PArray<std::int32_t> items;
    std::int32_t stage = 0;
    std::int32_t endCode = 0;
    float speedScale = 1.0f;
    float distance = 0.0f;
    float time = 0.0f;
    bool timelineOn = false;
    float timelineTime = 0.0f;
    std::int32_t runningGroup = 0;
    bool gateArmed = false;
    float gateParameter = 0.0f;
    // The two flag bytes after the course the checkpoint restore clears.
    std::uint8_t afterFlags[2] = {};
};

}  // namespace Mg16
