// Characters leaving the field: one release that unlinks a character from
// every list and pointer of the field map before deleting it, the party
// characters kept in step with the party list, and the stage-character
// record's setters.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_lists.h"
#include "game/field/char_work.h"
#include "game/field/field_angles.h"
#include "game/field/field_map.h"
#include "game/app/game_data_tables.h"
#include "game/tables/text_tables.h"
#include "game/script/timed_sounds.h"

namespace {

constexpr float kPartyHeight = 1.6f;
constexpr float kPartyRadius = 0.48f;

}  // namespace

void FieldMap::releaseCharacter(std::uint16_t id) { releaseCharacter(findChara(id)); }

void FieldMap::releaseCharacter(CharWork* character) {
    if (character == nullptr) {
        return;
    }
    // Its linked sub-characters go first, or leave the preview set of an open
    // camp or shop menu that shows them. The links are dropped before, so a
    // sub-character linked back to its owner cannot release it again.
    std::uint16_t linked[64];
    const std::uint32_t linkedCount = character->getLinkedIds(linked, 64);
    character->clearSpawnedChars();
    for (std::uint32_t k = 0; k < linkedCount; ++k) {
        if (Zizuz::PArray<CharWork*>* preview = getMenuPreviewSet()) {
            for (std::uint32_t n = preview->count(); n-- > 0;) {
                if ((*preview)[n] != nullptr && (*preview)[n]->getId() == linked[k]) {
                    removeSwapLastValue(*preview, n);
                }
            }
        } else if (CharWork* sub = linked[k] != CharWork::kNoId ? findChara(linked[k]) : nullptr;
                   sub != nullptr && sub != character) {
            releaseCharacter(sub);
        }
    }
    // A companion id goes back for the next companion.
    releaseAnyChrId(character->getId());
    m_linkData.forget(character);
    Zizuz::PArray<void*>& characters = m_objectLists[0];
    std::uint32_t at = characters.count();
    for (std::uint32_t n = 0; n < characters.count(); ++n) {
        auto* other = static_cast<CharWork*>(characters[n]);
        if (other == character) {
            at = n;
        } else if (other != nullptr && other->m_lookTarget == character) {
            other->resetLook(0.0f);
        }
    }
    if (at == characters.count()) {
        return;  // not ours: unlinked, never deleted
    }
    m_actionMenu.forgetCharacter(character->getId());
    // The last entry moves into the place and the buffer stays with the new
    // count, so the moved entry is held once (a shrink that fails cannot
    // leave it listed twice).
    removeSwapLastValue(characters, at);
    // No timed sound or wanted-monster record may keep a pointer to the
    // character it deletes (the encounter step reads those every frame).
    releaseTimedSoundCharacter(character);
    Zizuz::PArray<void*>& wanted = m_objectLists[3];
    for (std::uint32_t n = wanted.count(); n-- > 0;) {
        auto* record = static_cast<WantedMonsterRecord*>(wanted[n]);
        if (record != nullptr && record->monster == character) {
            removeSwapLastValue(wanted, n);
            delete record;
        }
    }
    frameworkLog(2, "releaseCharacter( %d %s %s )\n", static_cast<int>(character->getId()), character->m_displayName,
                 character->getModelName());
    // A popup must not outlive the character it follows.
    if (m_actionPopup.getTarget() == character) {
        m_actionPopup.release();
    }
    if (m_buttonPopup.getTarget() == character) {
        m_buttonPopup.release();
    }
    for (Popup& popup : m_popups) {
        if (!popup.isFree() && popup.getTarget() == character) {
            popup.release();
        }
    }
    if (m_player == character) {
        m_player = nullptr;
    }
    if (m_playerMount == character) {
        m_playerMount = nullptr;
    }
    for (CharWork*& rider : m_riders) {
        if (rider == character) {
            rider = nullptr;
        }
    }
    for (PopupMsgWindow& window : m_popupWindows) {
        if (window.speaker == character) {
            window.speaker = nullptr;
        }
    }
    character->release();
    delete character;
}

std::int32_t FieldMap::syncPartyCharacters(bool loadAttacks) {
    (void)loadAttacks;
    ++m_partyRefreshes;
    if (app == nullptr) {
        return 0;
    }
    const CharacterList party = app->getPartyList();
    const NameTable* names = app->getTables().name != nullptr ? app->getTables().name : app->getNameTable();
    std::uint16_t create[32];
    std::uint32_t creating = 0;
    for (std::uint32_t n = 0; n < party.m_count && n < 32; ++n) {
        const std::uint16_t id = party.m_ids[n];
        CharWork* existing = id != 0xFFFF ? findChara(id) : nullptr;
        if (existing != nullptr && existing->m_characterRole == CharWork::kRolePlayerSide) {
            const NameTableData* row = names != nullptr ? names->find(id) : nullptr;
            const KX3Script* script = existing->getAniScript();
            if (script == nullptr || row == nullptr || _stricmp(script->m_name, row->m_animationScript.c_str()) == 0) {
                continue;  // the right character stands already
            }
        }
        if (existing != nullptr) {
            releaseCharacter(existing);
        }
        create[creating++] = id;
    }
    const bool leaderOnly = app->checkFlag(777);
    for (std::uint32_t n = 0; n < creating; ++n) {
        const std::uint16_t id = create[n];
        const NameTableData* row = names != nullptr && id != 0xFFFF ? names->find(id) : nullptr;
        if (row == nullptr || (leaderOnly && id != getPlayerChrId(false))) {
            continue;
        }
        // A party member stands 1.6 tall on a circle of 0.48, its model the row's.
        const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
        CharWork* c = createChara(row->m_model.c_str(), nullptr, id, zero, zero, Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f),
                                  kPartyRadius, kPartyHeight, 1, 1, 3, 8, true, 0, false);
        if (c == nullptr) {
            continue;
        }
        (void)c->loadAniScript(row->m_animationScript.c_str(), false, false);
        c->m_characterRole = CharWork::kRolePlayerSide;
        // Parked until the entry or the follower hooks place it.
        parkCharacter(c);
    }
    releaseFieldAttackMotions();
    if (loadAttacks) {
        loadFieldAttackMotions(1);
    }
    m_actionMenu.refresh();
    arrangeLinkPositions(-1);
    return 0;
}

void FieldMap::releaseLinkedChara(CharWork* owner, std::uint16_t linkSlot) {
    if (owner == nullptr) {
        return;
    }
    const std::uint16_t id = owner->getSpawnedChar(linkSlot);
    CharWork* sub = nullptr;
    for (std::uint32_t n = 0; id != CharWork::kNoId && n < m_objectLists[0].count(); ++n) {
        auto* c = static_cast<CharWork*>(m_objectLists[0][n]);
        if (c != nullptr && c->getId() == id && c != owner) {
            sub = c;
            break;
        }
    }
    if (sub != nullptr) {
        if (sub == m_playerMount) {
            m_playerMount = nullptr;
        }
        releaseCharacter(sub);
    }
    owner->removeSpawnedChar(linkSlot);
}

void FieldMap::releaseFieldAttackMotions() {
    for (void* entry : m_objectLists[0]) {
        auto* c = static_cast<CharWork*>(entry);
        if (c != nullptr && (app == nullptr || !app->isFrontMember(c->getId()))) {
            (void)c->callAniFieldAttackRelease();
        }
    }
}

void FieldMap::loadFieldAttackMotions(std::uint32_t flags) {
    if ((flags & 1u) == 0 || app == nullptr || FieldAngles::stateFlag(app, 3)) {
        return;
    }
    for (void* entry : m_objectLists[0]) {
        auto* c = static_cast<CharWork*>(entry);
        if (c != nullptr && app->isFrontMember(c->getId())) {
            (void)c->callAniFieldAttackLoad(static_cast<std::int32_t>(flags), false);
        }
    }
}

bool FieldMap::restartMapAtPlayer() {
    if (app == nullptr) {
        return false;
    }
    if (!m_fieldThreads[0].isRunning()) {
        if (const CharWork* player = getPlayerChara(); player != nullptr) {
            const Zizuz::Math::Vector3 position = player->getPosition();
            const Zizuz::Math::Vector3 rotation = player->getRotation();
            m_returnPosition[0] = position.getX();
            m_returnPosition[1] = position.getY();
            m_returnPosition[2] = position.getZ();
            m_returnTurn[0] = rotation.getX();
            m_returnTurn[1] = rotation.getY();
            m_returnTurn[2] = rotation.getZ();
        }
    }
    app->m_keepPosition = 1;
    stopPlayerMotion(false);
    // Copies: the request clears the current name and rewrites the entry.
    char map[8] = {};
    (void)snprintf_s(map, sizeof map, "%s", app->getCurrentMapName());
    char entry[32] = {};
    (void)snprintf_s(entry, sizeof entry, "%s", app->getEntryName());
    return app->requestMapChange(map, entry, 0, true, false);
}


void FieldMap::detachCharaAttachments() {
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        const CharWork* character = getCharacter(n);
        if (character == nullptr) {
            continue;
        }
        for (std::uint32_t k = 0; k < character->getAttachmentCount(); ++k) {
            if (ObjectBase* child = character->getAttachedChild(k)) {
                child->removeFromWorld();
            }
        }
    }
}

void FieldMap::releaseMapObjectNode(ObjectBase& object) {
    object.removeFromWorld();
    object.release();
}
