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

    // What the talk windows read and set on their speaker: the display name
    // (the second name when it has one), the three-digit text colour code
    // (-1: none, the window's colour stays), the talking mark a window
    // clears when it lets go of its speaker, the face mark of a bubble with
    // a face, and the screen point over its head raised by `raise` units
    // (the point's w: not positive behind the camera).
    virtual const char* getDisplayName(const CharWork&) const { return ""; }
    virtual std::int32_t getColourCode(const CharWork&) const { return -1; }
    virtual void clearTalkingMark(CharWork&) {}
    virtual void setFaceMark(CharWork&, bool) {}
    virtual float projectHead(const CharWork&, float raise, float out[2]) const {
        (void)raise;
        out[0] = out[1] = 0.0f;
        return 0.0f;
    }
    // The character a bubble of the speaker hangs over: the speaker, or for
    // one that is no real character (an object, an id of 1000 or more,
    // kind 3) the player standing in; null when no one stands in.
    virtual const CharWork* getBubbleCharacter(const CharWork& speaker) const { return &speaker; }
};
