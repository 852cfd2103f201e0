// What a field character asks of the scene around it: the field map binds
// its model, finds other characters by id, casts ground rays and unloads the
// model asset; the sound layer keeps the sounds that follow it; the
// character tables give its mount row. The characters sit below the field
// map, so the map (or a battle, a menu, a test) installs an implementation;
// until then the neutral one answers: nothing binds, nothing is found, no
// sound plays, and rays and contact tests run on the objects' physics world
// (none without one).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class CharWork;
class EffectLoadRequest;
class KX3EffectMgr;
class EffectPlayWork;
class KX3EffectData;
class KX3Script;
class Popup;
struct CollisionOwner;
namespace Zizuz::PRendering {
class PTexture2D;
}

// What a ground ray reports.
struct CharGroundHit {
    Zizuz::Math::Vector3 m_point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_normal = Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f);
    CollisionOwner* m_record = nullptr;
};

class CharWorld {
public:
    // The character groups' masks over the map's collision groups.
    static constexpr std::uint16_t kGroundMask = 6146;
    static constexpr std::uint16_t kWallMask = 1672;
    static constexpr std::uint16_t kContactMask = 1677;
    static constexpr std::uint16_t kContactMaskOverlapping = 1673;

    virtual ~CharWorld() = default;

    // Binds the model asset to the character (its model controller made);
    // false when the asset cannot be bound.
    virtual bool bindDaeToObject(CharWork& character, const char* modelName, std::int32_t options,
                                 std::uint16_t modelChrId);
    // flags 1: field characters.
    virtual CharWork* findChara(std::uint16_t id, std::uint32_t flags);
    // The nearest hit of a ray over the mask; false when nothing is hit.
    virtual bool rayTest(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to, std::uint16_t mask,
                         CharGroundHit& hit);
    virtual void unloadModelAsset(const char* name);
    // Every worn model of the kind (250: all) goes from the character and
    // its face character, with its asset reference.
    virtual void detachEquip(CharWork& character, std::uint16_t kind);
    // The mount row's type byte of a character id (t_horse); -1 without one.
    virtual std::int32_t getMountType(std::uint16_t chrId) const;

    // ---- Moves ----
    // False while the field refuses character moves.
    virtual bool allowsCharaMoves() const;
    // Whether the character standing at the point touches something over
    // the mask; the character touched, when it is one, in other.
    virtual bool testContact(const CharWork& character, const Zizuz::Math::Vector3& position, std::uint16_t mask,
                             CharWork** other);
    // Whether one of the field's blocking volumes holds the point.
    virtual bool isInBlockingVolume(const Zizuz::Math::Vector3& point) const;
    // The player side ran into another character: true when that recorded
    // an encounter (a field monster struck).
    virtual bool touchMonster(CharWork& player, CharWork& other);
    virtual bool isEventRunning() const;
    // The field lets no encounter start (monsters notice nobody): the
    // neutral world while an event script runs.
    virtual bool blocksEncounters() const;
    // The application's field-pause word (0x10 while the camp menu is open).
    virtual std::uint32_t getFieldPauseFlags() const;
    // The field map's pending request is set (monsters wait).
    virtual bool hasPendingRequest() const;
    // The field's riding state is on (the player mounting, riding or
    // getting off).
    virtual bool isRiding() const;
    // A scenario flag of the game state.
    virtual bool checkScenarioFlag(std::uint16_t flag) const;
    virtual void resetScenarioFlag(std::uint16_t flag);
    // The field's line of sight between two characters (no wall ray hit
    // between their points one above the feet).
    virtual bool lineOfSight(const CharWork& from, const CharWork& to);

    // ---- Scripts ----
    // The field's common animation script, or null.
    virtual KX3Script* getCommonAniScript();
    // The map's scene script (the talk functions' fallback), or null.
    virtual KX3Script* getSceneScript();
    // The field's face script ("scripts/ani/dat/face.dat"), or null.
    virtual KX3Script* getFaceScript();
    // The face clip of the character's face-table row ("PopupMsgFaceCharData",
    // else the row of id -1), or null.
    virtual const char* getFaceClipName(std::uint16_t chrId);
    // The character's voice: 0 none, 1 sounding, 2 playing but silent.
    virtual std::int32_t getCharacterVoiceState(std::uint16_t chrId);
    // The field map's mode (10 and 11 keep no remembered ani name).
    virtual std::int32_t getFieldMode() const;

    // The field's player vehicle and the player's speed.
    virtual bool isPlayerVehicle(const CharWork& character) const;
    virtual float getPlayerSpeed() const;
    // Followers run above this speed and walk below it.
    virtual float getRunThreshold() const;
    // The character's level from the status records (1 without one), and
    // whether a party member wears a quartz with the ability.
    virtual std::int32_t getCharacterLevel(std::uint16_t chrId) const;
    virtual bool partyHasEquipAbility(std::uint16_t ability) const;

    // ---- The blob shadow ----
    // The application's shadow texture (its fallback without one), null
    // when it has neither; the real-shadows-off option; the light colour.
    virtual Zizuz::PRendering::PTexture2D* getShadowTexture();
    virtual bool areRealShadowsOff() const;
    virtual Zizuz::Math::Vector4 getLightColour() const;

    // ---- Effects and the balloon ----
    // Stops a play work at once, or lets it end (a hidden one stops at once).
    virtual void stopEffect(EffectPlayWork& work, bool immediate);
    // Every effect the manager plays for the character, of one file or any.
    virtual void stopEffectsOfOwner(const CharWork& character, const KX3EffectData* file, bool immediate);
    virtual void releaseEffectFile(KX3EffectData* file);
    // An effect load request taken off the loading thread's list and freed.
    virtual void destroyEffectLoad(EffectLoadRequest* request);
    // The effect manager the effect calls above go to: the started
    // application's.
    virtual KX3EffectMgr* effectManager() const;
    // A free popup of the field's pool, or null; and its draw list (0, 1 or 3).
    virtual Popup* getPopupWork();
    virtual void addPopupToDrawList(Popup& popup, std::uint32_t list);
    // The field's footprint manager places a footprint and plays its step
    // sound (variant 0-3, foot 0-2).
    virtual void emitFootprint(CharWork& character, std::int32_t variant, std::int32_t foot, std::int32_t kind,
                               std::int32_t runFlag, std::int32_t secondFlag);

    // ---- Footsteps ----
    virtual bool isBattleRunning() const;
    // The field's controlled character while the player's footsteps are on.
    virtual bool isFootstepPlayer(const CharWork& character) const;
    // The camera target's height; false without a camera.
    virtual bool getCameraTargetHeight(float& height) const;
    // Variants in turn rather than at random; the player's step counter.
    virtual bool cyclesFootstepVariants() const;
    virtual void countPlayerStep();

    // ---- Sounds that follow a character ----
    virtual bool isSoundPlaying(std::uint16_t soundId) const;
    // The sound's emitter, keyed by the character's id, follows it.
    virtual void moveSound(std::uint16_t soundId, std::uint16_t chrId, const Zizuz::Math::Vector3& position);
    // The sound let go for the character (changeSeParam (id, 0, chrId)).
    virtual void releaseSound(std::uint16_t soundId, std::uint16_t chrId);
};

// The installed world, or the neutral one; never null.
CharWorld& getCharWorld();
// Null puts the neutral one back; returns the one installed before.
CharWorld* setCharWorld(CharWorld* world);
