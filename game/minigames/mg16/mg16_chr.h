// Every actor of the stage shooter: an Mg16::Chr drives one field character
// and keeps beside it its table row, hit points, flags, place and motion,
// eased display offsets, three script channels, hit spheres, shot rows and
// the shadow and shield effects it carries. The player, the enemies and the
// bosses derive from it.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/objects/object_base.h"

class CharWork;
class FDaeNodeHandle;
struct MG16Atari;
struct MG16Chara;
struct MG16Shot;
namespace Zizuz::PScene {
class PNode;
}

namespace Mg16 {

struct PlayState;

// One hit sphere: its nodes and where it is now and was.
struct HitNode {
    Zizuz::PScene::PNode* first = nullptr;
    Zizuz::PScene::PNode* second = nullptr;
    Zizuz::Math::Vector3 spherePosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 spherePreviousPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};

// One bonus particle a defeat drops.
struct Drop {
    std::int32_t kind = 0;
    float angle = 0.0f;
    float speed = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Plays an effect by id at a place with Euler angles (null: none), a
// uniform scale, on a parent character and node; null when it is not loaded.
EffectPlayWork* playEffect(std::int32_t id, const Zizuz::Math::Vector3* position, const Zizuz::Math::Vector3* angles,
                           float scale, ObjectBase* parent, std::uint32_t attachMode, std::int32_t node);

class Chr : public Zizuz::PMemoryBase, public KX3Interface {
public:
    // Flag bits set while playing.
    static constexpr std::uint32_t kShielded = 0x80;
    static constexpr std::uint32_t kIntangible = 0x100;
    static constexpr std::uint32_t kDown = 0x200;
    static constexpr std::uint32_t kHalfGuard = 0x400;
    static constexpr std::uint32_t kHalfGuardCaught = 0x800;
    static constexpr std::int32_t kShadowEffect = 2358;
    static constexpr std::int32_t kDeadEffect = 2326;

    Chr();
    virtual ~Chr();

    virtual void release();
    virtual void clearHighlight();
    virtual void setHighlight(std::int32_t kind);
    virtual void copyStateTo(Chr& other);
    virtual void setRotation(float x, float y, float z);
    virtual void setChannel(std::uint32_t index, float value, float time);
    virtual bool isScripted() const { return false; }
    virtual bool canMove() const { return !isScripted(); }
    virtual void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars);
    virtual void act(float dt, bool playing, PlayState& play);
    virtual void updateFlash(float dt, bool apply);
    virtual void init(const MG16Chara* row, const PlayState& play);
    virtual void setOnStage(bool on);
    virtual void die(PlayState& play);
    virtual void collectDrops(Zizuz::PArray<Drop>& list, const PlayState& play) const;
    virtual void bindBodyNodes() {}
    virtual void unbindBodyNodes() {}
    virtual void playBreakVoice() {}
    virtual void playHurtVoice() {}
    virtual bool onDamage(std::int32_t amount) {
        (void)amount;
        return false;
    }
    virtual bool isInvincible() const { return (flags & kShielded) != 0; }
    virtual bool isIntangible() const;

    void setPosition(float x, float y, float z);
    Zizuz::Math::Vector3 aimPoint() const;
    void stopMotion();
    // Ends the shield effect of a non-player character (finish: it plays out).
    void removeShield(bool finish);
    void updateDisplayOffset(float dt);
    void updateShadowEffect(const PlayState& play);
    // The row's kind (0 without a row).
    std::int32_t charaKind() const { return chara != nullptr ? chara->charaKind : 0; }
    bool isPartyKind() const { return charaKind() == 1; }
    // The character id of the field character (0xFFFF without one).
    std::uint16_t fieldId() const;

    FDaeNodeHandle* bodyNodes[7] = {};
    const MG16Chara* chara = nullptr;
    Zizuz::PArray<const MG16Atari*> hitRows;
    Zizuz::PArray<HitNode> hitNodes;
    Zizuz::PArray<const MG16Shot*> shots;
    CharWork* charWork = nullptr;
    std::uint8_t ownsCharWork = 0;
    std::uint8_t onStage = 0;
    std::int32_t maxHp = 1;
    std::int32_t hp = 1;
    std::uint32_t flags = 0;
    Zizuz::Math::Vector3 position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 rotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 velocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    LerpedValue<Zizuz::Math::Vector3> glide;
    Zizuz::Math::Vector3 prevPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 followOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float timeSinceShot = 0.0f;
    LerpedValue<float> pushBack;
    LerpedValue<float> recoil;
    float invulnerableTime = 0.0f;
    float pushBackSmoothed = 0.0f;
    float recoilSmoothed = 0.0f;
    float alpha = 1.0f;
    float brightness = 1.0f;
    float flashTime = 0.0f;
    Zizuz::Math::Vector3 shieldOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float shieldScale = 1.0f;
    LerpedValue<float> offsetX;
    LerpedValue<float> offsetY;
    LerpedValue<float> channels[3];
    EffectHandle shadowEffect;
    EffectHandle shieldEffect;

protected:
    // The reset after construction: place, turn, motion and eases zero.
    void resetMotion();
};

class ChrEnemy : public Chr {
public:
    ~ChrEnemy() override;
    void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) override;
    bool onDamage(std::int32_t amount) override;
};

// The party's characters. The controlled one steers by the stick with its
// body tilting, and rolls: a spin once round (toward +2 pi intangible and
// dimmed) with a burst of speed that falls off; a hurt one flashes and cries
// out. With "Spine2" bound the body nodes turn instead of the character.
class ChrPlayer : public Chr {
public:
    static constexpr float kRollIntangibleEnd = 13.823009f;
    // Body nodes, in their order in bodyNodes.
    static constexpr const char* kBodyNodes[7] = {"Spine2",        "Root",     "Hips",        "LeftShoulder",
                                                  "RightShoulder", "RightArm", "RightForeArm"};

    ChrPlayer();
    ~ChrPlayer() override;
    void copyStateTo(Chr& other) override;
    void setRotation(float x, float y, float z) override;
    void act(float dt, bool playing, PlayState& play) override;
    void updateFlash(float dt, bool apply) override;
    void init(const MG16Chara* row, const PlayState& play) override;
    void setOnStage(bool on) override;
    void bindBodyNodes() override;
    void unbindBodyNodes() override;
    void playHurtVoice() override;
    bool onDamage(std::int32_t amount) override;
    bool isIntangible() const override;

    // The stick steering and body tilt of the controlled character: stick
    // holds x, y past the dead zone, the angle and the magnitude; speedScale
    // is the running speed assist's factor (1 without one).
    void steer(float dt, bool controlActive, const PlayState& play, const float stick[4], float speedScale);
    // The roll toward the stick's side (x below 0: toward -2 pi) with its
    // sound, animation, blur, effect and the afterimages reset.
    void startRoll(const float stick[4]);
    // The roll's eases have not reached their end.
    bool isRolling() const { return roll.elapsed != roll.duration; }

    // The roll angle in radians (0 at rest), eased to +2 pi or -2 pi.
    LerpedValue<float> roll;
    // The roll's speed-boost angle, eased to 2 pi over 1.35 s.
    LerpedValue<float> rollBoost;
    // The visibility fade: below 1 it gives alpha and brightness.
    LerpedValue<float> fade;
    void* lockOn = nullptr;
    char clipSet[32] = {};
    float chargeFullTime = 2.5f;
    // Formation offsets x and z of the party slot.
    float formationOffset[3] = {};
};

// The bosses: scripted by their own attack choices.
class ChrBoss : public ChrEnemy {
public:
    bool isScripted() const override { return true; }
};

class ChrBoss_Mordrake : public ChrBoss {};
class ChrBoss_Orsela : public ChrBoss {};
class ChrBoss_Haldur : public ChrBoss {};
class ChrBoss_Brisa : public ChrBoss {};
class ChrBoss_Kolta : public ChrBoss {};
class ChrBoss_Vesh : public ChrBoss {};
class ChrBoss_Talvo : public ChrBoss {};
class ChrBoss_Dark : public ChrBoss {};

}  // namespace Mg16
