// The party's battle voices: lines chosen from the battle table's voice
// lists by the speaking character, the one it speaks about, a voice kind and
// a situation, played at once or through the controller's voice queue; the
// escape and link-attack lines and the start and chain poses, which are
// functions of the characters' animation scripts.
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/script/script_thread.h"
#include "game/tables/battle_table.h"

namespace {

constexpr std::uint16_t kNone = 0xFFFF;
// Same number as kNone but a different use: it goes into findVoice's unsigned situation, whereas
// kAnyPartner is -1 in a signed parameter. The two cannot be exchanged.
constexpr std::uint16_t kAnySituation = 0xFFFF;
constexpr std::int32_t kAnyPartner = -1;
constexpr std::int32_t kRandomChoice = -1;
// Voice kinds of the lists.
constexpr std::uint32_t kHurtKind = 0;
constexpr std::uint32_t kDownKind = 1;
constexpr std::uint32_t kActKind = 2;
constexpr std::uint32_t kRushKind = 3;
constexpr std::uint32_t kBurstKind = 4;
constexpr std::uint32_t kPairKind = 5;
constexpr std::uint32_t kRobotActKind = 6;
constexpr std::uint32_t kRandomKind = 7;
constexpr std::uint16_t kBurstSituation = 4;
constexpr std::uint16_t kRushSituation = 3;
// Who may not speak: the random line's and the reaction's conditions.
constexpr std::uint32_t kMuteForRandom = 0x900059D0u;
// Holds all bits of the random mask and 0x600 besides, so a character may be barred from reactions
// and still be drawn for the random line.
constexpr std::uint32_t kMuteForReaction = 0x90005FD0u;
// From this id on, getVoiceCharId lets the animation script name the voice id; the random line and
// the chain pose take only members below it.
constexpr std::uint16_t kFirstScriptedId = 64;
constexpr std::uint16_t kFirstSilentId = 1000;
constexpr std::uint16_t kLastSilentId = 65534;
constexpr std::uint32_t kNoStartPose = 0x4000000u;
constexpr std::uint32_t kMaxStartPoses = 100;
// playEscapeVoice indexes this with its number and lets 0 to 2 through; that limit has to change
// together with the list.
constexpr const char* kEscapeVoices[] = {"AniBtlEscapeVoice0", "AniBtlEscapeVoice1", "AniBtlEscapeVoice2"};

// 999 may speak, 1000 and 65534 may not. 65535 is kNone and does not count as silent.
bool isSilentId(std::uint16_t id) { return id >= kFirstSilentId && id <= kLastSilentId; }

// This is the model id, not the getCharId value that getVoiceCharId starts from. A null character
// gives kNone, which also fails every "below 64" test.
std::uint16_t fieldCharId(const BattleCharWork* c) {
    return c != nullptr ? c->getModelId() : kNone;
}

// The character must not be null. One without magic work counts as having no conditions, and so is
// not muted.
std::uint32_t conditionsOf(const BattleCharWork* c) {
    return c->magicWork != nullptr ? c->magicWork->getConditionFlags(false) : 0;
}

// The member plays the function on its first thread; returns its field
// character's id.
std::uint16_t playPose(BattleCharWork* c, const char* name) {
    (void)c->playAni(0, name, false, false, false);
    // The id is returned whether or not the animation could be played.
    return fieldCharId(c);
}

}  // namespace

// Each test guards the next: no model, no script, no such function or a failed call all give
// defaultId, and m_intResult is read only after a call that succeeded. The result is cut to 16
// bits, so a script answer of -1 becomes 0xFFFF.
std::uint16_t BattleProc::getScriptCharId(BattleCharWork* character, std::uint16_t defaultId) const {
    CharWork* model = character != nullptr ? character->chara : nullptr;
    KX3Script* script = model != nullptr ? model->getAniScript() : nullptr;
    if (script == nullptr || !script->hasFunction("AniBtlGetChrId") || !model->callAniFunction("AniBtlGetChrId", 0)) {
        return defaultId;
    }
    return static_cast<std::uint16_t>(script->m_intResult);
}

// The queueing functions use it twice: scripted to search the voice lists, unscripted for the id
// the voice is queued under. The two can differ from id 64 on, where the script may answer with
// another character.
std::uint16_t BattleProc::getVoiceCharId(BattleCharWork* character, bool scripted) const {
    if (character == nullptr) {
        return kNone;
    }
    std::uint16_t id = character->getCharId();
    if (id == kNone) {
        return kNone;
    }
    const KX3App* app = getApp();
    // This mapping comes before the script step, so in a robot battle the limit of 64 is tested
    // against the mapped id.
    if (isVardanBattle() && app != nullptr && character->chara != nullptr) {
        id = app->getGameCharId(id, character->chara->getModelName());
    }
    if (scripted && id >= kFirstScriptedId && id != kNone) {
        id = getScriptCharId(character, id);
    }
    return id;
}

std::uint32_t BattleProc::queueVoice(std::uint16_t charId, std::uint16_t voice, bool clearFirst, std::uint8_t flag) {
    return addEffectRequest(charId, voice, clearFirst, flag);
}

// 0 means "no voice" and is also the answer without a battle table; callers test for it before
// they play or queue anything.
std::uint16_t BattleProc::findVoice(std::int32_t speaker, std::int32_t partner, std::uint32_t kind,
                                    std::uint32_t situation) const {
    return battleTable != nullptr ? battleTable->findBattleVoice(speaker, partner, kind, situation, kRandomChoice) : 0;
}

// Collects the members that have a line first and draws afterwards, so a member without one cannot
// win the draw and leave silence. The return value is kNone in every case, also when a line was
// played.
std::uint16_t BattleProc::playRandomPartyVoice() {
    struct Candidate {
        std::uint16_t id;
        std::uint16_t voice;
    };
    Zizuz::PArray<Candidate> kept;
    for (BattleCharWork* c : activeParty) {
        // The order matters: the null test protects the calls after it, conditionsOf among them.
        if (c == nullptr || fieldCharId(c) >= kFirstScriptedId || c->isIncapacitated(true) ||
            (conditionsOf(c) & kMuteForRandom) != 0) {
            continue;
        }
        const std::uint16_t id = getVoiceCharId(c, true);
        const std::uint16_t voice = findVoice(id, kAnyPartner, kRandomKind, kAnySituation);
        if (voice != 0) {
            (void)kept.pushBack({id, voice});
        }
    }
    if (kept.count() != 0) {
        // The count was tested because a remainder by 0 is undefined. A random 7 with 3 candidates
        // picks index 1.
        const Candidate& chosen = kept[randomUint() % kept.count()];
        if (KX3App* app = getApp()) {
            (void)app->playVoice(chosen.voice, chosen.id, 1.0f);
        }
    }
    return kNone;
}

// Both characters must be present and neither may have a silent id, since the line is searched for
// by the two ids together.
void BattleProc::queuePairVoice(BattleCharWork* speaker, BattleCharWork* partner, std::uint16_t situation) {
    if (speaker == nullptr || partner == nullptr) {
        return;
    }
    const std::uint16_t speakerId = getVoiceCharId(speaker, true);
    const std::uint16_t partnerId = getVoiceCharId(partner, true);
    if (isSilentId(speakerId) || isSilentId(partnerId)) {
        return;
    }
    const std::uint16_t voice = findVoice(speakerId, partnerId, kPairKind, situation);
    if (voice != 0) {
        (void)queueVoice(getVoiceCharId(speaker, false), voice, false, 0);
    }
}

// With single unset this is a pair line of kind 5 in situation 4. With single set, partner is
// ignored, the search is by speaker alone, and the request is queued with clearFirst set.
void BattleProc::queueBurstVoice(BattleCharWork* speaker, BattleCharWork* partner, bool single) {
    if (!single) {
        queuePairVoice(speaker, partner, kBurstSituation);
        return;
    }
    if (speaker == nullptr) {
        return;
    }
    const std::uint16_t voice = findVoice(getVoiceCharId(speaker, true), kAnyPartner, kBurstKind, kAnySituation);
    if (voice != 0) {
        (void)queueVoice(getVoiceCharId(speaker, false), voice, true, 0);
    }
}

// Unlike the single burst line, the single rush line is still searched for by both ids, so it
// needs a partner and goes through the silent test.
void BattleProc::queueRushVoice(BattleCharWork* speaker, BattleCharWork* partner, bool single) {
    if (!single) {
        queuePairVoice(speaker, partner, kRushSituation);
        return;
    }
    if (speaker == nullptr || partner == nullptr) {
        return;
    }
    const std::uint16_t speakerId = getVoiceCharId(speaker, true);
    const std::uint16_t partnerId = getVoiceCharId(partner, true);
    if (isSilentId(speakerId) || isSilentId(partnerId)) {
        return;
    }
    const std::uint16_t voice = findVoice(speakerId, partnerId, kRushKind, kAnySituation);
    if (voice != 0) {
        (void)queueVoice(getVoiceCharId(speaker, false), voice, true, 0);
    }
}

// Despite the parameter names, partner is the one heard and speaker the one spoken about. Codes
// are not kinds: 2 gives kind 1, 1 gives kind 0, and 0 gives kind 2, or 6 in a robot battle. Other
// codes stay silent.
void BattleProc::playReactionVoice(BattleCharWork* speaker, BattleCharWork* partner, std::int32_t code) {
    if (speaker == nullptr || partner == nullptr || code == 3) {
        return;
    }
    // Only the partner's conditions are tested, as it does the talking; the state of the first
    // character does not matter.
    if ((conditionsOf(partner) & kMuteForReaction) != 0 ||
        (partner->magicWork != nullptr && (partner->magicWork->getCond2Flags() & COND2_POSSESSED) != 0)) {
        return;
    }
    // Unscripted ids serve both the search and the playing here, unlike in the queued lines.
    const std::uint16_t speakerId = getVoiceCharId(speaker, false);
    const std::uint16_t partnerId = getVoiceCharId(partner, false);
    std::uint32_t kind = 0;
    if (code == 2) {
        kind = kDownKind;
    } else if (code == 1) {
        kind = kHurtKind;
    } else if (code == 0) {
        // Nobody comments on their own action; the test applies to code 0 alone, so codes 1 and 2
        // still allow a line about oneself.
        if (speakerId == partnerId) {
            return;
        }
        kind = isVardanBattle() ? kRobotActKind : kActKind;
    } else {
        return;
    }
    // The partner speaks, about the first character.
    const std::uint16_t voice = findVoice(partnerId, speakerId, kind, kAnySituation);
    if (voice != 0) {
        if (KX3App* app = getApp()) {
            (void)app->playVoice(voice, partnerId, 1.0f);
        }
    }
}

// Plays at once and does not look at conditions or incapacity; a caller that cares has to test
// them first.
void BattleProc::playCharVoice(BattleCharWork* character, std::uint32_t kind) {
    if (character == nullptr) {
        return;
    }
    const std::uint16_t voice = findVoice(getVoiceCharId(character, true), kAnyPartner, kind, kAnySituation);
    if (voice != 0) {
        if (KX3App* app = getApp()) {
            (void)app->playVoice(voice, getVoiceCharId(character, false), 1.0f);
        }
    }
}

// The script function receives the field character's id as its argument. Enemies, robot battles
// and numbers above 2 are turned away before the list is indexed.
void BattleProc::playEscapeVoice(BattleCharWork* character, std::uint32_t number) {
    if (character == nullptr || character->isEnemy() || number > 2 || isVardanBattle() || character->chara == nullptr ||
        character->chara->getAniScript() == nullptr) {
        return;
    }
    (void)runScriptFunction(character->chara->getAniScript(), kEscapeVoices[number], fieldCharId(character));
}

// Enemies and robot battles are not turned away here, in contrast to the escape line.
void BattleProc::playLinkAttackVoice(BattleCharWork* character) {
    if (character == nullptr || character->chara == nullptr || character->chara->getAniScript() == nullptr) {
        return;
    }
    (void)runScriptFunction(character->chara->getAniScript(), "AniBtlLinkAttackVoice", fieldCharId(character));
}

// Draws one able member of the front and remembers its id. If nobody can pose, startPoseCharId
// keeps its earlier value.
void BattleProc::playStartPose() {
    BattleCharWork* eligible[kMaxStartPoses] = {};
    std::uint32_t count = 0;
    for (BattleCharWork* c : activeParty) {
        // The count test comes first and keeps the fixed array from being written past its end;
        // further members are left out of the draw.
        if (count < kMaxStartPoses && c != nullptr && !c->isIncapacitated(true) && (c->workFlags & kNoStartPose) == 0) {
            eligible[count++] = c;
        }
    }
    // With nobody able to pose there is nothing to choose from.
    if (count != 0) {
        startPoseCharId = playPose(eligible[randomUint() % count], "AniBtlStart");
    }
}

// Differs from the start pose in who may take part: only ids below 64, with kNoStartPose not
// looked at. The id of the drawn member is not kept.
void BattleProc::playChainPose() {
    Zizuz::PArray<BattleCharWork*> eligible;
    for (BattleCharWork* c : activeParty) {
        if (c != nullptr && !c->isIncapacitated(true) && fieldCharId(c) < kFirstScriptedId) {
            (void)eligible.pushBack(c);
        }
    }
    if (eligible.count() != 0) {
        (void)playPose(eligible[randomUint() % eligible.count()], "AniBtlChain");
    }
}
