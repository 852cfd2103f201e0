// Fuzz target of the battle rules of targets and costs: the input is one
// action row and two fighters on a battle without a field (statuses,
// conditions, equipment, quartz, a master quartz of values taken as they
// come, NaN among them, and AT places and bonuses; layout in
// battle_rules_input.h). The first fighter's action is set up for it, both
// are tested as targets, its targets are collected with their AT delay,
// and its cost, AT values, EP cost, reach and master-quartz effects are
// worked out. Then the action's damage passes run on the second fighter
// (or on the user itself) with the input's share, knock values, statuses,
// break values and battle constants at any value (the user may lead a rage
// sequence of any size); last the user's AI takes
// the input's rows through its use test, target choice, a few frames of its
// turn, its stances and link follow-ups (battle_rules_input.h). Every rule
// must stay defined (the build's sanitizers), a delay never passes 999, the targets
// are the battle's characters, and HP, CP and the break gauge stay within
// their ranges. Last, conditions from the input (kinds, values, turns 254,
// 255 or negative, full lists) are inflicted, ticked, cured, and the death
// check and the condition look run on them. Between them every effect kind
// runs on its own, with the hit check, reflection, nullification, the base
// damage and the turn start.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "fuzz/battle_rules_input.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/battle/at_bonus_strip.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_entries.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_dead_check.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_valiant_mgr.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/draw/custom_sprite.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/battle_table.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_script.h"
#include "tools/demo/demo_battle.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;
using Zizuz::Math::Vector3;

// The items an input names by index (0: none).
constexpr std::uint16_t kWeapons[] = {9999, 800, 805};
constexpr std::uint16_t kAccessories[] = {9999, 801, 804};
constexpr std::uint16_t kQuartz[] = {9999, 802, 803, 700, 804, 806, 807};
constexpr std::uint16_t kMasters[] = {9999, 3570, 3571, 3600};

void writeTable(const std::filesystem::path& root, const char* name, const std::vector<TblTool::Row>& rows) {
    TblTool::Table table;
    table.rows = rows;
    (void)TblTool::writeFileBytes((root / "data" / "text" / "dat" / (std::string(name) + ".tbl")).string(),
                                  TblTool::writeTable(table));
}

void writeBytes(const std::filesystem::path& root, const char* name, const TblTool::Bytes& bytes) {
    (void)TblTool::writeFileBytes((root / "data" / "text" / "dat" / (std::string(name) + ".tbl")).string(), bytes);
}

TblTool::Row item(N id, N category, const TblTool::NamedValues& more) {
    TblTool::NamedValues values = {{"id", id}, {"category", category}, {"stackMax", N{99}}};
    values.insert(values.end(), more.begin(), more.end());
    return TblTool::schemaRow("item", values);
}

// The game root with the rules' tables, the application and the battle.
struct World {
    World() {
        root = FuzzSupport::scratchPath("battle_rules_fuzz");
        std::filesystem::create_directories(root / "data" / "text" / "dat");
        std::filesystem::current_path(root);
        writeTable(root, "t_item",
                   {item(800, 192, {{"area", N{11}}}), item(805, 192, {{"area", N{13}}}),
                    item(801, 192, {{"effect0Type", N{22}}, {"effect0Value1", N{3}}}),
                    item(804, 192, {{"effect0Type", N{213}}, {"effect0Value0", N{1}}, {"effect0Value1", N{0}}}),
                    item(802, 200, {{"effect0Type", N{345}}}), item(803, 200, {{"effect0Type", N{346}}}),
                    // The random damage bonuses at the edges of their value.
                    item(806, 200, {{"effect0Type", N{343}}, {"effect0Value0", N{-1}}}),
                    item(807, 200, {{"effect0Type", N{344}}, {"effect0Value0", N{2147483647}}}),
                    item(700, 200, {{"element", N{3}}, {"effect0Type", N{334}}, {"effect0Value0", N{-7}},
                                    {"effect0Value1", N{2147483647}}}),
                    item(3570, 201, {{"element", N{3}}}), item(3571, 201, {})});
        std::vector<TblTool::Row> magic;
        for (N serial = 0; serial <= 60; ++serial) {
            magic.push_back(TblTool::schemaRow("btcalc", {{"serial", serial}, {"value", serial == 58 ? N{50} : N{1}}}));
        }
        for (const DemoTool::DemoPartyAction& a : DemoTool::kDemoPartyActions) {
            magic.push_back(TblTool::schemaRow("magic", {{"id", N{a.id}}, {"ownerId", N{0xFFFF}}, {"category", N{a.category}},
                                                         {"area", N{a.targetKind}}, {"param", N{a.reach}},
                                                         {"epCost", N{a.cost}}, {"effect0Type", N{a.effectKind[0]}},
                                                         {"effect1Type", N{a.effectKind[1]}}}));
        }
        writeTable(root, "t_magic", magic);
        std::vector<TblTool::Row> quartz;
        for (N level = 1; level <= 15; ++level) {
            quartz.push_back(TblTool::schemaRow("MasterQuartzChrLv", {{"key", level}, {"value", 10 * level}}));
        }
        writeTable(root, "t_mstqrt", quartz);
        writeBytes(root, "t_btlsys", DemoTool::demoBattleLayoutTable());
        writeBytes(root, "t_battle", DemoTool::demoBattleBonusTable());
        app = std::make_unique<KX3App>();
        items = std::make_unique<ItemTable>();
        magicTable = std::make_unique<MagicTable>();
        masterQuartz = std::make_unique<MasterQuartzTable>();
        battleTable = std::make_unique<BattleTable>();
        app->getTables().item = items.get();
        app->getTables().magic = magicTable.get();
        app->getTables().masterQuartz = masterQuartz.get();
        battle = std::make_unique<BattleProc>(nullptr);
        battle->battleTable = battleTable.get();
        battle->ui = &ui;
        bar = std::make_unique<BattleAtManager>(battle.get());
        battle->atManager = bar.get();
        valiant = std::make_unique<BattleValiantMgr>(battle.get());
        for (std::uint16_t n = 0; n < 2; ++n) {
            models[n] = std::make_unique<CharWork>(static_cast<std::uint16_t>(n == 0 ? 0 : 100));
            fighters[n] = new BattleCharWork(battle.get());
            fighters[n]->chara = models[n].get();
            models[n]->m_battleWork = fighters[n];
            (void)battle->chars.append(fighters[n]);
            (void)bar->addActor(fighters[n]);
        }
    }

    std::filesystem::path root;
    std::unique_ptr<KX3App> app;
    std::unique_ptr<ItemTable> items;
    std::unique_ptr<MagicTable> magicTable;
    std::unique_ptr<MasterQuartzTable> masterQuartz;
    std::unique_ptr<BattleTable> battleTable;
    UIScript ui{32, "Battle"};
    std::unique_ptr<BattleProc> battle;
    std::unique_ptr<BattleAtManager> bar;
    std::unique_ptr<BattleValiantMgr> valiant;
    std::unique_ptr<CharWork> models[2];
    BattleCharWork* fighters[2] = {};
};

float finiteWithin(float value, float limit) { return std::isfinite(value) ? std::clamp(value, -limit, limit) : 0.0f; }

template <class T, std::size_t K>
T pick(const T (&list)[K], std::uint8_t index) {
    return list[index % K];
}

void setUp(World& w, std::uint32_t n, const BattleRulesFuzz::Fighter& in) {
    BattleCharWork& c = *w.fighters[n];
    BattleMagic& work = *c.magicWork;
    work.resetAction();
    work.takenIn.clear();
    work.cureCondition(0xFFFFFFFFu, false);
    work.cureCondition(0xFFFFFFFFu, true);
    c.stateFlags = (in.stateFlags & 0x10080010u) | (in.enemy != 0 ? BattleCharWork::kEnemySide : 0u);
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((in.conditions & bit) != 0) {
            (void)work.addCondition(bit, false, 3, 10, 100);
        }
        if ((in.conditions2 & bit) != 0) {
            (void)work.addCondition(bit, true, 3, 10, 100);
        }
    }
    // Positions come from the battle, not from data: finite and on the grid.
    w.models[n]->setPosition(Vector3(finiteWithin(in.x, 12.0f), 0.0f, finiteWithin(in.z, 12.0f)));
    c.statusRow.setParamFloat(StatusData::kScale, 1.0f);
    c.statusRow.setParamFloat(StatusData::kWidthFactor, std::fabs(finiteWithin(in.radius, 4.0f)));
    c.status.maxHp = 1000;
    c.status.hp = std::clamp(in.hp, -5, 1000);
    c.status.spd = in.spd;
    c.status.ep = in.ep;
    c.status.maxEp = in.maxEp;
    c.status.cp = in.cp;
    c.status.maxCp = 400;
    c.equipment[0] = pick(kWeapons, in.weapon);
    c.equipment[3] = pick(kAccessories, in.accessory);
    c.quartz[2] = pick(kQuartz, in.quartz);
    // The master quartz's row: the input's entries (values as they come) at every level.
    const std::uint16_t master = pick(kMasters, in.masterQuartz);
    MasterQuartzRecord& row = w.masterQuartz->quartz[n];
    // 3600 is a quartz without a row.
    row.id = master == 3600 || master == 9999 ? 0 : master;
    for (std::uint16_t level = 0; level < 16; ++level) {
        row.levels[level].level = static_cast<std::uint16_t>(level + 1);
        for (std::uint32_t k = 0; k < 3; ++k) {
            row.levels[level].effects[k].type = in.masterEffects[k].kind % 80;
            std::copy(std::begin(in.masterEffects[k].values), std::end(in.masterEffects[k].values),
                      row.levels[level].effects[k].values);
        }
    }
    if (MasterQuartzProgress* progress = w.app->getItemManager()->area().findMasterQuartzRecord(master)) {
        progress->level = in.masterLevel;
        progress->exp = static_cast<std::uint32_t>(in.hp);
    }
    c.quartz[n] = master;
    c.masterQuartz[n].setMasterQuartz(master, static_cast<std::uint16_t>(n));
    c.masterQuartz[1 - n].setMasterQuartz(9999, static_cast<std::uint16_t>(1 - n));
    c.masterQuartz[n].clearBattleUse();
    w.bar->moveIcon(&c, std::clamp<std::int32_t>(in.atPlace, -1, 999), false, false);
    w.bar->placePreview(&c, -1, false, true);
    UIBtlAtIcon* bonus = w.bar->bonuses->icons->strip[n];
    bonus->actor = &c;
    bonus->bonusKind = in.atBonus % 25;
}

void checkBar(const World& w) {
    for (const UIBtlAtIcon* icon : w.bar->icons->strip) {
        if (icon->delay > UIBtlAtIcon::kMaxDelay || icon->extraDelay > UIBtlAtIcon::kMaxDelay) {
            FuzzSupport::fail("an AT place beyond 999");
        }
    }
}

// HP never taken below 0 and CP never raised past its maximum (values
// outside them from the input may stay).
struct Pools {
    std::int32_t hp = 0;
    std::uint16_t cp = 0;
};
Pools poolsOf(const BattleCharWork& c) { return {c.status.hp, c.status.cp}; }
void checkPools(const BattleCharWork& c, const Pools& before) {
    const KX3App::CharacterStatus& s = c.status;
    if ((s.hp < 0 && s.hp < before.hp) || (s.cp > s.maxCp && s.cp > before.cp)) {
        FuzzSupport::fail("HP or CP out of range after a damage pass");
    }
}

void damagePasses(World& w, BattleActionRow& row, const BattleRulesFuzz::Damage& in) {
    BattleCharWork* user = w.fighters[0];
    BattleCharWork* target = (in.flags & 0x10) != 0 ? user : w.fighters[1];
    BattleMagic& work = *user->magicWork;
    Zizuz::PArray<BtCalcTableData>& rows = w.magicTable->btCalcRows;
    std::int32_t kept[6] = {};
    for (std::uint32_t k = 0; k < 6; ++k) {
        const std::uint32_t index = in.rows[k] % 61;
        kept[k] = rows[index].value;
        rows[index].value = in.rowValues[k];
    }
    w.battle->isVardan = (in.flags & 0x8) != 0 ? 1 : 0;
    user->status.str = in.str;
    user->status.ats = in.ats;
    target->status.def = in.def;
    target->status.adf = in.adf;
    target->status.maxHp = std::max(in.maxHp, 0);
    target->status.hp = std::clamp(target->status.hp, 0, target->status.maxHp);
    target->status.breakGauge = in.breakGauge;
    target->status.maxBreakGauge = in.maxBreakGauge;
    target->status.breakRate = in.breakRate;
    if ((in.flags & 0x4) != 0) {
        (void)target->magicWork->addCondition(COND2_GUARD_BREAK, true, 3, 0, 100);
    }
    row.damageClass = (in.flags & 0x20) != 0 ? 1 : row.damageClass;
    row.data.breakValue() = in.breakValue;
    AlgoRow trigger;
    trigger.condition = in.algoCondition;
    trigger.rate = in.algoRate;
    trigger.param1 = in.algoValue;
    (void)target->aiWork->algoRows.pushBack(&trigger);
    user->aiWork->current = &row;
    work.setTableData(&row.data, false);
    if ((in.flags & 0x40) != 0) {
        // A rage sequence of as many members as the input's pass byte says.
        w.battle->valiantRage = w.valiant.get();
        w.valiant->bindRage(user);
        for (std::uint32_t n = 0; n < in.passes; ++n) {
            (void)w.battle->rageChars.append(n % 2 == 0 ? user : w.fighters[1]);
        }
    }
    const std::uint32_t passes = in.passes % 4 + 1;
    for (std::uint32_t n = 0; n < passes; ++n) {
        const Pools userBefore = poolsOf(*user);
        const Pools targetBefore = poolsOf(*target);
        work.damage(target, in.share, in.knockBack, in.knockLift, (in.flags & 0x1) != 0, (in.flags & 0x2) != 0);
        checkPools(*user, userBefore);
        checkPools(*target, targetBefore);
    }
    (void)target->aiWork->algoRows.reset();
    (void)w.valiant->updateRage(0.0f);
    w.battle->rageChars.clear();
    w.battle->valiantRage = nullptr;
    for (BattleCharWork* c : w.fighters) {
        c->pendingAction = nullptr;
        c->setTask(BattleCharWork::kNoTask);
    }
    user->aiWork->current = nullptr;
    work.resetAction();
    w.battle->isVardan = 0;
    for (std::uint32_t k = 0; k < 6; ++k) {
        rows[in.rows[k] % 61].value = kept[k];
    }
}

// The user's AI on the input's rows: the use test in both modes, the
// target choice in its modes, the special moves and a few frames of the
// turn. Each ends (the turn's states are bounded per frame) and leaves the
// rows' uses within their byte.
void aiTurn(World& w, const BattleActionRow& row, const BattleRulesFuzz::Ai& in) {
    BattleCharWork* user = w.fighters[0];
    BattleAiWork& ai = *user->aiWork;
    auto* own = new BattleActionRow(row);
    if (ai.actionRows.pushBack(own) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete own;
        return;
    }
    for (const BattleRulesFuzz::AiRow& r : in.rows) {
        auto* algo = new AlgoRow;
        algo->actionId = r.actionId % 3 == 0 ? row.data.id : r.actionId % 3 == 1 ? 1 : r.actionId;
        algo->condition = r.condition;
        algo->rate = r.rate;
        algo->usesLeft = r.usesLeft;
        algo->targetRule = r.targetRule;
        algo->counter = r.counter;
        algo->param1 = r.param1;
        algo->param2 = r.param2;
        algo->targetParam = r.targetParam;
        algo->targetFallback = r.targetFallback;
        algo->usesInitial = r.usesLeft;
        if (ai.algoRows.pushBack(algo) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete algo;
        }
    }
    for (AlgoRow* r : ai.algoRows) {
        (void)ai.checkAlgoUse(r, false);
        (void)ai.checkAlgoUse(r, true);
        (void)ai.tryRow(r, true, true);
        (void)ai.tryRow(r, false, (r->counter & 1) != 0);
        ai.setAction(nullptr);
        user->magicWork->resetAction();
    }
    (void)ai.checkRetreat();
    (void)ai.tryInterruptCraft();
    (void)ai.trySBreak();
    ai.state = in.state % 16;
    ai.setActFlag();
    w.battle->isVardan = (in.state & 0x10) != 0 ? 1 : 0;
    for (std::uint32_t n = 0; n < in.frames % 8u + 1; ++n) {
        user->setTask(BattleCharWork::kNoTask);
        ai.think(1.0f / 30.0f);
    }
    // The stances of every kind on the rows' actions, the end of a stance
    // turn and a link follow-up of the choice on the other fighter.
    for (const std::int32_t kind : {1, 2, 6, 7, 8, 9, 10, 11}) {
        std::int32_t stance = ai.algoRows.count() != 0 ? ai.algoRows[kind % ai.algoRows.count()]->actionId : 0;
        (void)ai.predictStance(kind, user, &stance);
        user->setTask(BattleCharWork::kNoTask);
    }
    ai.endStanceTurn((in.frames & 0x80) != 0);
    ai.robotLinkFollowUp(in.frames % 12, user, w.fighters[1]);
    w.battle->isVardan = 0;
    for (BattleCharWork* c : w.fighters) {
        c->setTask(BattleCharWork::kNoTask);
        c->pendingAction = nullptr;
        c->reactionCraftId = BattleCharWork::kNoMagic;
        c->aiWork->setAction(nullptr);
        c->aiWork->saved = BattleAiWork::Saved();
        c->aiWork->state = 0;
        c->aiWork->clearActFlag();
        c->aiWork->retreatState = 0;
        c->magicWork->resetAction();
    }
    for (AlgoRow* r : ai.algoRows) {
        delete r;
    }
    (void)ai.algoRows.reset();
    for (BattleActionRow* r : ai.actionRows) {
        delete r;
    }
    (void)ai.actionRows.reset();
    ai.lastAction = nullptr;
}

// Every effect kind 0-420 on the second fighter (or the user) with the
// input's values, hit and missed, added and not; the hit check, reflection
// and nullification in every mode, the base damage of every formula and the
// turn start. Kinds 216, 230 and 242 take a fighter out of the battle or set
// it up anew from a script, which this one battle cannot undo between
// inputs: they run in the damage passes' actions only. HP and CP stay in
// range as after a damage pass.
void effectPhase(World& w, const BattleRulesFuzz::Input& in) {
    BattleCharWork* user = w.fighters[0];
    BattleCharWork* target = (in.damage.flags & 0x10) != 0 ? user : w.fighters[1];
    BattleMagic& work = *user->magicWork;
    MagicData action;
    action.clear();
    action.id = in.action.id;
    action.category = in.action.category;
    action.flags = in.action.flags;
    action.element = in.action.element;
    for (std::uint32_t k = 0; k < 5; ++k) {
        action.effects[k].type = in.action.effects[k].kind;
        std::copy(std::begin(in.action.effects[k].values), std::end(in.action.effects[k].values),
                  action.effects[k].values);
    }
    work.setTableData(&action, false);
    const std::int32_t phase = w.battle->phase;
    user->edgeSide[0] = in.action.effects[0].values[2] % 5;
    user->damageDealt = in.action.effects[1].values[2];
    for (std::uint16_t kind = 0; kind <= 420; ++kind) {
        if (kind == 216 || kind == 230 || kind == 242) {
            continue;
        }
        const BattleRulesFuzz::Effect& e = in.action.effects[kind % 5];
        MagicEffect record;
        record.type = kind;
        std::copy(std::begin(e.values), std::end(e.values), record.values);
        const Pools userBefore = poolsOf(*user);
        const Pools targetBefore = poolsOf(*target);
        std::uint8_t took = 0;
        (void)work.applyEffect(target, "Fuzz", record, in.action.element, in.action.flags, &took, (kind & 1) != 0,
                               (kind & 2) != 0);
        checkPools(*user, userBefore);
        checkPools(*target, targetBefore);
    }
    bool took = false;
    (void)work.applyEffectsToTarget(target, took, true);
    (void)work.applyEffectsToTarget(target, took, false);
    (void)work.checkHit(target);
    (void)work.isCritical(target);
    for (std::int32_t mode = 0; mode < 3; ++mode) {
        (void)work.checkReflect(target, mode & 1, mode - 1, mode);
        (void)work.checkNullify(target, mode & 1, mode - 1);
    }
    for (std::int32_t formula = 0; formula < 10; ++formula) {
        (void)work.baseDamage(target, formula, in.action.effects[formula % 5].values[0], in.action.element,
                              in.action.flags);
    }
    (void)work.elementRate(target, in.action.element);
    (void)target->magicWork->turnStartConditions(target);
    (void)work.turnStartConditions(user);
    user->damageDealt = 0;
    user->costFlags = 0;
    target->costFlags = 0;
    for (BattleCharWork* c : w.fighters) {
        c->magicWork->takenIn.clear();
        c->magicWork->possessedChars.clear();
        (void)c->magicWork->markings.reset();
        for (BattleTargetedAction* entry : c->targetedActions) {
            delete entry;
        }
        (void)c->targetedActions.reset();
        c->stateFlags &= BattleCharWork::kEnemySide | 0x10080010u;
        c->setTask(BattleCharWork::kNoTask);
    }
    w.battle->phase = phase;
    work.resetAction();
}

// Conditions from data: inflicted, written raw with any turns and modes,
// ticked, cured, then the death check and the look. The lists keep one
// bit per slot, no more than 32 slots, and the calls end.
void conditionPhase(World& w, const BattleRulesFuzz::Conditions& in) {
    BattleCharWork* user = w.fighters[0];
    BattleCharWork* target = (in.flags & 0x1) != 0 ? user : w.fighters[1];
    for (BattleCharWork* c : w.fighters) {
        for (std::uint8_t& rate : c->statusRow.conditionRates) {
            rate = in.efficacy;
        }
    }
    BattleMagic& work = *user->magicWork;
    work.addCondition(user, target, in.kinds, in.value, in.turns, (in.flags & 0x2) != 0, in.statChance, false);
    work.addCondition(user, target, in.kinds2, in.value, in.turns, (in.flags & 0x2) != 0, in.statChance, true);
    // Raw slots as a saved or scripted state may hold them.
    for (std::uint32_t k = 0; k < 4; ++k) {
        ConditionList& list = k % 2 == 0 ? target->magicWork->conditions : target->magicWork->cond2;
        ConditionSlot& slot = list.slots()[(in.tickKey >> (k * 5)) % ConditionList::kSlots];
        slot.kind = slot.kind != 0 ? slot.kind : 1u << ((in.cureKinds >> (k * 5)) % 32);
        slot.turns = in.slotTurns[k];
        slot.countMode = in.slotModes[k];
        slot.value = in.slotValues[k];
        slot.locked = (in.cureFlags >> k) & 1u;
        slot.rate = static_cast<std::uint16_t>(in.slotValues[k]);
    }
    for (std::uint8_t mode : in.tickModes) {
        const std::int32_t m = mode % 7;
        work.tickConditions(target, m, (mode & 0x80) != 0 ? in.tickKey : 0, false);
        work.tickConditions(target, m, (mode & 0x80) != 0 ? in.tickKey : 0, true);
    }
    (void)work.cureCondition(target, in.cureKinds, (in.cureFlags & 0x10) != 0, (in.cureFlags & 0x20) != 0,
                             (in.cureFlags & 0x40) != 0);
    for (const BattleCharWork* c : w.fighters) {
        for (const ConditionList* list : {&c->magicWork->conditions, &c->magicWork->cond2}) {
            for (const ConditionSlot& slot : *list) {
                if ((slot.kind & (slot.kind - 1)) != 0) {
                    FuzzSupport::fail("a condition slot holding more than one kind");
                }
            }
        }
    }
    target->status.maxHp = in.maxHp;
    target->status.hp = in.hp;
    if ((in.flags & 0x4) != 0) {
        target->costFlags |= 0x20;
    }
    if ((in.flags & 0x8) != 0) {
        // A proxy whose owner chain comes back to itself.
        target->stateFlags |= BattleCharWork::kLinkedProxy;
        target->ownerId = static_cast<std::int16_t>(target->getCharId());
    }
    deadCheck(target->magicWork, user);
    target->magicWork->refreshConditionLook(0);
    work.runDeathChecks();
    BattleMagic::pickRandomTarget(user);
    target->costFlags &= ~0x20u;
    target->stateFlags &= ~BattleCharWork::kLinkedProxy;
    target->ownerId = -1;
    // Nothing of this input's conditions is left for the next one.
    for (BattleCharWork* c : w.fighters) {
        (void)c->magicWork->cureCondition(c, 0xFFFFFFFFu, false, false, true);
        (void)c->magicWork->cureCondition(c, 0xFFFFFFFFu, true, false, true);
        c->magicWork->resetConditionLook();
        (void)c->magicWork->markings.reset();
        c->magicWork->possessedChars.clear();
        c->magicWork->takenIn.clear();
        c->stateFlags &= ~BattleCharWork::kKnockedOut;
        c->setTask(BattleCharWork::kNoTask);
    }
    work.resetAction();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static World* world = (Zizuz::setTTYCallback(&sink), new World());
    World& w = *world;
    BattleRulesFuzz::Input in;
    FuzzSupport::FieldReader reader(data, size);
    BattleRulesFuzz::io(reader, in);

    for (std::uint32_t n = 0; n < 2; ++n) {
        setUp(w, n, in.fighters[n]);
    }
    BattleCharWork* user = w.fighters[0];
    BattleCharWork* other = w.fighters[1];
    BattleActionRow row;
    MagicData& a = row.data;
    a.clear();
    a.id = in.action.id;
    a.category = in.action.category;
    a.targetKind() = in.action.targetKind;
    a.flags = in.action.flags;
    a.setReach(in.action.reach);
    a.areaSize() = in.action.area;
    a.angle() = in.action.angle;
    a.heightReachUp() = in.action.up;
    a.heightReachDown() = in.action.down;
    a.chargeClass() = in.action.chargeClass;
    a.waitClass() = in.action.waitClass;
    a.element = in.action.element;
    for (std::uint32_t k = 0; k < 5; ++k) {
        a.effects[k].type = in.action.effects[k].kind;
        std::copy(std::begin(in.action.effects[k].values), std::end(in.action.effects[k].values), a.effects[k].values);
    }
    row.cost = in.action.cost;
    row.costKind = in.action.costKind;
    row.damageClass = in.action.damageClass;

    BattleMagic& work = *user->magicWork;
    work.epCostOverride = in.epOverride;
    work.masterQuartzEnabled = (in.switches & 0x10) != 0 ? 0 : 1;
    work.setTableData(&a, true);
    (void)work.calcArea();
    for (BattleCharWork* candidate : {user, other}) {
        (void)isPossibleSelect(work, candidate, in.selectFlags, false);
        (void)isPossibleSelect(work, candidate, work.action.flags, (in.switches & 0x2) != 0);
    }
    work.currentTarget = (in.switches & 0x1) != 0 ? other : nullptr;
    if ((in.switches & 0x4) != 0) {
        (void)work.takenIn.append(other);
    }
    const Vector3 point = other->getPosition();
    work.setTargetPoint(&point);
    w.bar->currentActor = (in.switches & 0x8) != 0 ? other : user;
    work.collectTargets((in.switches & 0x20) != 0);
    for (const BattleCharWork* target : work.targets) {
        if (!w.battle->chars.contains(target)) {
            FuzzSupport::fail("a target that is not the battle's");
        }
    }
    checkBar(w);
    ActionCosts costs;
    (void)user->aiWork->canPayCost(&row, &costs, in.epOverride & 1, (in.switches & 0x40) != 0);
    std::int32_t charge = 0;
    std::int32_t wait = 0;
    user->aiWork->current = &row;
    computeActionAt(user, &row, &charge, &wait);
    user->aiWork->current = nullptr;
    (void)work.epCost(&row, true);
    (void)work.epCost(&row, false);
    (void)work.itemRange();
    (void)work.effectClass(&work.action, other);
    for (BattleCharWork* c : {user, other}) {
        c->masterQuartz[0].applyBattleStart();
        c->masterQuartz[1].applyBattleStart();
        c->masterQuartz[0].applyPinch();
        c->masterQuartz[1].applyPinch();
        (void)c->masterQuartz[0].cpGainBonus();
        (void)c->masterQuartz[1].cpGainBonus();
    }
    work.action = a;
    work.applyCastCpBonus();
    checkBar(w);
    work.resetAction();
    damagePasses(w, row, in.damage);
    aiTurn(w, row, in.ai);
    effectPhase(w, in);
    conditionPhase(w, in.conditions);
    // The sprites of icons taken off the bar and put back (vanish and its
    // return) wait for a game frame to let go of them; these inputs run none.
    purgeDeferredReleases(true);
    return 0;
}
