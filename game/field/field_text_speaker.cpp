/*
 * Answers the talk windows' questions about a speaker by passing each one to the character it is
 * handed, so the object keeps no talk state of its own. Only the head projection and the bubble's
 * choice of character also read the field, for its camera and its player character.
 */
#include "game/field/field_text_speaker.h"

#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

std::int32_t FieldTextSpeaker::getCharacterId(const CharWork& character) const { return character.getId(); }

void FieldTextSpeaker::endTalking(CharWork& character, bool) { character.setTalking(false); }

void FieldTextSpeaker::setTalking(CharWork& character, bool on) { character.setTalking(on); }

void FieldTextSpeaker::refreshTalking(CharWork& character) { character.applyFace(); }

void FieldTextSpeaker::setAutoFace(CharWork& character, std::uint8_t code, char letter) {
    character.setAutoFacePart(static_cast<char>(code), letter);
}

void FieldTextSpeaker::setFaceAnime(CharWork& character, const char* const parts[kFaceParts]) {
    character.setFaceParts(parts);
}

const char* FieldTextSpeaker::getDisplayName(const CharWork& character) const { return character.getName(); }

std::int32_t FieldTextSpeaker::getColourCode(const CharWork& character) const {
    return character.getNameColorCode();
}

// The raise is added to the world height before projecting, so its size on screen shrinks with
// distance. The caller gets x and y in out and the projection's w as the result.
float FieldTextSpeaker::projectHead(const CharWork& character, float raise, float out[2]) const {
    const Zizuz::Math::Vector3 head = character.getHeadPosition();
    const float point[3] = {head.getX(), head.getY() + raise, head.getZ()};
    const float* viewProjection = reinterpret_cast<const float*>(&m_field.getCamera().m_viewProjectionMatrix);
    float screen[4] = {};
    const float w = worldToScreen(screen, point, viewProjection, false);
    out[0] = screen[0];
    out[1] = screen[1];
    return w;
}

const CharWork* FieldTextSpeaker::getBubbleCharacter(const CharWork& speaker) const {
    // One failed test is enough to hand over the player character: id 999 can pass, id 1000
    // cannot.
    const bool real = (speaker.getFlags() & kObjectFlag) == 0 && speaker.getId() < kFirstObjectId &&
                      speaker.getKind() != kObjectKind;
    return real ? &speaker : m_field.getPlayerChara();
}
