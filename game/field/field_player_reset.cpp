// The player and the party put back to idle after events and mini-games,
// and the party members other than the leader parked.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/script/support_routines.h"

using Zizuz::Math::Vector3;

// Parks the listed party members other than the one in control. getPlayerChrId(true) gives the
// character in the first rider slot while riding and the player's own id otherwise, so with party
// ids 3, 5 and 9 and 5 in control, 3 and 9 are parked.
void FieldMap::parkPartyMembers() {
    if (app == nullptr) {
        return;
    }
    const std::uint16_t keep = getPlayerChrId(true);
    const auto& party = app->getPartyList();
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        const std::uint16_t id = party.m_ids[n];
        // Ids from 64 up are passed over, which also keeps an entry of 0xFFFF from being looked
        // up.
        if (id < 64 && id != keep) {
            parkCharacter(findChara(id));
        }
    }
    if (CharWork* player = getPlayerChara(); player != nullptr) {
        resetChrFlags(player, 64);
        resetChrFlags(player, 33);
    }
}

// The order matters: parking goes by whoever leads on entry, then the alternative party list may
// put its first id in the lead, and the reset at the end acts on the character who is the player
// by then.
void FieldMap::settlePartyOnEntry() {
    parkPartyMembers();
    if (app != nullptr && app->hasAltPartyList() && app->getPartyList().m_count != 0) {
        const std::uint16_t first = app->getPartyList().m_ids[0];
        const bool havePlayer = getPlayerChara() != nullptr;
        // A missing player forces the change whatever id is stored, and the stored id is set to
        // kNoId before changeLeader runs.
        if (!havePlayer || getPlayerChrId() != first) {
            if (!havePlayer) {
                setPlayerChr(kNoId);
            }
            (void)changeLeader(4, first);
        }
    }
    resetPlayer(true, true);
    if (CharWork* player = getPlayerChara(); player != nullptr) {
        player->updateGravity(0.0f, false);
    }
}

void FieldMap::settleCharactersOnEntry() {
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* character = getCharacter(n);
        // Only the monster routine walks in action 2; its goal and timer were
        // drawn where it stood before the entry.
        if (character->m_actionId == 2) {
            character->changeAction(0, 0);
        }
        // Done for every character, not just those whose action was changed.
        character->refreshModelMatrix();
    }
}

void FieldMap::resetPlayer(bool keepMountHidden, bool clearHidden) {
    m_playerControl.reset();
    CharWork* player = getPlayerChara();
    if (player != nullptr) {
        if (clearHidden) {
            player->clearFlags(CharWork::kFlagHidden, false);
        }
        player->activate(false);
        // Any push still acting on the player is dropped here, so it can't carry on into the idle
        // action.
        player->m_pushVelocity = Vector3(0.0f, 0.0f, 0.0f);
        player->clearFlags(CharWork::kFlagInactive, false);
        player->changeAction(100, 0);
        player->stopAllEffects();
        player->resetLook(0.0f);
        playAni(player, "AniWait");
    }
    // In an active battle the other members and the seated riders keep their motions; the mount
    // and the riders' IK chains further down are still reset.
    const bool battle = m_heap.battle != nullptr && m_heap.battle->isActive();
    if (!battle && app != nullptr) {
        const auto& party = app->getPartyList();
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            CharWork* member = findChara(party.m_ids[n]);
            if (member == nullptr || member == player) {
                continue;
            }
            member->resetLook(0.0f);
            playAni(member, "AniReset");
            playAni(member, "AniWait");
        }
        // This is read after m_playerControl.reset(), so the seats are posed again only when the
        // riding state is still set after that call.
        if (m_playerControl.m_ridingState != 0) {
            const bool bike = m_playerControl.m_vehicleKind != 0;
            // The vehicle kind changes only the first two seats; slots 2 and 3 have the same
            // motion for either kind.
            const char* const seatMotions[4] = {bike ? "AniBikeWait" : "AniHorse",
                                                bike ? "AniBikeSideWait" : "AniHorseRearWait", "AniBikeRearWait",
                                                "AniBikeSideWait"};
            for (int slot = 0; slot < 4; ++slot) {
                CharWork* rider = m_riderSlots[slot] != kNoId ? findChara(m_riderSlots[slot]) : nullptr;
                if (rider == nullptr) {
                    continue;
                }
                rider->activate(false);
                playAni(rider, seatMotions[slot]);
                rider->resetSpringJoints();
                rider->resetIkChains(0);
            }
        }
    }
    if (CharWork* mount = m_playerMount; mount != nullptr && mount->m_characterRole == kKindMount) {
        if (player != nullptr) {
            const float yaw = player->getRotation().getY();
            // Puts the mount one unit behind the player: at yaw 0 the offset is (0, 0, -1), the
            // opposite of the facing (sin yaw, cos yaw).
            mount->setPosition(player->getPosition() + Vector3(-std::sin(yaw), 0.0f, -std::cos(yaw)));
        }
        mount->stopAllEffects();
        if (keepMountHidden || mount->hasFlags(0x41)) {
            mount->deactivate(true);
        } else {
            mount->changeAction(1, 0);
            playAni(mount, "AniReset");
        }
    }
    for (CharWork* rider : m_riders) {
        if (rider != nullptr) {
            rider->resetIkChains(0);
        }
    }
}
