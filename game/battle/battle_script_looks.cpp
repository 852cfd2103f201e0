// The battle script command's sub-commands on how fighters look and fall:
// the field's afterimages and dummy pairs made, switched, animated and
// removed; a fighter knocked out by its script; the follow flag of the
// targets' follow characters; an animation put aside and played again; and
// the record bit of a fighter left out while extra characters stand by.
#include "game/battle/battle_afterimage.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

enum : std::uint8_t {
    kLookKnockOut = 20,
    kLookAfterimageOn = 21,
    kLookAfterimageStop = 22,
    kLookAfterimageCreate = 23,
    kLookAfterimageClear = 24,
    kLookAfterimagePair = 49,
    kLookAfterimageRemove = 50,
    kLookAfterimageAnime = 51,
    kLookTargetFollowFlag = 52,
    kLookSaveAnime = 101,
    kLookRestoreAnime = 102,
    kLookRecordBit10 = 122,
};

// The object flag the targets' follow characters carry while they follow.
constexpr std::uint32_t kLookFollowObjectFlag = 0x40;
constexpr std::uint32_t kLookRecordBit10Flag = 0x400;
// A dummy pair: two copies that act as fighters of their own.
constexpr std::int32_t kLookPairCopies = 2;

}  // namespace

// The field character a sub-command's character operand names: the
// fighter's, else the field's character of that id.
CharWork* BattleProc::scriptFieldChara(const BattleScriptCall& call, std::uint32_t n) const {
    if (BattleCharWork* fighter = scriptFighter(call, n); fighter != nullptr && fighter->chara != nullptr) {
        return fighter->chara;
    }
    if (fieldMap == nullptr || call.id(n) == BattleScriptCall::kNone) {
        return nullptr;
    }
    return fieldMap->findChara(call.id(n));
}

bool BattleProc::runScriptLookCall(BattleScriptCall& call) {
    AfterimageMgr* images = fieldMap != nullptr ? fieldMap->m_afterimageMgr : nullptr;
    switch (call.sub) {
        case kLookAfterimageOn:
            if (CharWork* chara = scriptFieldChara(call, 0); chara != nullptr && images != nullptr) {
                images->setAfterimageOn(chara, call.number(0), call.number(1), call.number(2), call.number(3),
                                        call.number(4));
            }
            return true;
        case kLookAfterimageStop:
            if (images != nullptr) {
                if (call.integer(0) > 0) {
                    images->stopSnapshots(nullptr);
                } else {
                    images->setAfterimageOff(nullptr);
                }
            }
            return true;
        case kLookAfterimageCreate:
            // Only for a fighter, and only while the battle runs.
            if (BattleCharWork* fighter = scriptFighter(call, 0);
                fighter != nullptr && fighter->chara != nullptr && images != nullptr && isActive()) {
                images->createAfterimages(fighter->chara, call.integer(0));
            }
            return true;
        case kLookAfterimagePair:
            if (CharWork* chara = scriptFieldChara(call, 0); chara != nullptr && images != nullptr) {
                images->createDummies(chara, kLookPairCopies);
            }
            return true;
        case kLookAfterimageClear:
        case kLookAfterimageRemove:
            if (images != nullptr) {
                images->release(nullptr);
            }
            return true;
        case kLookAfterimageAnime:
            if (const CharWork* chara = scriptFieldChara(call, 0); chara != nullptr && images != nullptr) {
                images->bindClip(chara, call.text(0), call.text(1));
            }
            return true;
        case kLookTargetFollowFlag: {
            const BattleMagic* work = scriptActingMagic(call);
            if (work == nullptr) {
                return true;
            }
            const bool on = call.integer(0) == 1;
            for (BattleCharWork* target : work->targets) {
                BattleCharWork* follower = target->follower;
                if (follower == nullptr) {
                    continue;
                }
                target->setFollowing(on);
                if (follower->chara != nullptr) {
                    const std::uint32_t flags = follower->chara->getObjectFlags();
                    follower->chara->setObjectFlags(on ? flags | kLookFollowObjectFlag : flags & ~kLookFollowObjectFlag);
                }
            }
            return true;
        }
        default: break;
    }
    BattleCharWork* fighter = scriptFighter(call, 0);
    switch (call.sub) {
        case kLookKnockOut:
            if (fighter != nullptr) {
                scriptKnockOut(*fighter);
            }
            return true;
        case kLookSaveAnime:
            if (fighter != nullptr && fighter->chara != nullptr) {
                BattleScriptValues::SavedClip& saved = fighter->scriptValues.savedClip;
                saved.clip = fighter->chara->getClipIndex(0);
                const char* name = fighter->chara->getClipName(0);
                std::snprintf(saved.name, sizeof saved.name, "%s", name != nullptr ? name : "");
                saved.time = fighter->chara->getCurrentTime(0, nullptr);
            }
            return true;
        case kLookRestoreAnime:
            if (fighter != nullptr && fighter->chara != nullptr) {
                const BattleScriptValues::SavedClip& saved = fighter->scriptValues.savedClip;
                if (saved.name[0] != '\0') {
                    (void)fighter->chara->playAnimation(saved.name, 0.0f, 1, 1, saved.time, -1.0f, 0.0f, 0, 0, 0,
                                                        1.0f, 0, 0, 0);
                } else if (saved.clip >= 0) {
                    fighter->chara->playAnimationByIndex(saved.clip, 0.0f, 1, 1, saved.time, -1.0f, 0.0f, 0, 0, 0,
                                                         1.0f, 0, 0);
                }
            }
            return true;
        case kLookRecordBit10:
            if (fighter != nullptr && call.integer(0) == 0 && incomingChars.count() != 0) {
                fighter->workFlags |= kLookRecordBit10Flag;
            }
            return true;
        default: return false;
    }
}

// Down at once, without the fall's own records: no HP left, its shards and
// its drop shown where it stands, its AT icons taken off the bar.
void BattleProc::scriptKnockOut(BattleCharWork& fighter) {
    fighter.getStatus().hp = 0;
    if (resultManager != nullptr) {
        if (resultManager->shardelPanel != nullptr) {
            resultManager->shardelPanel->showDropEffects(&fighter);
        }
        if (resultManager->itemPanel != nullptr) {
            resultManager->itemPanel->showDropEffect(&fighter);
        }
    }
    if (atManager != nullptr) {
        atManager->moveIcon(&fighter, -1, true, false);
        atManager->moveIcon(&fighter, -1, false, false);
    }
}
