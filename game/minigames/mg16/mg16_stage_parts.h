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

struct MG16Arrange;
struct MG16MapColor;
struct MG16MapPiece;
struct MG16MapSet;
class ObjectWork;
namespace Zizuz::PGeometry {
class PMesh;
}
namespace Zizuz::PRendering {
class PMeshInstance;
}
struct MG16Shot;
struct TextureEntry;
class SimpleParticleEmitter;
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
// Its quad mesh is its own, or one it shares with sprites cut alike (the
// damage numbers' digits); the owner lets it go with releaseMesh.
struct Sprite3D {
    Sprite3D();
    // The quad's corners and the texture rectangle (pixels of the texture
    // of the size given), and the quad's mesh (none when it cannot be made:
    // the sprite is not drawn); v is not flipped here.
    void build(TextureEntry* texture, float textureWidth, float textureHeight, const float rect[4],
               const float corners[4]);
    // Cut as the other sprite and drawn with its mesh, which stays its.
    void buildShared(const Sprite3D& from);
    void releaseMesh();
    bool hasMesh() const { return meshInstance != nullptr; }
    // The eased place, turn, size and colours advanced.
    void advance(float dt);
    // The world matrix (rows: the scaled turned axes, then the place) with
    // the place moved the distance toward the eye.
    void worldMatrix(const float eye[3], float towardEye, float out[16]) const;
    // The UV shift of the draw: the rectangle, its scroll and offset, v
    // flipped into the engine's bottom-up V.
    void uvShift(float out[4]) const;

    TextureEntry* texture = nullptr;
    float textureSize[2] = {2048.0f, 2048.0f};
    float corners[4] = {};
    LerpedValue<Zizuz::Math::Vector3> position;
    LerpedValue<Zizuz::Math::Vector3> rotation;
    LerpedValue<Zizuz::Math::Vector3> scale;
    LerpedValue<Zizuz::Math::Vector4> colour;
    LerpedValue<Zizuz::Math::Vector4> addColour;
    // u0, v0, u1, v1.
    float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // A scroll of the texture rectangle in texels (x, y), and an offset of
    // it in texture units.
    float scroll[2] = {};
    float uvOffset[2] = {};
    std::int32_t blendKind = 2;
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    Zizuz::PRendering::PMeshInstance* meshInstance = nullptr;
    bool ownsMesh = false;
};

// The lock-on reticle: four styles of ten sprites, the smoothed cursor, the
// closing animation and the locked target.
struct LockOn {
    static constexpr std::uint32_t kSets = 4;
    static constexpr std::uint32_t kSprites = 10;

    LockOn();
    // Cursor at the centre, no target, not locked, depth 50.
    void reset();

    Sprite3D reticleSprites[kSets][kSprites];
    Zizuz::Math::Vector3 cursor = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // 0 open, 1 closed on a target.
    LerpedValue<float> lockAnim;
    Chr* target = nullptr;
    // x, y and the aim depth the cursor eases to.
    Zizuz::Math::Vector3 aimTarget = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    bool invincibleTarget = false;
    bool locked = false;
    float depth = 50.0f;
    // The style drawn blended (0 open, 1 locked, 3 on an invincible
    // target) and the style drawn additively (2 closed, 5 none).
    std::int32_t lockState = 0;
    std::int32_t reticleSet = 5;
    // The locked character's aim point, the sweep's centre and contact.
    Zizuz::Math::Vector3 targetCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 sweepCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 contactPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // The sprites' size factor of this frame.
    float sizeFactor = 0.0f;
};

// One damage number: two rows of three digit sprites; free while its value
// is 0.
struct Popup {
    static constexpr std::uint32_t kRows = 2;
    static constexpr std::uint32_t kDigits = 3;
    static constexpr float kShownFor = 2.2f;

    Popup();
    // The eases and the digits advanced; free again once shown 2.2 s.
    void update(float dt);
    bool isFree() const { return value == 0; }

    Zizuz::Math::Vector3 position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    LerpedValue<float> fade;
    LerpedValue<float> pop;
    LerpedValue<float> rise;
    std::uint32_t value = 0;
    float scale = 1.0f;
    float sortKey = 0.0f;
    // 0 ordinary, 1 big hit, 2 damage to the player.
    std::int32_t kind = 0;
    const Chr* follow = nullptr;
    Sprite3D digitSprites[kRows][kDigits];
    // The digit strip's texture, for the digits' offsets.
    float textureWidth = 2048.0f;
    float textureHeight = 2048.0f;
    std::int32_t shownRow = 0;
    bool shown = false;
};

// A burst that flies across the screen into the bomb gauge.
struct KillParticle {
    // Kinds 1 to 3 carry particles and fly; any other stands still.
    void setUp(float angleDegrees, float speed, const Zizuz::Math::Vector3& worldPoint);
    // Its emitters out of the field's particle managers.
    void releaseEmitters();

    KillParticle* next = nullptr;
    std::int32_t kind = 0;
    // Bit 0: left untouched.
    std::uint32_t flags = 0;
    Zizuz::PArray<SimpleParticleEmitter*> emitters;
    float life = 0.0f;
    float elapsed = 0.0f;
    Zizuz::Math::Vector3 screenPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // Pixels a frame.
    Zizuz::Math::Vector3 velocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 target = Zizuz::Math::Vector3(569.0f, 839.0f, 0.0f);
};

// A floor strip, field object or effect placed along the course.
struct CoursePiece {
    const MG16MapPiece* row = nullptr;
    float scrollU = 0.0f;
    // Objects and effects: the course parameter; floors: the v scroll.
    float param = 0.0f;
    float& scrollV() { return param; }
    float scrollV() const { return param; }
    ObjectWork* object = nullptr;
    EffectPlayWork* effect = nullptr;
    TextureEntry* texture = nullptr;
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    Zizuz::PRendering::PMeshInstance* meshInstance = nullptr;
};

// The signs of the sway's last target.
struct SwaySign {
    float x = 1.0f;
    float y = 1.0f;
};

// The course: its rows and pieces by kind, its path, the sway of its far
// end, the gate, the formation time-line and the stage end code the flow
// reads.
struct Course {
    static constexpr std::uint32_t kPathPoints = 5;

    // The counters, the speed scale 1, the item list, the end code and the
    // stage number cleared; the pieces stay until the next build.
    void reset();
    CoursePiece* gate() { return pieces[1].count() != 0 ? &pieces[1][0] : nullptr; }

    // Floors, objects and effects of the loaded stage.
    Zizuz::PArray<CoursePiece> pieces[3];
    // What the build loaded, released with the pieces.
    Zizuz::PArray<TextureEntry*> textures;
    Zizuz::PArray<std::int32_t> effectIds;
    const MG16MapSet* mapSet = nullptr;
    const MG16MapColor* mapColor = nullptr;
    Zizuz::PArray<std::int32_t> items;
    std::int32_t stage = 0;
    std::int32_t stageIndex = -1;
    std::int32_t endCode = 0;
    float speedScale = 1.0f;
    float distance = 0.0f;
    float time = 0.0f;
    bool timelineOn = false;
    float timelineTime = 0.0f;
    std::int32_t runningGroup = 0;
    // The stage's two formation groups and, per row, whether it came on.
    const Zizuz::PArray<const MG16Arrange*>* formationGroups[2] = {};
    Zizuz::PArray<std::uint8_t> rowDone[2];
    bool gateArmed = false;
    bool gateOpen = false;
    // The sway: held while positive, its previous and current target.
    float holdTime = 0.0f;
    float swayFrom[2] = {};
    float swayTarget[2] = {};
    Zizuz::PArray<SwaySign> swaySigns;
    // Parameter 0 at the near end to 4 at the far end.
    PathSpline path;
    // The two flag bytes after the course the checkpoint restore clears.
    std::uint8_t afterFlags[2] = {};
};

}  // namespace Mg16
