// The victory link talk's pair: which two characters talk (the talker and
// the answerer, ordered by their pair row) and where they stand, side by
// side before a base point, in the stance layout or the pair's explicit one.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/battle/win_link/btl_win_tbl.h"

class CharWork;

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
    void destroy();

    const BtlWinLinkPair* getPair() const { return m_pair; }
    const BtlWinTbl* getTable() const { return m_table; }

    // The stance widths of a talker and an answerer of the stance type.
    static float talkerWidth(std::uint32_t type);
    static float answererWidth(std::uint32_t type);

private:
    std::uint32_t stanceTypeOf(std::int16_t charId, std::uint8_t index) const;

    BtlWinTbl* m_table = nullptr;
    const BtlWinLinkPair* m_pair = nullptr;
    CharWork* m_talker = nullptr;
    CharWork* m_answerer = nullptr;
};
