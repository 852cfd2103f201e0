/*
 * Lets a one-person party change its leader without changing its place: the store copies the
 * controlled character's position and rotation into the map's single record, and the restore
 * applies them to the leader it is given. The store has to run first, since the restore uses the
 * record as it finds it.
 */
#include "game/camp/screens/infinity_home.h"

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

void storeInfinityHome(FieldMap& map) {
    const KX3App* app = map.getApp();
    if (app == nullptr || !app->hasAltPartyList()) {
        return;
    }
    FieldMap::InfinityHomeRecord& home = map.m_infinityHome;
    const std::uint16_t id = map.getPlayerChrId(false);
    // An id outside the character range is recorded as -1, which also skips the copying below and
    // leaves the previous position and rotation in the record.
    home.id = id < KX3App::kCharacterCount ? static_cast<std::int16_t>(id) : -1;
    if (const CharWork* player = home.id >= 0 ? map.findChara(id) : nullptr) {
        const Zizuz::Math::Vector3& at = player->getPosition();
        const Zizuz::Math::Vector3& turn = player->getRotation();
        const float position[3] = {at.getX(), at.getY(), at.getZ()};
        const float rotation[3] = {turn.getX(), turn.getY(), turn.getZ()};
        for (int n = 0; n < 3; ++n) {
            home.position[n] = position[n];
            home.rotation[n] = rotation[n];
        }
    }
}

bool restoreInfinityHome(FieldMap& map, std::int16_t leader) {
    const KX3App* app = map.getApp();
    if (app == nullptr || !app->hasAltPartyList() || leader < 0 || leader >= static_cast<std::int16_t>(KX3App::kCharacterCount)) {
        return false;
    }
    const auto id = static_cast<std::uint16_t>(leader);
    map.setAltLeaderChrId(id);
    map.setPlayerChr(id);
    // The leader is already switched at this point; when the map does not find the character,
    // placing is skipped and the result is still true.
    if (CharWork* player = map.findChara(id)) {
        const FieldMap::InfinityHomeRecord& home = map.m_infinityHome;
        player->setPosition(Zizuz::Math::Vector3(home.position[0], home.position[1], home.position[2]));
        player->setRotation(Zizuz::Math::Vector3(home.rotation[0], home.rotation[1], home.rotation[2]));
    }
    return true;
}
