/*
 * Runs the one brave order in force: it is copied from a record, counted down as party characters
 * act, and asked for its effects on party members and enemies. Both start methods lead to begin,
 * which fills the shared order record that the queries, the banner and the owner lookup read.
 * onTurn only reports that the turns have run out; end does the clearing. Because the banner's
 * place and side also come from that record, it has to stay filled until the banner has been sent
 * away. The banner, the effect handles and the issuer's model are released through the battle's UI
 * and field map, so the battle pointer goes last.
 */
#include "game/battle/battle_brave_order.h"

#include <cmath>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_item_brave_order_eff.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/mission_mgr.h"
#include "game/tables/status_table.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_script.h"

namespace {

constexpr std::uint16_t kNoSecondOwnerFlag = 1267;
// Script effect slots emptied when an order ends. The first one keeps the handle of effect 2030.
constexpr std::int32_t kOrderSlots[2] = {94, 93};
constexpr std::uint32_t kBanner2D = 0x80000;
constexpr std::uint32_t kBanner2DAction = 0xA0000;
constexpr std::uint32_t kOrderEffects[] = {2027, 2028, 2030, 2029, 2031, 2032, 2020};
constexpr std::int32_t kMissionOrderCondition = 3;

// Null while there is no app, so callers test the result before a lookup.
const MagicTable* magicTable() {
    KX3App* app = getApp();
    return app != nullptr ? app->getTables().magic : nullptr;
}

// Returns the address of the slot, not the handle in it, so that callers can store a handle or
// clear it.
EffectPlayWork** effectSlot(std::int32_t n) {
    KX3App* app = getApp();
    return app != nullptr ? app->getScriptEffectSlotPlace(n) : nullptr;
}

// A limited-mission event of the kind for the character, reported while
// the endless dungeon runs.
void checkMissionCondition(std::int32_t kind, std::uint16_t id, std::int32_t) {
    // Outside the endless dungeon the event is dropped.
    if (KX3App* app = getApp(); app != nullptr && app->isInfinityActive()) {
        (void)app->getMissionTracker().reportLimitedEvent(static_cast<std::uint32_t>(kind), static_cast<std::int16_t>(id));
    }
}

}  // namespace

// Creates the banner and registers it with the battle's UI if there is one. Without a UI it is
// held by this object alone.
BattleBraveOrder::BattleBraveOrder(BattleProc* owner) : battle(owner) {
    banner = new UIItem_BraveOrderEff(owner != nullptr ? owner->battleTable : nullptr,
                                      owner != nullptr ? owner->ui : nullptr);
    if (banner != nullptr && owner != nullptr && owner->ui != nullptr) {
        (void)owner->ui->setItem(kBannerItem, banner, -1, -1);
    }
}

BattleBraveOrder::~BattleBraveOrder() { release(); }

// Resets the counters for a new battle but keeps the banner. With startTurn at 0, canIssue refuses
// orders until the first turn has been counted.
void BattleBraveOrder::init(BattleProc* owner) {
    battle = owner;
    startTurn = 0;
    turnsLeft = 0;
    shownTurns = 0;
    lockCount = 0;
    turnMarked = 0;
    extraAction = 0;
    clearOrder();
    if (banner != nullptr) {
        banner->fadeTo(0.0f, 0.0f, 0);
    }
}

// Gives 0 when there is no battle or result manager.
std::int32_t BattleBraveOrder::currentTurn() const {
    return battle != nullptr && battle->resultManager != nullptr ? battle->resultManager->turnCount : 0;
}

void BattleBraveOrder::clearOrder() { order = BraveOrderRecord(); }

// Starts the order that the current actor's AI work has prepared. An action without an enhance row
// is logged and begins nothing.
void BattleBraveOrder::start() {
    issuer = battle != nullptr ? battle->getCurrentActor() : nullptr;
    const BraveOrderRecord* record = nullptr;
    if (issuer != nullptr && issuer->aiWork != nullptr && issuer->aiWork->current != nullptr) {
        record = issuer->aiWork->findEnhanceRow(issuer->aiWork->preparedActionId());
    }
    if (record == nullptr) {
        Zizuz::logPrintf(1, "BattleBraveOrder::start(): Not Supported BraveOrder\n");
        return;
    }
    // A found record implies an issuer and a battle, both of which begin uses without a test.
    begin(*record);
}

bool BattleBraveOrder::start(BattleCharWork* by, std::uint16_t orderId) {
    const BraveOrderRecord* record = nullptr;
    // A character with AI work is answered from its own rows. Without it the magic table is
    // searched, but ids 1000 to 1999 are refused: 1500 finds nothing, while 2000 is looked up.
    if (by != nullptr && by->aiWork != nullptr) {
        record = by->aiWork->findEnhanceRow(orderId);
    } else if (by != nullptr && (orderId < 1000 || orderId > 1999) && magicTable() != nullptr) {
        record = magicTable()->findBraveOrder(orderId);
    }
    if (record == nullptr || battle == nullptr) {
        Zizuz::logPrintf(1, "BattleBraveOrder::start(): Not Supported BraveOrder\n");
        return false;
    }
    // Set only once the record and battle are known, so a refused start leaves the former issuer
    // in place.
    issuer = by;
    begin(*record);
    return true;
}

void BattleBraveOrder::setValue(std::uint32_t value) {
    if (isActive()) {
        // Changes this object's copy, which the effect queries read; the table's record keeps its
        // value.
        order.effects[0].effectValue = value;
    }
}

void BattleBraveOrder::begin(const BraveOrderRecord& record) {
    order = record;
    // Remembered so that canIssue can refuse a second order in the same turn and end can tell that
    // the order stops in the turn it began.
    startTurn = currentTurn();
    turnsLeft = order.duration;
    shownTurns = 0;
    issuer->workFlags |= BattleCharWork::kBraveOrderMark;
    turnMarked = 1;
    // Only orders from the party's side count for the tactical bonus, the battle record and
    // missions.
    if (!issuer->isEnemy()) {
        if (battle->resultManager != nullptr) {
            battle->resultManager->tacticalBonusPanel->countEvent(2, true);
        }
        battle->countBattleRecord(15);
        // Needs the order copied above, because orderCharId finds the owner through it.
        checkMissionCondition(kMissionOrderCondition, orderCharId(true), -1);
    }
}

// Takes one turn off the order when a party character or Vardan partner acts. True means the order
// has run out; the record is still filled then, and clearing it is left to end.
bool BattleBraveOrder::onTurn() {
    // Cleared ahead of the early returns, so an enemy's turn also lifts the same-turn block in
    // canIssue.
    startTurn = 0;
    BattleCharWork* actor = battle != nullptr ? battle->getCurrentActor() : nullptr;
    if (actor == nullptr) {
        return false;
    }
    const bool partner = battle->isVardan != 0 && (actor->workFlags & BattleCharWork::kVardanPartner) != 0;
    if (!battle->isPartyChar(actor) && !partner) {
        return false;
    }
    // A character whose AI work is held uses up neither the order nor the lock.
    if (actor->aiWork != nullptr && actor->aiWork->state == BattleAiWork::kStateHeld) {
        return false;
    }
    // Stands before the active test, so the lock also wears off while no order is running.
    if (lockCount != 0) {
        --lockCount;
    }
    if (!isActive()) {
        return false;
    }
    // A duration of 3 goes 2, 1, 0 and runs out on the third counted turn. A duration of 255 lies
    // outside the range, so turnsLeft is never lowered and this method does not end the order.
    if (order.duration >= 1 && order.duration <= 254 && turnsLeft > 0) {
        --turnsLeft;
    }
    if (turnsLeft == 0) {
        const MagicTable* magic = magicTable();
        const MagicRow* row = magic != nullptr ? magic->find(static_cast<std::uint16_t>(order.orderId)) : nullptr;
        const std::uint16_t character = row != nullptr ? row->action.ownerId : kNoCharacter;
        if (battle->fieldMap != nullptr) {
            (void)battle->fieldMap->startBattleCommandFunction("AniBtlBraveOrderCancel", character, false);
        }
        return true;
    }
    if (banner != nullptr) {
        banner->updateTurns(turnsLeft, shownTurns);
    }
    return false;
}

void BattleBraveOrder::forceCancel(std::int16_t orderId) {
    // Naming the running order itself does not cancel it, nor does anything while the block is
    // set.
    if (!isActive() || forceCancelBlocked != 0 || orderId == order.orderId) {
        return;
    }
    if (battle != nullptr && battle->fieldMap != nullptr) {
        (void)battle->fieldMap->startBattleCommandFunction("AniBtlBraveOrderForceCancel", kNoCharacter, true);
    }
    end();
}

// Stops the effects, slides the banner out to its side's screen edge and clears the record.
void BattleBraveOrder::end() {
    stopEffectHandles();
    if (banner != nullptr) {
        // Must be read while the order is active; after clearOrder only the off-screen place would
        // come back.
        const Zizuz::Math::Vector2 at = bannerPosition();
        banner->moveTo(order.side != 0 ? 0.0f : 1920.0f, at.getY(), 0.125f, 1);
        banner->fadeTo(0.0f, 0.125f, 1);
    }
    BattleCharWork* actor = battle != nullptr ? battle->getCurrentActor() : nullptr;
    if (actor != nullptr) {
        // Without AI work the id becomes 0xFFFF, which cannot match the action tested below.
        const std::uint16_t running = actor->aiWork != nullptr ? actor->aiWork->preparedActionId() : 0xFFFF;
        if (startTurn == currentTurn() || running == 580) {
            actor->workFlags |= BattleCharWork::kBraveOrderMark;
            turnMarked = 1;
        }
    }
    turnsLeft = 0;
    shownTurns = 0;
    // Comes last because the banner's exit above still depends on the order's side.
    clearOrder();
}

// Decides whether the character may issue the order now. The turn and lock tests hold for
// everyone; after them a grant from the battle is enough by itself.
bool BattleBraveOrder::canIssue(std::int16_t charId, std::int16_t orderId) const {
    if (battle == nullptr || currentTurn() == startTurn || lockCount != 0) {
        return false;
    }
    // A grant skips the table, the registration and the character's condition, so even an
    // incapacitated character passes.
    if (battle->findOrderGrant(charId, orderId) != nullptr) {
        return true;
    }
    KX3App* app = getApp();
    const MagicTable* magic = magicTable();
    const BraveOrderRecord* record = magic != nullptr ? magic->findBraveOrder(static_cast<std::uint16_t>(orderId)) : nullptr;
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const BraveOrder* registration =
        items != nullptr ? items->findBraveOrder(static_cast<std::uint16_t>(charId), static_cast<std::uint16_t>(orderId))
                         : nullptr;
    if (record == nullptr || registration == nullptr) {
        return false;
    }
    BattleCharWork* b = battle->findBattleChar(static_cast<std::uint16_t>(charId));
    const std::uint16_t proxy = battle->getFieldProxyId(static_cast<std::uint16_t>(charId));
    // If a proxy stands in for the character on the field, the proxy's condition is the one that
    // counts.
    if (proxy != 0xFFFF) {
        b = battle->findBattleChar(proxy);
    }
    // A character who is not in the battle has no condition to test, so table and registration
    // suffice.
    if (b == nullptr) {
        return true;
    }
    if (b->isIncapacitated(true)) {
        return false;
    }
    const std::uint32_t cond2 = b->magicWork != nullptr ? b->magicWork->getCond2Flags() : 0;
    if ((cond2 & (0x2000u | 0x20000u)) != 0) {
        return false;
    }
    // A registration without a character id is refused only while the flag is set.
    return registration->chrId != 0 || app == nullptr || !app->checkFlag(kNoSecondOwnerFlag);
}

// Looks for an effect of the given kind that applies to a party member. On false, value is left as
// the caller set it, so a default can be passed in.
bool BattleBraveOrder::queryPartyEffect(const BattleCharWork* character, std::int32_t& value,
                                        std::uint16_t kind) const {
    if (character == nullptr || character->isEnemy()) {
        return false;
    }
    for (const BraveOrderRecord::Effect& effect : order.effects) {
        // Kind 0 is never matched, so unused entries of the record cannot answer.
        if (effect.effectKind != kind || kind == 0) {
            continue;
        }
        const auto v = static_cast<std::int32_t>(effect.effectValue);
        switch (kind) {
        // For these kinds 0 means no effect and the search goes on, while the group below also
        // reports a value of 0.
        case 303:
        case 304:
        case 308:
        case 322:
            if (v != 0) {
                value = v;
                return true;
            }
            break;
        case 305:
        case 314:
        case 323:
        case 326:
            value = v;
            return true;
        case 312:
            // The value is a chance in percent: the roll runs from 0 to 99, so 30 succeeds on 0 to
            // 29. The second value is added to what the caller passed, for example 10 + 5 = 15.
            if (v != 0 && static_cast<std::int32_t>(randomUint() % 100) < v) {
                value += static_cast<std::int32_t>(effect.effectValue2);
                Zizuz::logPrintf(2, "｜ ブレイブオーダーによる魔法吸収(chrId:%d)：%d(+%d％)\n", character->getCharId(), value,
                                 static_cast<std::int32_t>(effect.effectValue2));
                return true;
            }
            break;
        case 313:
            // Rolls in the same way but replaces the caller's value. With a chance of 0 no roll
            // can succeed.
            if (static_cast<std::int32_t>(randomUint() % 100) < v) {
                value = static_cast<std::int32_t>(effect.effectValue2);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

// Answers only for the current actor striking an enemy while an order runs; otherwise value stays
// untouched.
bool BattleBraveOrder::queryEnemyEffect(const BattleCharWork* attacker, const BattleCharWork* target,
                                        std::int32_t& value, std::uint16_t kind) const {
    if (!isActive() || target == nullptr || !target->isEnemy() || battle == nullptr ||
        attacker != battle->getCurrentActor()) {
        return false;
    }
    for (const BraveOrderRecord::Effect& effect : order.effects) {
        if (effect.effectKind != kind || effect.effectValue == 0) {
            continue;
        }
        if (kind == 300 || kind == 306 || kind == 307) {
            value = static_cast<std::int32_t>(effect.effectValue);
            return true;
        }
        if (kind == 320) {
            // This kind is handed back as a reduction: a stored 25 becomes -25.
            value = -static_cast<std::int32_t>(effect.effectValue);
            return true;
        }
    }
    return false;
}

// Names the character an order belongs to: the table's owner, or the issuer if the row names none.
// With mapPilot set in a Vardan battle, the pilot's id replaces it where one is known.
std::uint16_t BattleBraveOrder::orderCharId(bool mapPilot) const {
    const MagicTable* magic = magicTable();
    const MagicRow* row = magic != nullptr && isActive() ? magic->find(static_cast<std::uint16_t>(order.orderId)) : nullptr;
    if (row == nullptr) {
        return kNoCharacter;
    }
    std::uint16_t id = row->action.ownerId;
    if (id == kNoCharacter && issuer != nullptr) {
        id = issuer->getCharId();
    }
    KX3App* app = getApp();
    if (mapPilot && battle != nullptr && battle->isVardan != 0 && app != nullptr) {
        const std::uint16_t pilot = app->getVardanPilotOf(id);
        if (pilot != kNoCharacter) {
            id = pilot;
        }
    }
    return id;
}

Zizuz::Math::Vector2 BattleBraveOrder::bannerPosition() const {
    // Far off the screen, so whatever is drawn there without an active order or a layout row stays
    // unseen.
    Zizuz::Math::Vector2 at(100000.0f, 0.0f);
    const BattleTable* table = battle != nullptr ? battle->battleTable : nullptr;
    if (!isActive()) {
        return at;
    }
    if (order.side != 0) {
        if (const BattleUIData* row = BattleUiRows::find(table, UIItem_BraveOrderEff::kEnemyRows[0])) {
            at = BattleUiRows::position(row);
        }
        return at;
    }
    if (const BattleUIData* row = BattleUiRows::find(table, UIItem_BraveOrderEff::kPartyRows[0])) {
        at = BattleUiRows::position(row);
        // With fewer than four in reserve the party banner sits 30 lower, so y = 200 becomes 230.
        if (battle->reserveParty.count() < 4) {
            at = Zizuz::Math::Vector2(at.getX(), at.getY() + 30.0f);
        }
    }
    return at;
}

// Brings in the banner for an active order and plays the given effect beside it. Ids other than
// 2029, 2030 and 2031 only show the banner.
void BattleBraveOrder::playEffect(std::int32_t effectId) {
    const Zizuz::Math::Vector2 at = bannerPosition();
    if (isActive() && banner != nullptr) {
        const bool enemySide = order.side != 0;
        banner->show();
        // Jumps to the screen edge in no time first, so that the next move slides in from there.
        banner->moveTo(enemySide ? 0.0f : 1920.0f, at.getY(), 0.0f, 0);
        banner->moveTo(at.getX(), at.getY(), 0.125f, 2);
        banner->fadeTo(1.0f, 0.125f, 2);
        banner->setOrder(order);
        banner->updateTurns(turnsLeft, shownTurns);
        const MagicTable* magic = magicTable();
        const MagicRow* row = magic != nullptr ? magic->find(static_cast<std::uint16_t>(order.orderId)) : nullptr;
        banner->setTitle(row != nullptr ? row->action.name.c_str() : "");
    }
    Zizuz::Math::Vector2 point = at;
    const std::int32_t offsetRow =
        order.side != 0 ? UIItem_BraveOrderEff::kEnemyEffectRow : UIItem_BraveOrderEff::kPartyEffectRow;
    if (const BattleUIData* row = BattleUiRows::find(battle != nullptr ? battle->battleTable : nullptr, offsetRow)) {
        // The effect row holds an offset from the banner, not a place on the screen.
        point = point + BattleUiRows::position(row);
    }
    KX3EffectMgr* effects = getEffectMgr();
    if (effects == nullptr) {
        return;
    }
    if (effectId == 2029 || effectId == 2031) {
        (void)effects->playEffect2DById(static_cast<std::uint32_t>(effectId), point.getX(), point.getY(), 0.0f, 1.0f,
                                        kBanner2D);
    } else if (effectId == 2030) {
        const std::uint32_t flags = battle != nullptr && battle->phase == 12 ? kBanner2DAction : kBanner2D;
        // The handle of this effect is kept in a slot, so that stopEffectHandles can find and stop
        // it when the order ends.
        EffectPlayWork* work = effects->playEffect2DById(2030, point.getX(), point.getY(), 0.0f, 1.0f, flags);
        if (EffectPlayWork** slot = effectSlot(kOrderSlots[0])) {
            *slot = work;
        }
    }
}

void BattleBraveOrder::showBanner(float duration) {
    if (isActive() && banner != nullptr) {
        banner->show();
        banner->fadeTo(1.0f, duration, 0);
    }
}

void BattleBraveOrder::hideBanner(float duration) {
    if (isActive() && banner != nullptr) {
        banner->fadeTo(0.0f, duration, 0);
    }
}

void BattleBraveOrder::showIssuerModel() {
    const std::uint16_t id = orderCharId(true);
    FieldMap* field = battle != nullptr ? battle->fieldMap : nullptr;
    // No model is made if the field already has this character or the model held here is the same
    // one; a different one is released first.
    if (field == nullptr || id == kNoCharacter || field->findChara(id) != nullptr ||
        (issuerModel != nullptr && issuerModel->getId() == id)) {
        return;
    }
    releaseIssuerModel();
    KX3App* app = getApp();
    const StatusTable* status = app != nullptr ? app->getTables().status : nullptr;
    const StatusData* row = status != nullptr ? status->find(id) : nullptr;
    if (row == nullptr) {
        Zizuz::logPrintf(1, "BattleBraveOrder::showIssuerModel: no status row for %d\n", id);
        return;
    }
    const Zizuz::Math::Vector3 origin(0.0f, 0.0f, 0.0f);
    issuerModel = field->createChara(row->text2.c_str(), nullptr, id, origin, origin, Zizuz::Math::Vector3(1, 1, 1),
                                     0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    if (issuerModel != nullptr) {
        issuerModel->setObjectFlags(issuerModel->getObjectFlags() | 64u | 512u);
        // Marks the model as created here, which releaseIssuerModel requires before it gives it
        // back to the field map.
        modelShown = 1;
    }
}

// The pointer is dropped even if there is no field map left to take the model back.
void BattleBraveOrder::releaseIssuerModel() {
    if (modelShown != 0 && issuerModel != nullptr && battle != nullptr && battle->fieldMap != nullptr) {
        battle->fieldMap->releaseCharacter(issuerModel);
    }
    issuerModel = nullptr;
    modelShown = 0;
}

// Slots are emptied even without an effect manager, so no stale handle remains for the next order.
void BattleBraveOrder::stopEffectHandles() {
    KX3EffectMgr* effects = getEffectMgr();
    for (std::int32_t n : kOrderSlots) {
        EffectPlayWork** slot = effectSlot(n);
        if (slot == nullptr || *slot == nullptr) {
            continue;
        }
        if (effects != nullptr) {
            effects->stopEffect(*slot, true);
        }
        *slot = nullptr;
    }
}

void BattleBraveOrder::releaseEffects() {
    // The running handles are stopped before their effects are released by id.
    stopEffectHandles();
    if (KX3EffectMgr* effects = getEffectMgr()) {
        for (std::uint32_t id : kOrderEffects) {
            effects->releaseEffectById(id);
        }
    }
}

void BattleBraveOrder::onBattleEnd() {
    releaseEffects();
    if (isActive()) {
        end();
    }
    if (banner != nullptr) {
        // Hides the banner at once, overriding the short fade that end has just started.
        banner->fadeTo(0.0f, 0.0f, 0);
    }
}

void BattleBraveOrder::release() {
    if (banner != nullptr) {
        // The UI script owns the banner while it holds it.
        if (battle != nullptr && battle->ui != nullptr && battle->ui->getItem(kBannerItem) == banner) {
            (void)battle->ui->releaseItem(kBannerItem);
        }
        delete banner;
        banner = nullptr;
    }
    // Has to run before battle is cleared, since the model goes back through the battle's field
    // map.
    releaseIssuerModel();
    battle = nullptr;
}
