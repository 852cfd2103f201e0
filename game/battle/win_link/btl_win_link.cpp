/*
 * Places two characters side by side and starts scripted talk functions on them, all driven by the
 * table row chosen for their ids. selectPair must come first: it sets the row, the talker and the
 * answerer that the placing and talking methods read, and without them those methods return early.
 * Index 0 means the talker and 1 the answerer throughout. Talk functions are found by a name built
 * from table values, and their voice and face numbers travel in script variables that are written
 * before the function starts.
 */
#include "game/battle/win_link/btl_win_link.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/script/chara_refs.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kDegreesToRadians = 0.017453292f;
constexpr std::uint32_t kKeepHeightFlag = 0x200;
// The scripts' point of the battle stage (-21).
constexpr std::uint16_t kStagePoint = 0xFFEB;
// A talk function's name: longer ones (from long table names) are refused.
constexpr std::uint32_t kTalkNameCapacity = 48;
using TalkName = BoundedText<kTalkNameCapacity>;

// Null without an application, and also when the current field map is of another class, because
// the cast is checked at run time.
FieldMap* fieldMap() {
    KX3App* app = getApp();
    return app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

// One character at the offset from the base, both turned by the base angle,
// and facing the base angle plus its own rotation (degrees).
void placeOne(CharWork* character, Vector3 offset, float rotation, const Vector3& base, float baseAngle) {
    if (character == nullptr) {
        return;
    }
    (void)rotateAroundY(offset, baseAngle);
    // The own rotation is in degrees and the base angle in radians: 30 degrees on a base of 1.0
    // gives about 1.524.
    const float angle = normalizeAngle(rotation * kDegreesToRadians + baseAngle);
    character->place(Vector3(base.getX() + offset.getX(), base.getY() + offset.getY(), base.getZ() + offset.getZ()),
                     true);
    character->setRotation(Vector3(0.0f, angle, 0.0f));
    const FieldMap* field = fieldMap();
    // During a running battle the battle side of the character gets the same direction, so that
    // the two do not disagree.
    if (field != nullptr && field->isBattleRunning() && character->m_battleWork != nullptr) {
        character->m_battleWork->setDirection(angle, true);
    }
}

// "BtlWinLink_<first>_<second>" and the suffix unless it is "-"; false (with
// a line) when the whole name does not fit.
bool ownTalkName(TalkName& name, const char* first, const char* second, const char* suffix) {
    const bool withSuffix = std::strcmp(suffix, "-") != 0;
    const std::size_t length = std::strlen("BtlWinLink__") + std::strlen(first) + std::strlen(second) +
                               (withSuffix ? std::strlen(suffix) : 0);
    // The fixed part takes 12 characters, so names of 17 and 18 without a suffix come to 47 and
    // just fit; one more is refused, since the terminator needs the last place. A cut name would
    // ask for a different function.
    if (length >= kTalkNameCapacity) {
        frameworkLog(1, "BtlWinLink: talk name of %s and %s too long.\n", first, second);
        return false;
    }
    name.appendf("BtlWinLink_%s_%s", first, second);
    if (withSuffix) {
        name.append(suffix);
    }
    return true;
}

// Ignores a null script, so the talk methods can fill in variables before they test whether there
// is a script at all.
void setVar(KX3Script* script, std::uint32_t index, std::int32_t value) {
    if (script != nullptr) {
        script->setVar(index, value);
    }
}

bool oneOf(std::uint32_t type, std::initializer_list<std::uint32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

BtlWinLink::BtlWinLink() : m_table(new BtlWinTbl()) {}

BtlWinLink::~BtlWinLink() { destroy(); }

// The rotation array is handed over writable, and its second component is read afterwards as the
// angle about the vertical axis that turns the whole layout.
void BtlWinLink::placeAtStage(ScriptThread* caller, std::int32_t variant) {
    const float offset[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float base[4];
    getCharaPosition(caller != nullptr ? caller->m_script : nullptr, base, nullptr, kStagePoint, offset, rotation,
                     caller);
    placeCharacters(variant, Vector3(base[0], base[1], base[2]), rotation[1]);
}

// The selected row came from the table, so its pointer is dropped together with it. Calling this
// twice does no harm, which matters as the destructor calls it too.
void BtlWinLink::destroy() {
    delete m_table;
    m_table = nullptr;
    m_pair = nullptr;
}

void BtlWinLink::selectPair(CharWork* first, CharWork* second) {
    // With either character missing, the earlier selection stays in force.
    if (first == nullptr || second == nullptr) {
        return;
    }
    m_pair = m_table != nullptr ? m_table->findPair(first->getId(), second->getId()) : nullptr;
    // An unknown pair uses the row stored under -1 and -1. If that is missing too, the row stays
    // null, but talker and answerer are still set.
    if (m_pair == nullptr) {
        m_pair = m_table != nullptr ? m_table->findPair(-1, -1) : nullptr;
        frameworkLog(1, "fallback to dummy BtlWinLinkPair.\n");
    }
    m_talker = first;
    m_answerer = second;
    // The row decides who talks, not the order of the arguments: if the row names 5 as talker and
    // the call passes 9 and 5, the two are swapped.
    if (m_pair != nullptr && m_pair->talkerId != static_cast<std::int16_t>(first->getId())) {
        std::swap(m_talker, m_answerer);
    }
}

KX3Script* BtlWinLink::talkScript() {
    FieldMap* field = fieldMap();
    return field != nullptr ? &field->getScript(FieldMap::kBattleWindowScript) : nullptr;
}

// False for an index other than 0 or 1, since getCharacter gives null for those.
bool BtlWinLink::isTalking(std::int32_t index) const {
    const CharWork* character = getCharacter(index);
    return character != nullptr && character->getLinkTalkThread().isRunning();
}

void BtlWinLink::setScriptValues(ScriptThread* caller, std::int32_t variant) const {
    KX3Script* script = caller != nullptr ? caller->m_script : nullptr;
    if (m_pair == nullptr || script == nullptr) {
        return;
    }
    // Writes to the caller's script, not to the talk script. The position in the array is the
    // variable number, so its order is a contract with the scripts; other variants write nothing.
    if (variant == 1) {
        const std::int32_t values[6] = {m_pair->scriptValue0,   m_pair->scriptValue1,   m_pair->talkerStance,
                                        m_pair->answererStance, m_pair->scriptValue4, m_pair->scriptValue5};
        for (std::uint32_t n = 0; n < 6; ++n) {
            script->setVar(n, values[n]);
        }
    } else if (variant == 2) {
        script->setVar(0, m_pair->secondScriptValue);
    }
}

// Starts the talk on the character's own link-talk thread, so talker and answerer can run
// independently. The row's talk mode selects how the function name is formed; a mode that matches
// no branch starts nothing.
void BtlWinLink::playPairTalk(std::int32_t index) {
    CharWork* character = getCharacter(index);
    if (m_pair == nullptr || m_table == nullptr || character == nullptr || m_talker == nullptr ||
        m_answerer == nullptr) {
        return;
    }
    const BtlWinLinkChr* talker = m_table->findChr(m_talker->getId());
    const BtlWinLinkChr* answerer = m_table->findChr(m_answerer->getId());
    if (talker == nullptr || answerer == nullptr) {
        return;
    }
    const BtlWinLinkOnlyPairOf* own = m_table->findOnlyPairOf(m_pair->pairId);
    KX3Script* script = talkScript();
    const bool first = index == 0;
    std::uint8_t mode = m_pair->talkMode;
    // Own talk needs the pair's extra row for its voice and face; without it the fixed talk takes
    // over. Only the local mode changes, not the table.
    if (mode == kOwnTalk && own == nullptr) {
        mode = kFixedTalk;
    }
    TalkName name;
    if (mode == kOwnTalk) {
        setVar(script, first ? kTalkerVoiceVar : kAnswererVoiceVar, first ? own->talkVoice : own->answerVoice);
        setVar(script, first ? kTalkerFaceVar : kAnswererFaceVar, first ? own->talkFace : own->answerFace);
        // The speaker's name comes first, so for talker X and answerer Y, index 0 asks for
        // BtlWinLink_X_Y and index 1 for BtlWinLink_Y_X, each followed by the suffix if there is
        // one.
        const char* self = (first ? talker : answerer)->name.text();
        const char* other = (first ? answerer : talker)->name.text();
        if (!ownTalkName(name, self, other, m_pair->suffix.text())) {
            return;
        }
    } else if (mode == kOnlyPairTalk) {
        // Unlike own talk, this mode has no fallback and stays silent without the extra row.
        if (own == nullptr) {
            return;
        }
        setVar(script, first ? kTalkerVoiceVar : kAnswererVoiceVar, first ? own->talkVoice : own->answerVoice);
        setVar(script, first ? kTalkerFaceVar : kAnswererFaceVar, first ? own->talkFace : own->answerFace);
        if (first) {
            name.appendf("BtlWinLink_TALK_%d", own->talkMotion);
        } else {
            name.appendf("BtlWinLink_REPLY_%d", own->answerMotion);
        }
        frameworkLog(0, "%s\n", name.c_str());
    } else if (mode >= 2 && mode <= 5) {
        // Codes 2 to 5 become indices 0 to 3. The talker's code is the mode itself, the answerer's
        // comes from its own field. The subtraction is unsigned, so an answer code of 1 wraps to a
        // huge number and the single upper test rejects it as well.
        const std::uint32_t letter = first ? mode - 2u : static_cast<std::uint32_t>(m_pair->answerLetter) - 2u;
        if (letter > 3) {
            return;
        }
        if (first) {
            const BtlWinLinkChr::Generic& g = talker->generic[letter];
            setVar(script, kTalkerVoiceVar, g.talkVoice);
            setVar(script, kTalkerFaceVar, g.talkFace);
            name.appendf("BtlWinLink_TALK_%d", g.talkMotion);
        } else {
            const BtlWinLinkChr::Generic& g = answerer->generic[letter];
            setVar(script, kAnswererVoiceVar, g.answerVoice);
            setVar(script, kAnswererFaceVar, g.answerFace);
            name.appendf("BtlWinLink_REPLY_%d", g.answerMotion);
        }
    } else if (mode == kFixedTalk) {
        name.append(first ? "BtlWinLink_A_B" : "BtlWinLink_B_A");
    } else {
        return;
    }
    if (name.size() < 2 || script == nullptr) {
        return;
    }
    // Releases what the thread ran before and initialises it; the character id and script are set
    // after that and before the start, so the function begins with both in place.
    ScriptScnThread& thread = character->getLinkTalkThread();
    thread.releaseFunctionWork(true);
    thread.init();
    thread.m_chrId = character->getId();
    thread.attachScript(script);
    (void)thread.startFunction(name.c_str(), true, false, true);
}

// Runs the talk as a call on the caller's own script thread, with returnOffset passed along,
// instead of starting the character's thread as playPairTalk does.
void BtlWinLink::playGenericTalk(ScriptThread* caller, std::uint32_t returnOffset, std::int32_t index,
                                 std::int32_t letterCode, std::int32_t voice) {
    const CharWork* character = getCharacter(index);
    if (m_table == nullptr || caller == nullptr || character == nullptr || m_talker == nullptr ||
        m_answerer == nullptr) {
        return;
    }
    const BtlWinLinkChr* talker = m_table->findChr(m_talker->getId());
    const BtlWinLinkChr* answerer = m_table->findChr(m_answerer->getId());
    if (talker == nullptr || answerer == nullptr) {
        return;
    }
    KX3Script* script = talkScript();
    TalkName name;
    if (letterCode >= 2 && letterCode <= 5) {
        const std::uint32_t letter = static_cast<std::uint32_t>(letterCode - 2);
        const bool first = index == 0;
        const BtlWinLinkChr::Generic& g = (first ? talker : answerer)->generic[letter];
        setVar(script, first ? kTalkerFaceVar : kAnswererFaceVar, first ? g.talkFace : g.answerFace);
        // A voice of -2 leaves the voice variable untouched, -1 takes the table's voice, and other
        // values are used as given.
        if (voice != -2) {
            const std::int32_t tableVoice = first ? g.talkVoice : g.answerVoice;
            setVar(script, first ? kTalkerVoiceVar : kAnswererVoiceVar, voice == -1 ? tableVoice : voice);
        }
        name.appendf(first ? "BtlWinLink_TALK_%d" : "BtlWinLink_REPLY_%d", first ? g.talkMotion : g.answerMotion);
    }
    // An empty name finds nothing: the caller goes on with its own function.
    (void)caller->callFunction(script, name.c_str(), returnOffset);
}

CharWork* BtlWinLink::getCharacter(std::int32_t index) const {
    return index == 0 ? m_talker : index == 1 ? m_answerer : nullptr;
}

// Half-distance from the centre line for a stance type; the answerer has its own table below.
// Types above 9 give 0.
float BtlWinLink::talkerWidth(std::uint32_t type) {
    if (type == 0) {
        return 0.5f;
    }
    if (oneOf(type, {1, 3, 5, 7})) {
        return 0.65f;
    }
    if (oneOf(type, {2, 4, 6, 8})) {
        return 0.8f;
    }
    return type == 9 ? 1.0f : 0.0f;
}

// Differs from the talker's widths in that types 7 and 8 fall through to 0.
float BtlWinLink::answererWidth(std::uint32_t type) {
    if (type == 0) {
        return 0.5f;
    }
    if (oneOf(type, {1, 3, 5})) {
        return 0.65f;
    }
    if (oneOf(type, {2, 4, 6})) {
        return 0.8f;
    }
    return type == 9 ? 1.0f : 0.0f;
}

std::uint32_t BtlWinLink::stanceTypeOf(std::int16_t charId, std::uint8_t index) const {
    const BtlWinLinkChr* chr = m_table != nullptr ? m_table->findChr(charId) : nullptr;
    // An unknown character or an index beyond the three stored types counts as type 1, whose width
    // is 0.65.
    return chr != nullptr && index <= 2 ? chr->stanceTypes[index] : 1u;
}

void BtlWinLink::placeCharacters(std::int32_t variant, const Vector3& base, float baseAngle) {
    if (m_pair == nullptr) {
        return;
    }
    const BtlWinLinkPair& pair = *m_pair;
    if (variant == kStanceLayout) {
        const std::uint32_t tT = stanceTypeOf(pair.talkerId, pair.talkerStance);
        const std::uint32_t tA = stanceTypeOf(pair.answererId, pair.answererStance);
        float wT = talkerWidth(tT);
        float wA = answererWidth(tA);
        float dT = 0.0f;
        float dA = 0.0f;
        float r = 0.0f;
        // A layout angle overrides the stance types: both stand 0.65 from the centre at depth 0
        // and turn by opposite angles.
        if (pair.layoutAngle != 0.0f) {
            wT = wA = 0.65f;
            r = pair.layoutAngle;
        } else {
            // Both start half the larger width back, and then at most one is moved further. Talker
            // type 2 with answerer type 1 gives widths 0.8 and 0.65 and g = 0.4; the talker goes
            // to 0.4 + 1.5 = 1.9 and the answerer stays at 0.4.
            const float g = std::max(wT, wA) * 0.5f;
            dT = dA = g;
            const std::initializer_list<std::uint32_t> deep = {2, 4, 6, 9};
            // With two deep types the wider one moves back, and on equal widths the answerer does.
            // This test must precede the others, which would judge by the talker's type alone.
            if (oneOf(tT, deep) && oneOf(tA, deep)) {
                (wT > wA ? dT : dA) = g + 1.5f;
            } else if (tT == 7 || tT == 8) {
                dA = tA == 3 ? g + 1.0f : g + 1.5f;
            } else if (tT == 5) {
                dT = g + 1.0f;
            } else if (oneOf(tT, {2, 4, 6})) {
                dT = g + 1.5f;
            } else if (tT == 9) {
                dT = g + 2.0f;
            } else if (tA == 3) {
                // The answerer's type matters from here on only because no talker type matched
                // above; the order of the branches is the priority.
                dA = g + 1.0f;
            } else if (oneOf(tA, {2, 4, 6})) {
                dA = g + 1.5f;
            } else if (tA == 9) {
                dA = g + 2.0f;
            }
        }
        placeOne(m_talker, Vector3(-wT, 0.0f, -dT), r, base, baseAngle);
        placeOne(m_answerer, Vector3(wA, 0.0f, -dA), -r, base, baseAngle);
        return;
    }
    if (variant != kExplicitLayout) {
        return;
    }
    const float s = pair.sideOffset;
    const float d = pair.depthOffset;
    // A value below -1000 means no angle of its own: the answerer then mirrors the talker, so 20
    // becomes -20.
    const float answererAngle = pair.answererAngle < -1000.0f ? -pair.talkerAngle : pair.answererAngle;
    // The sign of d picks who stands back, by twice its size, while the other stays on the base
    // line. With d = 0.5 the talker is at -1.0 and the answerer at 0; with -0.5 it is the reverse.
    placeOne(m_talker, Vector3(-s, 0.0f, -std::fabs(d) - d), pair.talkerAngle, base, baseAngle);
    placeOne(m_answerer, Vector3(s, 0.0f, -std::fabs(d) + d), answererAngle, base, baseAngle);
    // placeOne accepts a missing character, but the common height below needs both.
    if (m_talker == nullptr || m_answerer == nullptr) {
        return;
    }
    m_talker->setFlags(kKeepHeightFlag, true);
    m_answerer->setFlags(kKeepHeightFlag, true);
    // Read back after placing, then averaged, so the two stand level: heights of 1.0 and 1.4 both
    // become 1.2.
    const float height = (m_talker->getPosition().getY() + m_answerer->getPosition().getY()) * 0.5f;
    m_talker->setPositionAxis(1, height);
    m_answerer->setPositionAxis(1, height);
}
