// The victory link talk: which two characters talk (the talker and the
// answerer, ordered by their pair row), where they stand, side by side
// before a base point, in the stance layout or the pair's explicit one, and
// the line and answer played as functions of the victory talk script.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/battle/win_link/btl_win_tbl.h"

class CharWork;
class KX3Script;
class ScriptThread;

class BtlWinLink : public Zizuz::PMemoryBase {
public:
    enum Layout : std::int32_t { kStanceLayout = 1, kExplicitLayout = 2 };

    // The table is read at once.
    BtlWinLink();
    ~BtlWinLink();
    BtlWinLink(const BtlWinLink&) = delete;
    BtlWinLink& operator=(const BtlWinLink&) = delete;

    // The pair row of the two (the fallback pair (-1, -1) with a line when
    // they have none); the row's talker becomes the talker. Nothing changes
    // when either is null.
    void selectPair(CharWork* first, CharWork* second);
    // 0 the talker, 1 the answerer.
    CharWork* getCharacter(std::int32_t index) const;
    // Both characters placed around the base point, turned by the base angle
    // (radians); nothing without a pair.
    void placeCharacters(std::int32_t variant, const Zizuz::Math::Vector3& base, float baseAngle);
    // The same around the caller's script point -21: in battle the stage's
    // centre, turned by the stage's facing.
    void placeAtStage(ScriptThread* caller, std::int32_t variant);
    void destroy();
    // True while the character of the index runs its link-talk function.
    bool isTalking(std::int32_t index) const;
    // Variant 1: the caller's script variables 0-5 take the pair's script
    // values 0 and 1, its two stance indices and its script values 4 and 5;
    // variant 2: variable 0 takes the second script value.
    void setScriptValues(ScriptThread* caller, std::int32_t variant) const;
    // The pair's line (index 0, the talker) or answer (1) started on the
    // character's link-talk thread, chosen by the pair's talk mode; voice
    // and face go to the victory talk script's variables 6-9.
    void playPairTalk(std::int32_t index);
    // A generic line or answer of the letter (codes 2-5 for A-D) entered as
    // a call from the caller, which resumes at returnOffset. The voice
    // variable is kept for voice -2, takes the table's voice for -1 and the
    // given one otherwise.
    void playGenericTalk(ScriptThread* caller, std::uint32_t returnOffset, std::int32_t index,
                         std::int32_t letterCode, std::int32_t voice);

    // The victory talk script's variables the talk functions read.
    static constexpr std::uint32_t kTalkerVoiceVar = 6;
    static constexpr std::uint32_t kAnswererVoiceVar = 7;
    static constexpr std::uint32_t kTalkerFaceVar = 8;
    static constexpr std::uint32_t kAnswererFaceVar = 9;
    // Talk modes of a pair.
    static constexpr std::uint8_t kOwnTalk = 0;
    static constexpr std::uint8_t kOnlyPairTalk = 1;
    static constexpr std::uint8_t kFixedTalk = 255;

    const BtlWinLinkPair* getPair() const { return m_pair; }
    const BtlWinTbl* getTable() const { return m_table; }

    // The stance widths of a talker and an answerer of the stance type.
    static float talkerWidth(std::uint32_t type);
    static float answererWidth(std::uint32_t type);

private:
    // The field's victory talk script, or null.
    static KX3Script* talkScript();
    std::uint32_t stanceTypeOf(std::int16_t charId, std::uint8_t index) const;

    BtlWinTbl* m_table = nullptr;
    const BtlWinLinkPair* m_pair = nullptr;
    CharWork* m_talker = nullptr;
    CharWork* m_answerer = nullptr;
};
