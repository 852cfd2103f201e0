// The character render slots: four slots that each render one field
// character into a full-screen texture every frame and draw that texture as
// a screen-sized layer at an eased position and colour. The application has
// only two targets for them; a slot that gets none stays inactive.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

class CharWork;
namespace Zizuz::PRendering {
class PRenderTarget;
}

// One character drawn alone into a target, as field rendering does it: the
// camera stands `distance` from the aim point along the rotation's forward
// axis and looks at it.
struct CharacterTargetRender {
    Zizuz::PRendering::PRenderTarget* colour = nullptr;
    Zizuz::PRendering::PRenderTarget* depth = nullptr;
    bool mirrored = false;
    CharWork* character = nullptr;
    Zizuz::Math::Vector3 aim = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 rotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float distance = 0.0f;
    float fieldOfView = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    std::int32_t mode = 0;
    float value1 = 0.0f;
    float value2 = 0.0f;
    // An effect played with the character, prepared in the same pass so
    // that it is drawn into the picture with it (not owned; may be null).
    void* effect = nullptr;
};
// The field's render of one character into a target; field rendering
// installs it. Without one nothing is rendered and the layers show what
// their targets hold.
using CharacterTargetRenderer = void (*)(const CharacterTargetRender& render);
void setCharacterTargetRenderer(CharacterTargetRenderer renderer);
CharacterTargetRenderer getCharacterTargetRenderer();
// The application's depth target for drawing a character into the colour
// target: the one of the portrait targets' size for a portrait target, else
// the full-screen one (null without an application).
Zizuz::PRendering::PRenderTarget* characterDepthTarget(const Zizuz::PRendering::PRenderTarget* colour);

class CharaRenderSlot {
public:
    static constexpr std::int32_t kReleaseFrames = 4;

    // The set-up of acquire on this slot, without taking a target.
    void init(CharWork* shown, std::int32_t atX, std::int32_t atY, std::int32_t w, std::int32_t h, float yaw,
              float aimX, float aimY);
    // Inactive and transparent white; the character and the target stay.
    void reset();
    // Lets go of the character.
    void detach() { character = nullptr; }
    void update(float dt);
    void setColourNow(float r, float g, float b, float a);
    void draw();

    CharWork* character = nullptr;
    LerpedValue<std::int16_t> x;
    LerpedValue<std::int16_t> y;
    float colourStart[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    float colourEnd[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    float colourDuration = 0.0f;
    float colourElapsed = 0.0f;
    std::int32_t colourCurve = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    float yawOffset = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float offsetZ = 0.0f;
    std::int32_t layer = 0;
    Zizuz::PRendering::PRenderTarget* target = nullptr;
    void* effects[2] = {};
    std::int32_t blendMode = 0;
    std::uint8_t active = 0;
    std::int16_t releaseCount = 0;
};

class CharaRenderSlots {
public:
    static constexpr std::uint32_t kCount = 4;
    static constexpr std::uint32_t kTargetCount = 2;

    // The slot that holds the character (active) unchanged, else the first
    // free one set up, taking a free target of the application's two (none
    // free: the slot stays inactive); null when no slot is free. A null
    // character answers the first slot without character and target.
    CharaRenderSlot* acquire(CharWork* character, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, float yawOffset, float offsetX, float offsetY);
    // Without anyState only an active slot.
    CharaRenderSlot* find(const CharWork* character, bool anyState) const;
    void setColour(const CharWork* character, float r, float g, float b, float a, float time, std::int32_t curve);
    void setPosition(const CharWork* character, std::int32_t x, std::int32_t y, float time, std::int32_t curve);
    void setEffect(const CharWork* character, void* effect, std::uint32_t index);
    // The slot fades out at once; its target and character go back four
    // updates later. A null character clears all four slots at once.
    void release(const CharWork* character);
    void update(float dt);
    // Every active slot's character into its target (the field's render pass).
    void renderCharacters(float timeValue);
    // The layers of the pass (the field's 2D pass).
    void draw(std::int32_t layer);
    // Whether a slot holds the character (the mark the field reads).
    bool isHeld(const CharWork* character) const { return character != nullptr && find(character, true) != nullptr; }

    CharaRenderSlot slots[kCount];
    std::uint8_t inUse = 0;
};
