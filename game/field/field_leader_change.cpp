// Leader change: the controlled party member replaced by another at the
// same spot, in the same pose and motion, with the markers reset.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"

using Zizuz::Math::Vector3;

namespace {

// Control passes from one CharWork to another in a fixed order: the leader id is settled, the old
// character's pose and motion are read, it is parked, and the new one is found, activated and
// given that pose. The player flag bit moves along with it, and m_player and m_lastPlayer end on
// the new character, or on null when none is found.
constexpr std::uint32_t kKeepPlayer = 0x1000;
constexpr std::uint32_t kPlayerFlag = 0x20;
constexpr std::uint16_t kSwitchSound = 35012;
const char* const kMotions[] = {"AniWait", "AniWalk", "AniRun"};

// The order of kMotions decides when several run: AniWait on any thread wins over AniWalk on
// thread 0. Null means none of the three runs, and no motion is carried over.
const char* runningMotion(const CharWork& character) {
    for (const char* motion : kMotions) {
        for (std::int32_t thread = 0; thread < static_cast<std::int32_t>(CharWork::kThreadCount); ++thread) {
            if (character.isAniFunctionRunning(thread, motion)) {
                return motion;
            }
        }
    }
    return nullptr;
}

}  // namespace

// Kind 0 ignores chrId and sets the current leader up again; the other kinds need an id that
// differs from it. Kind 1 adds the switch animation and sound, kind 4 lines up the horses.
bool FieldMap::changeLeader(std::int32_t kind, std::uint16_t chrId) {
    const std::uint16_t old = getPlayerChrId();
    if (kind != 0) {
        if (chrId == old) {
            return false;
        }
        setPlayerChr(chrId);
    }
    CharWork* mount = m_playerMount;
    if (mount != nullptr && mount->m_characterRole == 5) {
        mount->changeAction(103, 0);
    }
    // While riding, mountVehicle takes over from here. The result is false although setPlayerChr
    // has already run.
    if (kind == 1 && m_playerControl.m_ridingState != 0) {
        if (app != nullptr) {
            (void)app->playSe(kSwitchSound, 1.0f);
        }
        m_leaderSwitchDelay = 0.5f;
        (void)mountVehicle(true, false);
        return false;
    }
    CharWork* previous = m_player != nullptr ? m_player : findChara(old);
    Vector3 position(m_returnPosition[0], m_returnPosition[1], m_returnPosition[2]);
    Vector3 rotation(m_returnTurn[0], m_returnTurn[1], m_returnTurn[2]);
    const char* motion = nullptr;
    if (previous != nullptr) {
        position = previous->getPosition();
        rotation = previous->getRotation();
        // Read before AniReset starts and the character is parked, so it names the motion still in
        // progress.
        motion = runningMotion(*previous);
        (void)previous->play_ani(0, "AniReset", true, false, false, -1.0f, 1.0f, 0.0f, 0);
        // With kind 0 the old and the new character can be the same one, so parking and clearing
        // the flag must come before activate and setting the flag below.
        parkCharacter(previous);
        previous->m_charFlags2 &= ~kPlayerFlag;
    }
    CharWork* player = m_player;
    if (app == nullptr || (app->getStateFlags() & kKeepPlayer) == 0) {
        player = getPlayerChrId() != 0xFFFF ? findChara(getPlayerChrId()) : nullptr;
    }
    // Falls back to the first party id, which can make the final comparison true even for kind 0.
    if (player == nullptr && app != nullptr && app->getPartyList().m_count != 0) {
        setPlayerChr(app->getPartyList().m_ids[0]);
        player = findChara(getPlayerChrId());
    }
    m_player = player;
    m_playerControl.m_motion = PlayerMotion::Wait;
    bool switched = false;
    if (player != nullptr) {
        player->activate(true);
        if (motion != nullptr) {
            (void)player->play_ani(0, motion, true, false, false, -1.0f, 1.0f, 0.0f, 0);
        }
        player->m_charFlags2 |= kPlayerFlag;
        player->changeAction(100, 0);
        player->setPosition(position);
        player->setRotation(rotation);
        player->updateModelMatrix(0);
        player->resetSpringJoints();
        player->resetLook(0.0f);
        player->update(0.0f, -1);
        if (kind == 1) {
            (void)player->play_ani(1, "AniFieldChange", true, false, false, -1.0f, 1.0f, 0.0f, 0);
            if (app == nullptr || (app->getStateFlags() & kDuct) == 0) {
                noteStep("leaderChangeEffect");
            }
            if (app != nullptr) {
                (void)app->playSe(kSwitchSound, 1.0f);
            }
            m_leaderSwitchDelay = 0.5f;
            switched = true;
        }
    }
    if (!switched && kind == 4 && m_playerControl.m_ridingState != 0 && m_playerControl.m_vehicleKind == 0 &&
        mount != nullptr) {
        for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
            CharWork* rider = getCharacter(n);
            if (rider->m_characterRole == CharWork::kRoleHorse && !rider->hasFlags(CharWork::kFlagInactive)) {
                rider->setPosition(mount->getPosition());
                rider->setRotation(mount->getRotation());
            }
        }
    }
    if (app != nullptr && m_autoLoadEntry == 0) {
        app->refreshPartyState();
    }
    m_lastPlayer = player;
    m_buttonPopup.close(0.2f);
    m_talkTargetId = 0xFFFF;
    m_lookPointTarget = 0xFFFF;
    return getPlayerChrId() != old;
}
