// A character's balloon: the small animated mark over a character's head
// on the field (a question, a note, a talk or look mark). It owns one
// playing effect, follows its character, fades out when closed and plays
// its kind's sound when it opens. The field map keeps a pool of them and
// five draw layers (popup_pool.h).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "game/draw/draw_object.h"

class CharWork;
class EffectPlayWork;

namespace Zizuz {
class PCamera;
}

// One row of the kind table: what a kind shows.
struct PopupKind {
    std::uint16_t effectId;
    float heightDelta;
    bool facingTest;
    std::uint8_t attachMode;
    std::uint16_t soundId;
};

class Popup : public DrawObject {
public:
    static constexpr std::int16_t kFree = 255;
    static constexpr std::uint32_t kKindCount = 40;
    // Flag bits.
    static constexpr std::uint16_t kOpen = 0x1;
    static constexpr std::uint16_t kDisabled = 0x2;
    static constexpr std::uint16_t kOnLinked = 0x4;
    static constexpr std::uint16_t kFacingTest = 0x20;
    static constexpr std::uint16_t kHidden = 0x8000;
    // The effect flag that mirrors a mark seen from the character's other side.
    static constexpr std::uint32_t kMirrored = 0x10000;

    // The kind's row; null for kinds without one (40 and above).
    static const PopupKind* findKind(std::int32_t kind);

    Popup() = default;
    ~Popup() override;

    // A null target places the mark at the offset in the world.
    void open(CharWork* target, const Zizuz::Math::Vector3& offset, float heightOffset, std::int32_t kind, float scale,
              bool playSound, std::uint16_t flags);
    void update(float dt) override;
    void render() override;
    // A fade of that many seconds, then free; 0 frees at once.
    void close(float duration) override;
    void release() override;
    // The draw from the target's own pass (flag bit 2), with that pass's camera.
    void drawWithOwner(Zizuz::PCamera* camera);
    void showDisableMark();
    void hideDisableMark();
    // Open, not disabled and more than half faded in.
    bool isUsable() const;
    // Back to a free work, without touching an effect or a list.
    void reset();

    bool isFree() const { return m_flags == 0; }
    bool isOpen() const { return (m_flags & kOpen) != 0; }
    bool isFadingOut() const { return m_fadeDuration < 0.0f; }
    std::int16_t getKind() const { return m_kind; }
    std::uint16_t getFlags() const { return m_flags; }
    CharWork* getTarget() const { return m_target; }
    float getAlpha() const { return m_alpha; }
    float getScale() const { return m_scale; }
    float getHeightOffset() const { return m_heightOffset; }
    float getSortKey() const { return m_sortKey; }
    const Zizuz::Math::Vector3& getOffset() const { return m_offset; }
    const Zizuz::Math::Vector3& getWorldPosition() const { return m_worldPosition; }
    EffectPlayWork* getEffect() const { return m_effect; }

private:
    static void effectEnded(EffectPlayWork* work, std::uint64_t popup);
    void stopEffect();
    void setDisableNode(bool shown);
    // The character the effect sits on: the linked one with flag bit 2.
    CharWork* placementTarget() const;
    Zizuz::Math::Vector3 targetPoint() const;
    void placeEffect();

    float m_sortKey = 0.0f;
    std::uint16_t m_flags = 0;
    std::int16_t m_kind = kFree;
    float m_alpha = 1.0f;
    float m_scale = 1.0f;
    float m_fadeElapsed = 0.0f;
    float m_fadeDuration = 0.0f;
    float m_heightOffset = 0.0f;
    CharWork* m_target = nullptr;
    Zizuz::Math::Vector3 m_offset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_worldPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_angle = 0.0f;
    EffectPlayWork* m_effect = nullptr;
};

// Whether a character faces away from an eye: the side of the character the
// eye is on decides which way its mark is drawn.
bool popupFacesAway(const CharWork& character, const Zizuz::Math::Vector3& point, const Zizuz::Math::Vector3& eye);
