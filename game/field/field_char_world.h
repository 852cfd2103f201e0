// The field map as its characters' world: their steps reach the map's
// footstep table (sound, print, splash), and they see the map's battle,
// event script, controlled character and the mount table. The map installs it with its
// object world while its scene runs; what it does not answer stays neutral.
#pragma once

#include "game/field/char_world.h"

class FieldMap;

class FieldCharWorld : public CharWorld {
public:
    explicit FieldCharWorld(FieldMap& field) : m_field(field) {}

    // The kind byte of the character's t_horse row (0 horse, 1 and above
    // bikes); -1 without a row.
    std::int32_t getMountType(std::uint16_t chrId) const override;
    bool isEventRunning() const override;
    bool isBattleRunning() const override;
    bool isFootstepPlayer(const CharWork& character) const override;
    void emitFootprint(CharWork& character, std::int32_t variant, std::int32_t foot, std::int32_t kind,
                       std::int32_t runFlag, std::int32_t secondFlag) override;

private:
    FieldMap& m_field;
};
