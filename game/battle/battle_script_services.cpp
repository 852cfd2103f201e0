// The controller's small operations that the HUD, the command phase, the
// rules, the character tasks and the battle scripts call: the style name,
// the escape help, the confirmation of action 40, brave points, meters and
// popups, the request queue, the effect requests, the stick, id sets and
// putting everyone back home.
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_change_mode_name_plate.h"
#include "game/battle/hud/battle_help.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/link/battle_link_point.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/windows/list_menu.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/script/kx3_script.h"
#include "game/tables/battle_table.h"
#include "game/tables/text_tables.h"

namespace {

constexpr std::uint32_t kStyleHelpLine = 6;
constexpr std::int32_t kStyleIcon = 903;
constexpr std::uint32_t kStylePlateText = 64;
constexpr std::uint16_t kConfirmAction = 40;
constexpr std::uint16_t kConfirmSe = 12105;
constexpr std::int32_t kConfirmHoldFrames = 32;
constexpr std::int32_t kPointsRow = 10309;
constexpr std::uint32_t kPointsEffect = 2018;
constexpr std::uint16_t kPointsSe = 35770;
// An id set is a bare 16-bit array: element 1 holds the count and the ids start at element 3. With
// the capacity of 8 the last id sits in element 10, so a set needs at least 11 elements. Elements
// 0 and 2 are not touched by the two set methods below.
constexpr std::uint32_t kIdSetCount = 1;
constexpr std::uint32_t kIdSetFirst = 3;
constexpr std::uint16_t kIdSetCapacity = 8;

const char* text(std::int32_t id) { return BattleProc::findText(id, true); }

// The text of a script data entry at an offset, within the entry; "" when
// the entry is missing or shorter.
void entryText(const KX3Script* script, const char* name, std::uint32_t offset, char* out, std::size_t size) {
    // Written before any check, so each early return leaves a valid empty string; the buffer must
    // hold at least one byte.
    out[0] = '\0';
    std::uint32_t length = 0;
    const std::uint8_t* data = script != nullptr ? script->findDataEntry(name, &length) : nullptr;
    if (data == nullptr || offset >= length) {
        return;
    }
    // The entry need not end in a zero byte, so the scan stops at its end: a length of 70 and an
    // offset of 64 allow 6 bytes at most. The subtraction cannot wrap, because offsets at or past
    // the length have returned already.
    const std::size_t n = strnlen(reinterpret_cast<const char*>(data + offset), length - offset);
    std::snprintf(out, size, "%.*s", static_cast<int>(n), reinterpret_cast<const char*>(data + offset));
}

}  // namespace

// A character without battle styles gets its plate hidden, while a missing script or a script
// lacking either name leaves the plate and the help line as they were. The help line is refreshed
// on every complete call, the plate just when asked for.
void BattleProc::showStyleName(BattleCharWork* character, bool showPlate) {
    if (modeNamePlate == nullptr || character == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr || !items->hasBattleStyles(character->getCharId())) {
        modeNamePlate->hide(true);
        return;
    }
    const KX3Script* script = character->chara != nullptr ? character->chara->getAniScript() : nullptr;
    if (script == nullptr || !script->hasFunction("StyleName0") || !script->hasFunction("StyleName1")) {
        return;
    }
    // The two texts use opposite entries. With style 0 the help line takes StyleName1 and the
    // plate takes StyleName0 from byte 64 on; with another style it is the other way round.
    const bool firstStyle = items->getChrStyle(character->getCharId()) == 0;
    char name[128];
    entryText(script, firstStyle ? "StyleName1" : "StyleName0", 0, name, sizeof name);
    char line[192];
    // The name goes in through %s, so a percent sign in it stays plain text. At most 127 bytes of
    // name and the short prefix fit the 192 bytes.
    std::snprintf(line, sizeof line, "#%dI#6C%s", static_cast<int>(app->resolveIconId(kStyleIcon)), name);
    if (help != nullptr) {
        (void)help->setLineText(kStyleHelpLine, line, 0);
    }
    if (showPlate) {
        // The name buffer is used again here, which works because the help line already has its
        // own copy in the other buffer.
        entryText(script, firstStyle ? "StyleName0" : "StyleName1", kStylePlateText, name, sizeof name);
        char plate[160];
        std::snprintf(plate, sizeof plate, "- %s -", name);
        modeNamePlate->setText(plate, 1.0f, 1.0f, 1.0f, 1.0f);
        modeNamePlate->show(BattleChangeModeNamePlate::kSlideUp);
    }
}

std::int32_t BattleProc::showEscapeHelp(std::int32_t itemState) const {
    KX3App* app = getApp();
    if (!isActive() || app == nullptr) {
        return 0;
    }
    // The table's text is the format: only its %d takes the chance.
    ParamText line;
    // State 1 shows a fixed text without a number. State 2 shows a chance of 100, and other states
    // show the computed chance.
    if (itemState == 1) {
        line.append(text(988));
    } else {
        line.appendf(text(987), std::int64_t{itemState == 2 ? 100 : getEscapeChance()});
    }
    app->showMessageLine(line.c_str(), KX3App::kDefaultMessagePlace, KX3App::kDefaultMessagePlace);
    return 0;
}

// True means that the question was put on screen, not that it was answered; the answer is one of
// the entry values 1 and 0. False means there was nothing to ask: another action, no application,
// or no candidate at the level limit.
bool BattleProc::askUnitCommandConfirm(std::uint16_t actionId) {
    KX3App* app = getApp();
    if (actionId != kConfirmAction || app == nullptr) {
        return false;
    }
    bool capped = false;
    for (const BattleCharWork* candidate : targetCandidates) {
        // One candidate at or above the limit is enough. With a limit of 50, levels 48 and 50 ask,
        // levels 48 and 49 do not, and an empty candidate list never asks.
        capped = capped || candidate->getStatus().level >= app->getLevelLimit();
    }
    if (!capped) {
        return false;
    }
    (void)app->playSe(kConfirmSe, 1.0f);
    ListMenuEntry choices[2];
    choices[0].text = const_cast<char*>(text(990));
    choices[0].value = 1;
    choices[1].text = const_cast<char*>(text(992));
    choices[1].value = 0;
    app->showChoices(text(1000), true, choices, 2, false, nullptr, -1, -1);
    turnHoldFrames = kConfirmHoldFrames;
    return true;
}

// The amount goes to the gauge unchanged. An enemy's points change the enemy gauge silently; the
// party's also play the effect and the sound, whatever the amount is.
void BattleProc::addBravePoints(BattleCharWork* character, std::int32_t amount) {
    if (character == nullptr || linkPoint == nullptr) {
        return;
    }
    if (character->isEnemy()) {
        linkPoint->addBravePoints(BattleLinkPoint::kEnemyGauge, amount);
        return;
    }
    linkPoint->addBravePoints(BattleLinkPoint::kPartyGauge, amount);
    // The effect stands at the gauge's place; the sound plays with or without it.
    const BattleUIData* row = battleTable != nullptr ? battleTable->find(kPointsRow) : nullptr;
    // Without a layout row there is no place to play at, so the manager is not even fetched and
    // the effect is skipped.
    KX3EffectMgr* effects = row != nullptr ? getEffectMgr() : nullptr;
    if (effects != nullptr) {
        (void)effects->playEffect2DById(kPointsEffect, static_cast<float>(row->layout[0]),
                                        static_cast<float>(row->layout[1]), 0.0f, 1.0f, 0);
    }
    if (KX3App* app = getApp()) {
        (void)app->playSe(kPointsSe, 1.0f);
    }
}

// The last argument is accepted but ignored.
void BattleProc::refreshMiniMeter(BattleCharWork* character, std::int32_t gauge, std::int32_t flagA, std::int32_t) {
    if (character == nullptr || character->isParked() || miniMeters == nullptr) {
        return;
    }
    miniMeters->refreshGauge(character, gauge, flagA);
}

// A null character means everyone on the battle's list. Unlike the single refresh above, this one
// does not leave out parked characters. It runs through gauges 0 to 2, the same numbers that
// scriptSetStatus refreshes for HP, EP and CP.
void BattleProc::refreshMiniMeters(BattleCharWork* character, std::int32_t flag) {
    if (miniMeters == nullptr) {
        return;
    }
    for (BattleCharWork* c : chars) {
        if (character == nullptr || c == character) {
            for (std::int32_t gauge = 0; gauge < 3; ++gauge) {
                miniMeters->refreshGauge(c, gauge, flag);
            }
        }
    }
}

void BattleProc::showPopup(BattleCharWork* character, std::int32_t kind, std::int32_t a, std::int32_t b) {
    if (character == nullptr || character->isParked() || popup == nullptr) {
        return;
    }
    popup->add(character, kind, a, 0, b != 0);
}

// 0xFFFF stands for no usable craft. The chosen craft is compared with each blocked id, so a block
// takes effect here without changing the stored choice.
std::uint16_t BattleProc::getSelectedSCraft(const BattleCharWork* character) const {
    if (character == nullptr) {
        return 0xFFFF;
    }
    for (std::uint16_t blocked : character->craftBlockedIds) {
        if (blocked == character->sBreakCraftId) {
            return 0xFFFF;
        }
    }
    return character->sBreakCraftId;
}

Zizuz::Math::Vector3& BattleProc::getStickInput(Zizuz::Math::Vector3& out, std::int32_t stick, std::int32_t mode,
                                                std::int32_t index) const {
    // Cleared first, so a caller reads a stick at rest when battle flag 0x80 is set or no
    // application exists.
    out = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    const KX3App* app = getApp();
    if ((battleFlags & 0x80u) != 0 || app == nullptr) {
        return out;
    }
    // The stick-or-keys answer is not asked for, but the application writes it.
    bool fromStick = false;
    return app->getStickVector(out, static_cast<std::uint32_t>(stick), mode != 0, static_cast<std::uint32_t>(index),
                               &fromStick);
}

// The answer is the base id of the field character found on the map under this id. Both a missing
// character and a base id of -1 come back as 0xFFFF.
std::uint16_t BattleProc::getFieldProxyId(std::uint16_t id) const {
    const CharWork* field = fieldMap != nullptr ? fieldMap->findChara(id, FieldMap::kFindOnMap) : nullptr;
    return field != nullptr && field->getBaseId() != -1 ? static_cast<std::uint16_t>(field->getBaseId()) : 0xFFFF;
}

// The data pointer is queued as it is, without a copy of what it points to, so that must outlive
// the request. A missing queue or a failed push drops the request without telling the caller.
void BattleProc::queueRequest(std::int32_t id, BattleCharWork* character, void* data) {
    if (requestQueue != nullptr) {
        (void)requestQueue->pushBack({id, character, data});
    }
}

// A null set, the id 0xFFFF, a full set and a duplicate are all ignored without a report.
void BattleProc::addToIdSet(std::uint16_t* set, std::uint16_t id) {
    if (set == nullptr || id == 0xFFFF || set[kIdSetCount] >= kIdSetCapacity || idSetContains(set, id)) {
        return;
    }
    // The count gives the next free element: with two ids stored the new one goes to element 5,
    // and the count then becomes 3.
    set[kIdSetFirst + set[kIdSetCount]] = id;
    ++set[kIdSetCount];
}

bool BattleProc::idSetContains(const std::uint16_t* set, std::uint16_t id) {
    if (set == nullptr || id == 0xFFFF) {
        return false;
    }
    // The stored count is capped at 8, so a larger value in the set cannot lead the search past
    // element 10.
    const std::uint16_t count = set[kIdSetCount] < kIdSetCapacity ? set[kIdSetCount] : kIdSetCapacity;
    for (std::uint16_t n = 0; n < count; ++n) {
        if (set[kIdSetFirst + n] == id) {
            return true;
        }
    }
    return false;
}

// Returns the number of requests after the append, which is the new one's position counted from 1,
// or 0 when the append failed. A reset happens before the append, so a failure after it leaves the
// list empty.
std::uint32_t BattleProc::addEffectRequest(std::uint16_t first, std::uint16_t second, bool reset, std::uint8_t flag) {
    if (reset) {
        (void)effectRequests.reset();
        // Index and timer belong to the list just emptied; kept, they would point into requests
        // that are gone.
        effectRequestIndex = 0;
        effectRequestTimer = 0.0f;
    }
    if (effectRequests.pushBack({first, second, flag}) != Zizuz::ZE_RESULT_NO_ERROR) {
        return 0;
    }
    return effectRequests.count();
}

// The result counts everyone on the battle's list, including characters without a model, which are
// not moved but still lose work flag 0x2.
std::uint32_t BattleProc::resetCharsToHome() {
    for (BattleCharWork* character : chars) {
        if (CharWork* model = character->chara) {
            const Zizuz::Math::Vector3& home = character->homePos;
            // Only x and z come from home; the height stays the model's own. A home of (10, 0, 5)
            // and a model at height 3 give (10, 3, 5).
            model->place(Zizuz::Math::Vector3(home.getX(), model->getPosition().getY(), home.getZ()), true);
        }
        character->workFlags &= ~0x2u;
    }
    return chars.count();
}
