// The field's characters as the talk windows and the tagged text see their
// speaker: the name and colour a bubble shows, the mouth the text moves,
// the face a tag asks for and the point over the head a bubble hangs from,
// through the field camera. The field installs it while it is the scene.
#pragma once

#include "game/app/text_speaker.h"

class FieldMap;

class FieldTextSpeaker : public TextSpeaker {
public:
    explicit FieldTextSpeaker(const FieldMap& field) : m_field(field) {}

    std::int32_t getCharacterId(const CharWork& character) const override;
    void endTalking(CharWork& character, bool) override;
    void setTalking(CharWork& character, bool on) override;
    void refreshTalking(CharWork& character) override;
    void setAutoFace(CharWork& character, std::uint8_t code, char letter) override;
    void setFaceAnime(CharWork& character, const char* const parts[kFaceParts]) override;
    const char* getDisplayName(const CharWork& character) const override;
    std::int32_t getColourCode(const CharWork& character) const override;
    float projectHead(const CharWork& character, float raise, float out[2]) const override;
    const CharWork* getBubbleCharacter(const CharWork& speaker) const override;

private:
    // What marks a speaker that is no real character.
    static constexpr std::uint32_t kObjectFlag = 0x1;
    static constexpr std::uint16_t kFirstObjectId = 1000;
    static constexpr std::uint8_t kObjectKind = 3;

    const FieldMap& m_field;
};
