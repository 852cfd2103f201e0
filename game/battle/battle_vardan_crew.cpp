// The crew of a giant-robot battle: the pilot of every unit and the partners
// of the game's partner list made as battle characters of their own (they
// never take turns; a linked one reads its status from its unit), the unit's
// status and names from its pilot, the three assist displays that show
// them, the re-arrangement when a unit falls, and the crew's own data given
// back when the battle is over.
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_assist_char.h"
#include "game/battle/hud/battle_vardan_partner_char.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/character_tables.h"
#include "game/tables/text_tables.h"
#include "game/tables/status_table.h"
#include "game/ui/ui_script.h"

namespace {

// Marks an empty crew id. pilotOfUnit gives it back when there is no unit to ask about, and the
// setup loops skip it before any table or character is looked up.
constexpr std::uint16_t kNoCrew = 0xFFFF;
// Both lengths leave out the terminator, so buffers are declared one larger: a model name of 31
// characters fills a 32-byte array with its closing zero.
constexpr std::uint32_t kModelNameLength = 31;
constexpr std::uint32_t kDisplayNameLength = 47;

// Says that the player character's data could not be read from t_status and that characters who
// join a battle must be registered there; the %d takes the id.
const char kNoStatusRow[] =
    "t_statusからプレイヤーキャラのデータが取得できませんでした。\n"
    "戦闘に参加するプレイヤーキャラは、t_statusにデータを登録してください。(chrId:%d)";
const char kCannotJoin[] = "戦闘に参加できるキャラではありません。ID:%d\n";

// The name table's name of the id (at most 47 characters); empty without one.
void copyDisplayName(const KX3App& app, std::uint16_t id, char (&out)[kDisplayNameLength + 1]) {
    // Emptied before the lookup, so a missing table or name leaves an empty string. Callers test
    // for that and then keep the name already set.
    out[0] = '\0';
    const NameTable* names = app.getTables().name;
    if (const char* name = names != nullptr ? names->findName(id) : nullptr) {
        // strncpy writes no terminator when the source has 47 characters or more, so the next line
        // closes the string itself.
        std::strncpy(out, name, kDisplayNameLength);
        out[kDisplayNameLength] = '\0';
    }
}

// A saved HP of 0 comes back as the saved maximum.
void reviveSaved(KX3App& app, std::uint16_t id) {
    // An id without a saved status is passed over. An HP of 0 or below with a maximum of 850
    // becomes 850, while an HP of 1 stays as it is.
    if (KX3App::CharacterStatus* saved = app.getCharacterStatus(id); saved != nullptr && saved->hp <= 0) {
        saved->hp = saved->maxHp;
    }
}

// The pilot of a unit: the crew rows, or for units 2600 to 2607 the pilot
// row of the character table that names the unit's model.
std::uint16_t pilotOfUnit(const KX3App& app, const BattleCharWork* unit) {
    if (unit == nullptr) {
        return kNoCrew;
    }
    const std::uint16_t model = unit->getModelId();
    // For these eight models the pilot row is found through the model name in text2. Without a
    // model, a table or a matching row the search falls through to the app's crew rows, which is
    // also the direct path for every other id, such as 2608.
    if (model >= 2600 && model <= 2607 && unit->chara != nullptr) {
        const CharDataTable* table = app.getTables().charData;
        const CharDataTable::Pilot* pilot = table != nullptr ? table->findPilotByModel(unit->statusRow.text2.c_str())
                                                             : nullptr;
        if (pilot != nullptr) {
            return static_cast<std::uint16_t>(pilot->pilotId);
        }
    }
    return app.getVardanPilotOf(model);
}

// Drops the timer and state of the previous showing before hiding the display. The show methods
// call this ahead of showCharacter so that a new character does not start in the middle of the old
// one's run. The pointer is not tested here, so callers check it first.
void clearDisplay(BattleAssistChar* display) {
    display->timer = 0.0f;
    display->state = 0;
    display->hide();
}

}  // namespace

// The result tells whether the id has a status row, not whether a name was written: a null buffer
// or a size of 0 still gives true when the row exists. On false the buffer is left untouched.
bool BattleProc::getStatusName(char* out, std::uint32_t size, std::uint16_t id) const {
    const KX3App* app = getApp();
    const StatusTable* table = app != nullptr ? app->getTables().status : nullptr;
    const StatusData* row = table != nullptr ? table->find(id) : nullptr;
    if (row == nullptr) {
        Zizuz::logPrintf(6, kNoStatusRow, static_cast<int>(id));
        return false;
    }
    if (out != nullptr && size != 0) {
        // At most size - 1 characters are copied and the last byte is closed by hand. With the
        // 32-byte buffer of makeCrewChar that is 31 characters and a zero at index 31.
        std::strncpy(out, row->name.c_str(), size - 1);
        out[size - 1] = '\0';
    }
    return true;
}

// Puts a crew member into its resting state: reset animation, no rotation, no look direction, and
// a hidden, inactive model. It serves new members and also those whose picture is put on the
// assist display.
void BattleProc::resetCrewPose(BattleCharWork* c) {
    if (c == nullptr) {
        return;
    }
    // These bits are set before the model test, so a member without a model gets them too. Bit
    // 0x10 matters elsewhere: buildEnemyOrder and countRemainingEnemies pass over characters that
    // carry it.
    c->stateFlags |= 0x800u | 0x10u | 0x20u;
    CharWork* model = c->chara;
    if (model == nullptr) {
        return;
    }
    model->clearFlags(0x10u, true);
    (void)model->play_ani(0, "AniReset", true, false, false, -1.0f, 1.0f, 0.0f, 0);
    model->setRotation(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    const Zizuz::Math::Vector4 ahead(0.0f, 0.0f, 0.0f, 0.0f);
    // The cast gives null both for a missing child and for a child that is not a CharWork, so one
    // test covers the two cases.
    if (auto* child = dynamic_cast<CharWork*>(model->getAttachedChild(0))) {
        child->lookAtDirection(ahead, 0.0f);
    }
    model->lookAtDirection(ahead, 0.0f);
    // Hiding comes last, after the animation, rotation and look direction have been set on the
    // model.
    model->setFlags(CharWork::kFlagHidden | CharWork::kFlagInactive, true);
}

// Makes one battle character for a pilot or partner and puts it in the character list. Null means
// that nothing was added: there was no status row, the creation failed or the list was full. On
// success the member comes back already posed and hidden.
BattleCharWork* BattleProc::makeCrewChar(std::uint16_t id, bool partner) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return nullptr;
    }
    char name[kModelNameLength + 1];
    // The status row is checked before anything is created, because its name is what the creation
    // below needs and a failure here leaves nothing to undo.
    if (!getStatusName(name, sizeof name, id)) {
        return nullptr;
    }
    static constexpr float kOrigin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    BattleCharWork* c = createBattleCharacter(this, id, name, kOrigin, 180.0f, nullptr, -1, nullptr, -1.0f, partner);
    if (c == nullptr) {
        Zizuz::logPrintf(6, kCannotJoin, static_cast<int>(id));
        return nullptr;
    }
    // A character the list cannot take has no other holder yet, so it is released here before null
    // is returned.
    if (!chars.append(c)) {
        Zizuz::logPrintf(1, "makeCrewChar(%d): the character list is full\n", static_cast<int>(id));
        releaseChar(c);
        return nullptr;
    }
    if (partner) {
        // The partner row (its id, then two crafts) gives its special crafts.
        const CharDataTable* table = app->getTables().charData;
        // The craft list is emptied only once a row is found, so a partner without one keeps what
        // creation gave it. Of the two entries, 0xFFFF means none: values of 0xFFFF and 812 leave
        // a list holding just 812.
        if (const CharDataTable::Partner* row = table != nullptr ? table->findPartner(id) : nullptr) {
            (void)c->sCraftIds.reset();
            for (std::uint32_t n = 1; n <= 2; ++n) {
                if (static_cast<std::uint16_t>(row->values[n]) != kNoCrew) {
                    (void)c->sCraftIds.pushBack(static_cast<std::uint16_t>(row->values[n]));
                }
            }
        }
    }
    char display[kDisplayNameLength + 1];
    copyDisplayName(*app, id, display);
    // An id without an entry in the name table keeps the display name the model already has.
    if (c->chara != nullptr && display[0] != '\0') {
        c->chara->setDisplayName(display);
    }
    // A placeholder partner gets neither the app's saved status nor the proxy flag. For the
    // others, restoreVardanCrew later takes the flag off again if they are partners.
    if (!isPlaceholderPartner(c)) {
        c->setStatus(app->getCharacterStatus(id), true);
        c->stateFlags |= BattleCharWork::kLinkedProxy;
    }
    resetCrewPose(c);
    return c;
}

// A character who is already in the party is reused instead of being made a second time. Only the
// party list is searched, which is why showAssistChar asks findBattleChar first.
BattleCharWork* BattleProc::addVardanCrewChar(std::uint16_t id) {
    if (id == kNoCrew) {
        return nullptr;
    }
    for (BattleCharWork* member : partyChars) {
        if (member->getCharId() == id) {
            return member;
        }
    }
    return makeCrewChar(id, false);
}

// Goes through the active units and then the reserves, so that a pilot exists for a unit that may
// step in later. A unit whose pilot is unknown or cannot be made is skipped without stopping the
// others.
void BattleProc::setupVardanPilots() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    for (const BattleCharList* list : {&activeParty, &reserveParty}) {
        for (BattleCharWork* unit : *list) {
            const std::uint16_t pilotId = pilotOfUnit(*app, unit);
            if (pilotId == kNoCrew) {
                continue;
            }
            BattleCharWork* pilot = addVardanCrewChar(pilotId);
            if (pilot == nullptr) {
                continue;
            }
            reviveSaved(*app, pilotId);
            (void)excludedListE.appendOnce(pilot);
            // Ties the pilot to its unit by the unit's model id. Since -1 stands for no owner,
            // hasBreakMark then follows this link and reads the unit's marks instead of the
            // pilot's.
            pilot->ownerId = static_cast<std::int16_t>(unit->getModelId());
        }
    }
}

void BattleProc::setupVardanPartners() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const CharacterList& partners = app->getVardanExcludedList();
    for (std::uint32_t n = 0; n < partners.m_count; ++n) {
        const std::uint16_t id = partners.m_ids[n];
        if (id == kNoCrew) {
            continue;
        }
        // A partner who is already a party member is not made again, but the saved HP is still
        // revived below. Only a failed creation skips that step.
        bool inParty = false;
        for (BattleCharWork* member : partyChars) {
            inParty = inParty || member->getCharId() == id;
        }
        if (!inParty && makeCrewChar(id, true) == nullptr) {
            continue;
        }
        reviveSaved(*app, id);
    }
}

// Gives the unit two things from different sources: the status block is worked out for its pilot,
// while the display name is looked up under the unit's own model id.
void BattleProc::setupVardanUnit(BattleCharWork* unit) {
    KX3App* app = getApp();
    if (app == nullptr || unit == nullptr) {
        return;
    }
    const std::uint16_t pilot = pilotOfUnit(*app, unit);
    KX3App::CharacterStatus status;
    app->getVardanUnitStatus(&status, pilot);
    unit->copyStatusBlock(&status);
    char display[kDisplayNameLength + 1];
    copyDisplayName(*app, unit->getModelId(), display);
    // With no name in the table, both the model's name and text3 stay as they are. With one, text3
    // is filled even when the unit has no model.
    if (display[0] != '\0') {
        if (unit->chara != nullptr) {
            unit->chara->setDisplayName(display);
        }
        (void)unit->statusRow.text3.assign(display);
    }
}

void BattleProc::copyVardanRows() {
    (void)vardanRows.reset();
    const KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const KX3App::VardanList& rows = app->getVardanParty();
    // Bounded by the fixed capacity as well as by the count, so a count larger than the record
    // array cannot lead the read past its end.
    for (std::uint32_t n = 0; n < rows.count && n < KX3App::kVardanRecordCapacity; ++n) {
        const KX3App::VardanRecord& r = rows.records[n];
        (void)vardanRows.pushBack(VardanRow{r.pilot, r.unit, r.partner});
    }
}

// The order matters. Pilots and partners must exist before the slots that refer to them are built,
// and the slots must be refreshed before the current partner is asked for. That partner joins the
// party list last, after setupVardanPartners has used the list to decide whom to create.
void BattleProc::setupVardanBattle() {
    KX3App* app = getApp();
    if (isVardan == 0 || app == nullptr) {
        return;
    }
    copyVardanRows();
    setupVardanPilots();
    setupVardanPartners();
    buildVardanSlots();
    refreshVardanSlots(true, true, false);
    vardanCrew.build(*this, *app);
    if (BattleCharWork* partner = getCurrentPartner(true)) {
        (void)partyChars.appendOnce(partner);
    }
}

// Re-arranges the crew after a unit falls and returns the number of enemies in the rebuilt target
// order, or 0 when this is no unit of such a battle. With a partner involved there are three
// outcomes: other front units carry on, a reserve takes over, or the partner leaves the bar.
std::uint32_t BattleProc::onVardanDown(BattleCharWork* unit) {
    if (isVardan == 0 || unit == nullptr || (unit->stateFlags & BattleCharWork::kVardanUnit) == 0) {
        return 0;
    }
    BattleCharWork* partner = findVardanPartner(unit);
    if (partner == nullptr) {
        return buildEnemyOrder(true);
    }
    // Only the slots that belong to active units are counted, so the smaller number is used: three
    // active units and four slots give 3.
    const std::uint32_t front = activeParty.count() < vardanSlotCount ? activeParty.count() : vardanSlotCount;
    std::uint32_t standing = 0;
    for (std::uint32_t n = 0; n < front; ++n) {
        const VardanSlot& slot = vardanSlots[n];
        // A slot counts when it has a partner and a unit that can still act, so an incapacitated
        // unit adds nothing even though its slot is still filled.
        standing += slot.partner != nullptr && slot.unit != nullptr && !slot.unit->isIncapacitated(false) ? 1 : 0;
    }
    if (standing != 0) {
        for (std::uint32_t n = 0; n < vardanSlotCount; ++n) {
            VardanSlot& slot = vardanSlots[n];
            // The fallen unit's face picture is given back once. Its slot number is then set to 0,
            // which stands for no picture, so a later pass does not release it again.
            if (slot.unit == unit && slot.atFaceSlot != 0) {
                if (ui != nullptr && ui->getImage(slot.atFaceSlot) != nullptr) {
                    ui->releaseImage(slot.atFaceSlot);
                }
                slot.atFaceSlot = 0;
            }
        }
        BattleCharWork* current = vardanSlotIndex < vardanSlotCount ? vardanSlots[vardanSlotIndex].partner : nullptr;
        // A change of partner is needed only if the one on duty belonged to the fallen unit. The
        // slots are refreshed first, and the index is tested again afterwards before the face
        // picture is read.
        if (partner == current) {
            refreshVardanSlots(true, true, false);
            BattleCharWork* next = getCurrentPartner(false);
            const std::uint16_t face = vardanSlotIndex < vardanSlotCount ? vardanSlots[vardanSlotIndex].atFaceSlot : 0;
            // The icons move only to a different partner. If the refresh leaves the same one in
            // place, there is nothing to hand over.
            if (next != nullptr && next != partner) {
                (void)handOverPartnerIcons(partner, next, face, true);
            }
            showCurrentPartner();
        }
        return buildEnemyOrder(true);
    }
    // The takeover is marked once. On that path the method returns before the partner's icons and
    // charge are touched.
    if (reserveTakeOver == 0) {
        for (BattleCharWork* reserve : reserveParty) {
            if (reserve->isIncapacitated(false)) {
                continue;
            }
            for (std::uint32_t n = 0; n < vardanSlotCount; ++n) {
                if (vardanSlots[n].unit == reserve && vardanSlots[n].partner != nullptr) {
                    reserveTakeOver = 1;
                    return buildEnemyOrder(true);
                }
            }
            // Only the first reserve still able to act is considered. If that one has no slot with
            // a partner, the search ends here even if a later reserve has one.
            break;
        }
    }
    // No front unit with a partner is left and no takeover was marked, so the partner's lock and
    // pending entries are removed before its icon is moved, once for each value of the third
    // argument.
    if (atManager != nullptr) {
        (void)atManager->unlockActor(partner);
        atManager->cancelPending(partner, false);
        atManager->moveIcon(partner, -1, true, false);
        atManager->moveIcon(partner, -1, false, false);
    }
    refreshVardanSlots(true, true, false);
    // Off the bar, the partner holds no charge to come back to.
    if (partner->aiWork != nullptr) {
        partner->aiWork->chargeAt = 0;
    }
    return buildEnemyOrder(true);
}

// Takes the crew back from its battle setup. The members are collected into a separate list first;
// each then gets its equipment from the game data, and its saved status is set at the end.
void BattleProc::restoreVardanCrew() {
    KX3App* app = getApp();
    if (isVardan == 0 || app == nullptr) {
        return;
    }
    Zizuz::PArray<BattleCharWork*> crew;
    vardanCrew.collectCrewForRestore(*this, *app, crew);
    const ItemManager* items = app->getItemManager();
    for (BattleCharWork* c : crew) {
        const std::uint16_t id = c->getCharId();
        Zizuz::logPrintf(2, "restoreVardanCrew %s\n", c->statusRow.name.c_str());
        c->copyEquipmentFromGameData(id);
        if ((c->workFlags & BattleCharWork::kVardanPartner) != 0) {
            // The proxy flag that makeCrewChar set comes off before setStatus below, so the
            // partner is no longer marked as linked when its own status is put back.
            c->stateFlags &= ~BattleCharWork::kLinkedProxy;
            if (id < 64 && items != nullptr) {
                // Its own crafts and S-craft again, the partner row's gone.
                const MagicIdList& crafts = items->getCraftList(id);
                // The address of the first craft is taken only when the list has one. An empty
                // list is passed on as null with a count of 0.
                c->setCraftIds(crafts.count() != 0 ? &crafts[0] : nullptr, crafts.count(), items->getSCraft(id));
                (void)c->sCraftIds.reset();
            }
        }
        c->setStatus(app->getCharacterStatus(id), true);
    }
}

// ---- The assist displays ----

void BattleProc::showLeadPilot() {
    if (vardanPartnerA == nullptr || vardanCrew.pilots.count() == 0) {
        return;
    }
    const std::uint16_t id = vardanCrew.pilots[0]->getModelId();
    if (id == kNoCrew) {
        return;
    }
    clearDisplay(vardanPartnerA);
    const KX3App* app = getApp();
    // Layout 3 is used only for character 0 while flag 1264 is set. Every other pilot, and
    // character 0 without the flag, gets layout 2.
    const std::int32_t layout = id == 0 && app != nullptr && app->checkFlag(1264) ? 3 : 2;
    vardanPartnerA->showCharacter(id, -30.0f, 0.0f, 0.0f, 0.93f, layout);
    vardanPartnerA->setShownChar(vardanCrew.pilots[0]->chara);
}

void BattleProc::showCurrentPartner() {
    if (activeParty.empty()) {
        return;
    }
    // Refreshed even when there is no display to fill, because the current partner is read from
    // the slots and they must match the state of the units first.
    refreshVardanSlots(true, true, false);
    BattleCharWork* partner = getCurrentPartner(false);
    if (vardanPartnerB == nullptr || partner == nullptr || partner->getModelId() == kNoCrew) {
        return;
    }
    clearDisplay(vardanPartnerB);
    vardanPartnerB->showCharacter(partner->getModelId(), -35.0f, 0.0f, 0.0f, 1.08f, 0);
    vardanPartnerB->setShownChar(partner->chara);
}

void BattleProc::showAssistChar(std::int32_t layout, std::uint16_t id, float angle, float offsetA, float offsetB,
                                float scale) {
    if (id == kNoCrew || assistChar == nullptr) {
        return;
    }
    BattleCharWork* c = findBattleChar(id);
    // A character not found in the battle is made on the spot. If that fails, the display keeps
    // what it was showing, because it is cleared only afterwards.
    if (c == nullptr) {
        c = addVardanCrewChar(id);
    }
    if (c == nullptr) {
        return;
    }
    clearDisplay(assistChar);
    assistChar->showCharacter(id, angle, offsetA, offsetB, scale, layout);
    // The battle character itself goes back to its hidden resting pose after the display has been
    // set up.
    resetCrewPose(c);
}

void BattleProc::triggerAssistDisplay(std::uint16_t id) {
    // The first display that shows the id slides in and the search ends, so a character shown on
    // two displays moves just one. The casts give the list a single element type.
    for (BattleAssistChar* display : {assistChar, static_cast<BattleAssistChar*>(vardanPartnerA),
                                      static_cast<BattleAssistChar*>(vardanPartnerB)}) {
        if (display != nullptr && display->isShowingChar(id)) {
            display->slideIn();
            return;
        }
    }
}

void BattleProc::dismissPartnerDisplay() {
    if (isVardan == 0) {
        return;
    }
    // Page 2 of the press command selects the partner's display. On another page, or without a
    // press command, the lead pilot's display is dismissed.
    BattleAssistChar* display = pressCmd != nullptr && pressCmd->page == 2 ? vardanPartnerB : vardanPartnerA;
    if (display == nullptr) {
        return;
    }
    display->timer = 0.0f;
    display->fadeOutRequest();
}
