// The field timer: a countdown near the top of the screen kept in a
// scenario work in hundredths of a second, which runs a script function of
// the map when it reaches zero. Menus and events hold it (it is then not
// drawn); its slide in from the top does not count.
#pragma once

#include <cstdint>

#include "game/draw/anime_sprite.h"

class FieldMap;

class MgTimer : public AnimeSprite {
public:
    static constexpr std::uint32_t kNameLength = 31;
    // Below this many hundredths the digits turn red.
    static constexpr std::int32_t kRedBelow = 1000;

    MgTimer() = default;
    // Out of the draw list it stands in.
    ~MgTimer() override { removeFromList(); }
    void update(float dt) override;
    void render() override;
    // "%02d:%02d:%02d" of minutes, seconds and hundredths (13 bytes or more).
    static void format(std::int32_t hundredths, char* out, std::uint32_t size);

    FieldMap* field = nullptr;
    std::int32_t workIndex = -1;
    std::uint8_t isSuspended = 0;
    char endFunction[kNameLength + 1] = {};
    // The hundredths a step has run that the work has not been given yet:
    // a step shorter than a hundredth still counts.
    float carry = 0.0f;
};
