// The field map as its characters' world: it binds their models from the
// map's packages and gives them back, finds them in its list, lends them its
// common, face and scene scripts, its face table, popup pool and the sound
// layer's voices and placed sounds; their steps reach the map's footstep
// table (sound, print, splash), and they see the map's battle, event script,
// controlled character and the mount table. The map installs it with its
// object world while its scene runs; what it does not answer stays neutral.
#pragma once

#include "game/field/char_world.h"

class FieldMap;

class FieldCharWorld : public CharWorld {
public:
    explicit FieldCharWorld(FieldMap& field) : m_field(field) {}

    bool bindDaeToObject(CharWork& character, const char* modelName, std::int32_t options,
                         std::uint16_t modelChrId) override;
    CharWork* findChara(std::uint16_t id, std::uint32_t flags) override;
    void unloadModelAsset(const char* name) override;
    void detachEquip(CharWork& character, std::uint16_t kind) override;
    // The kind byte of the character's t_horse row (0 horse, 1 and above
    // bikes); -1 without a row.
    std::int32_t getMountType(std::uint16_t chrId) const override;
    bool isEventRunning() const override;
    bool isInBlockingVolume(const Zizuz::Math::Vector3& point) const override;
    // The field's own application's.
    KX3EffectMgr* effectManager() const override;
    // While the map changes, in duct mode, while an event script runs and
    // while the map's event control is busy.
    bool blocksEncounters() const override;
    // Refused while a character viewer runs.
    bool allowsCharaMoves() const override;
    bool isRiding() const override;
    bool checkScenarioFlag(std::uint16_t flag) const override;
    void resetScenarioFlag(std::uint16_t flag) override;
    bool isBattleRunning() const override;
    bool isFootstepPlayer(const CharWork& character) const override;
    void emitFootprint(CharWork& character, std::int32_t variant, std::int32_t foot, std::int32_t kind,
                       std::int32_t runFlag, std::int32_t secondFlag) override;

    // The map's scripts, each only while its image is loaded.
    KX3Script* getCommonAniScript() override;
    KX3Script* getSceneScript() override;
    KX3Script* getFaceScript() override;
    const char* getFaceClipName(std::uint16_t chrId) override;
    std::int32_t getCharacterVoiceState(std::uint16_t chrId) override;
    std::int32_t getFieldMode() const override;

    // A free popup of the map's pool of 256, or null with a line.
    Popup* getPopupWork() override;

    // The player's vehicle is the map's; its speed is the vehicle's.
    bool isPlayerVehicle(const CharWork& character) const override;
    float getPlayerSpeed() const override;
    float getRunThreshold() const override;
    std::int32_t getCharacterLevel(std::uint16_t chrId) const override;
    bool partyHasEquipAbility(std::uint16_t ability) const override;
    std::uint32_t getFieldPauseFlags() const override;
    // The map's pending request, popup draw lists, step cycling and count.
    bool hasPendingRequest() const override;
    void addPopupToDrawList(Popup& popup, std::uint32_t list) override;
    bool cyclesFootstepVariants() const override;
    void countPlayerStep() override;
    // The camera manager's live target.
    bool getCameraTargetHeight(float& height) const override;

    // The application's "I_R_SHADOW" (none without it), its option and the
    // map's light colour.
    Zizuz::PRendering::PTexture2D* getShadowTexture() override;
    bool areRealShadowsOff() const override;
    Zizuz::Math::Vector4 getLightColour() const override;

    bool isSoundPlaying(std::uint16_t soundId) const override;
    void moveSound(std::uint16_t soundId, std::uint16_t chrId, const Zizuz::Math::Vector3& position) override;
    void releaseSound(std::uint16_t soundId, std::uint16_t chrId) override;

private:
    FieldMap& m_field;
};
