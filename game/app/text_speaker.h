// The speaking character as the tagged text moves it: its talking pose,
// its faces and its id. Characters sit above the application, so the field
// installs its own speaker operations at start-up; until it does, texts
// drawn with a speaker change nothing on it.
#pragma once

#include <cstdint>

class CharWork;

class TextSpeaker {
public:
    static constexpr std::uint32_t kFaceParts = 5;

    virtual ~TextSpeaker() = default;
    virtual std::int32_t getCharacterId(const CharWork&) const { return 0; }
    virtual void endTalking(CharWork&, bool) {}
    virtual void setTalking(CharWork&, bool) {}
    virtual void refreshTalking(CharWork&) {}
    // A face by its one-byte code for the part the letter names (B, E, H, M, e).
    virtual void setAutoFace(CharWork&, std::uint8_t, char) {}
    // Face texts for the parts E, e, M, B, H in that order; empty parts stay.
    virtual void setFaceAnime(CharWork&, const char* const[kFaceParts]) {}
};
