// What the event control asks of the field map: its characters, their flag
// words, clips and talk scripts, the effect slots and the field's parts of
// an event's finalization; and what a released clone slot tells it.
#pragma once

#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/script/event_control.h"

class FieldMap;

class FieldEventHost : public EventControlHost, public CharaCloneSlots::Listener {
public:
    explicit FieldEventHost(FieldMap& field) : m_field(field) {}

    ScriptCharacter* findCharacter(std::uint16_t id) override;
    std::uint32_t getCharacterCount() override;
    ScriptCharacter* getCharacter(std::uint32_t n) override;
    std::uint32_t getCharacterFlags(ScriptCharacter* character, std::uint32_t word) override;
    void applyCharacterFlags(ScriptCharacter* character, std::uint32_t first, std::uint32_t second) override;
    void releaseCharacterClips(ScriptCharacter* character, const char* assetName, const char* clipName) override;
    void releaseClipGroup(ScriptCharacter* character, std::uint8_t group) override;
    void releaseEffectSlot(void* owner, std::uint32_t slot) override;
    void finalizeBeforeAssets(bool keepCharacters, bool skipping) override;
    void finalizeAfterAssets(bool keepCharacters) override;
    void resetParticipantLookAt(bool reset) override;
    void frameConversation(ScriptCharacter* const* participants, std::uint32_t count, ScriptCharacter* subject,
                           float distance, float height, float angleDeg) override;
    void frameTwoShot(std::int32_t cameraKind, const float pointA[3], const float pointB[3],
                      const float pointC[3]) override;
    void turnCharacter(ScriptCharacter* character, const float rotation[3], float time, std::uint32_t flags) override;
    ScriptThread* getEventThread() override;
    std::uint16_t getEventExemptTag(std::int32_t eventId) override;
    void setTalk(ScriptCharacter* character, const char* functionName, const char* scriptName) override;
    const char* getNameRow(ScriptCharacter* character) override;
    // A released clone's event assets are forgotten.
    void onCloneReleased(std::uint16_t cloneId) override;

private:
    FieldMap& m_field;
};
