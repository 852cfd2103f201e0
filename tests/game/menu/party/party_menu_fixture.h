// The party menu on a bare application: its team lists, works, flags and
// menu-character flags written by the test, the menu's rows built from
// them or set by hand, its widgets made on no device and its log read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/menu/party/party_select_menu.h"
#include "tests/engine/core/recording_sink.h"

namespace PartyTest {

using Ids = std::vector<std::uint16_t>;

class PartyMenuTest : public ::testing::Test {
protected:
    static constexpr std::uint16_t kNone = 0xFFFF;

    static constexpr std::int32_t kIdCount = -1000;
    // Team t holds the ids; its slot count (work 41 + t) is size, or the
    // number of ids.
    void team(std::uint32_t t, const Ids& ids, std::int32_t size = kIdCount) {
        CharacterList list;
        for (const std::uint16_t id : ids) {
            list.m_ids[list.m_count++] = id;
        }
        m_app.setTeamList(t, list);
        m_app.setWork(41 + t, size == kIdCount ? static_cast<std::int32_t>(ids.size()) : size);
    }
    Ids teamIds(std::uint32_t t) const {
        const CharacterList& list = m_app.getTeamList(t);
        return Ids(list.m_ids, list.m_ids + list.m_count);
    }
    void flags(std::initializer_list<std::uint16_t> numbers) {
        for (const std::uint16_t n : numbers) {
            m_app.setFlag(n);
        }
    }
    // The rows by hand: ids (kNone empty) and the team each edits.
    void rows(const std::vector<Ids>& ids, const std::vector<std::int32_t>& teams) {
        m_menu.m_rowCount = static_cast<std::int32_t>(ids.size());
        for (std::uint32_t r = 0; r < 8; ++r) {
            (void)m_menu.m_rows[r].reset();
            (void)m_menu.m_linkPartner[r].reset();
        }
        for (std::uint32_t r = 0; r < ids.size(); ++r) {
            for (const std::uint16_t id : ids[r]) {
                MemberSlot slot;
                slot.id = id;
                (void)m_menu.m_rows[r].pushBack(slot);
                (void)m_menu.m_linkPartner[r].pushBack(-1);
            }
            m_menu.m_rowTeam[r] = teams[r];
        }
    }
    Ids row(std::uint32_t r) const {
        Ids out;
        for (const MemberSlot& slot : m_menu.m_rows[r]) {
            out.push_back(slot.id);
        }
        return out;
    }
    static Ids range(std::uint16_t first, std::uint16_t count) {
        Ids out;
        for (std::uint16_t n = 0; n < count; ++n) {
            out.push_back(static_cast<std::uint16_t>(first + n));
        }
        return out;
    }

    ZizuzTest::RecordingSink m_sink;
    KX3App m_app;
    PartySelectMenuScreen m_menu;
};

}  // namespace PartyTest
