// The link data the save image keeps: per link team the characters' partners
// and slot bytes (a first and a second table each), the link level and
// experience of every character pair, the link value table, the link byte,
// the brave points, and the one-person backup and the snapshot of the
// current team's links. Which pairs may link (quarrels, permissions) is
// decided by the battle's link rules; here every valid pair may.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class LinkDataMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kCharacters = 64;
    static constexpr std::uint32_t kTeams = 3;
    static constexpr std::uint32_t kValueRows = 10;
    static constexpr std::uint32_t kValueColumns = 12;
    static constexpr std::uint16_t kNoPartner = 0xFFFF;
    static constexpr std::uint8_t kNoSlot = 255;
    static constexpr std::int32_t kUnlinkAll = -8;

    // Results of link.
    static constexpr int kLinked = 0;
    static constexpr int kInvalid = 2;        // an id above 63, or the same id twice
    static constexpr int kAlreadyLinked = 3;  // the two are partners already
    static constexpr int kQuarrel = 4;
    static constexpr int kNotAllowed = 5;
    // Results of setLinkValue.
    static constexpr int kValueStored = 0;
    static constexpr int kBadRow = 1;
    static constexpr int kRowFull = 2;
    static constexpr int kValuePresent = 3;

    LinkDataMgr();
    LinkDataMgr(const LinkDataMgr&) = delete;
    LinkDataMgr& operator=(const LinkDataMgr&) = delete;

    // Every partner none and every byte 255 (the second tables too unless
    // keepSecondTables, which the caller sets while one-person mode is to be
    // resumed); the pair levels and experience are cleared.
    void reset(bool keepSecondTables);

    // The current link team (0-2); other values are ignored.
    int getTeamIndex() const { return m_team; }
    void setTeamIndex(int team);
    int getLinkSet() const { return m_team; }

    // The current team's tables; none (0xFFFF, 255) for ids above 63.
    std::uint16_t getPartnerA(std::uint32_t id) const;
    std::uint16_t getPartnerB(std::uint32_t id) const;
    std::uint8_t getByteA(std::uint32_t id) const;
    std::uint8_t getByteB(std::uint32_t id) const;
    void setPartnerB(std::uint32_t id, std::uint16_t partner);
    void setByteA(std::uint32_t id, std::uint8_t value);
    void setByteB(std::uint32_t id, std::uint8_t value);
    // The partner in the current link set; none for ids above 63. While the
    // Infinity links byte is set it is the second table's, the alternative
    // party's links.
    std::uint16_t getPartnerId(std::uint32_t id) const {
        return m_infinityLinks != 0 ? getPartnerB(id) : getPartnerA(id);
    }
    // Set by the camp menu while it shows the alternative party.
    void setInfinityLinks(bool on) { m_infinityLinks = on ? 1 : 0; }
    bool isInfinityLinks() const { return m_infinityLinks != 0; }

    // Links a and b in the current team after unlinking their old partners.
    // Slot 255 takes the lowest of slots 0-3 no other pair holds (255 when
    // all are taken). teamMode is the caller's team state, kept for the link
    // rules. Returns a result above.
    int link(std::uint32_t a, std::uint32_t b, std::uint8_t slot, bool teamMode);
    // Removes the id's link in both directions; kUnlinkAll clears every link
    // of the current team.
    void unlink(std::int32_t id);
    // Gives each linked pair among the front members (in their order) its
    // slot; a slot a pair before it already holds becomes 255.
    void normalizeLinks(const std::uint16_t* frontMembers, std::uint32_t count);

    // Pair values; 0 for ids above 63. A pair that never linked reads level 1.
    std::uint8_t getLinkLevelOrOne(std::uint32_t a, std::uint32_t b) const;
    std::uint8_t getLinkLevel(std::uint32_t a, std::uint32_t b) const;
    std::uint32_t getLinkExp(std::uint32_t a, std::uint32_t b) const;
    void setLinkLevel(std::uint32_t a, std::uint32_t b, std::uint8_t level);
    void setSecondLinkLevel(std::uint32_t a, std::uint32_t b, std::uint8_t level);
    void setLinkExp(std::uint32_t a, std::uint32_t b, std::uint32_t exp);

    // The two pair matrices the save keeps: the link levels and the
    // quarrel marks (the second one, whose non-zero bytes part a pair).
    using PairMatrix = std::uint8_t[kCharacters][kCharacters];
    const PairMatrix& levelMatrix() const { return m_levels; }
    const PairMatrix& quarrelMatrix() const { return m_secondLevels; }
    // A byte of a pair matrix; 0 for equal ids and ids above 63.
    static std::uint8_t getLinkLevel(const PairMatrix& matrix, std::uint32_t a, std::uint32_t b) {
        return isPair(a, b) && a != b ? matrix[a][b] : 0;
    }
    bool isQuarrel(std::uint32_t a, std::uint32_t b) const { return getLinkLevel(m_secondLevels, a, b) != 0; }
    // The largest link level of the character with anyone, at least 1; 1
    // for ids above 63.
    std::uint8_t getHighestLinkLevel(std::uint32_t id) const;
    std::uint8_t getMaxLinkLevel(std::uint32_t id) const { return getHighestLinkLevel(id); }
    // The link colour of the character in the current team: its slot byte
    // of the partner table in use; 255 for ids above 63.
    std::uint8_t getLinkColor(std::uint32_t id) const { return getByteA(id); }

    // Rows 1-7, columns 0-10; 0xFFFF elsewhere and in empty slots.
    std::uint16_t getLinkValue(std::uint32_t row, std::uint32_t column) const;
    void resetLinkValueTable();
    int setLinkValue(std::uint32_t row, std::uint16_t value);

    // Clamped to 1-7.
    void setLinkByte(int value);
    std::uint8_t getLinkByte() const { return m_linkByte; }
    std::uint8_t getBravePoints() const { return m_bravePoints; }
    void setBravePoints(std::uint8_t points) { m_bravePoints = points; }

    // Direction 0 keeps the current team's partners and slots for one-person
    // mode, 1 puts them back.
    void copyLinkBackup(int direction);
    void storeLinkSnapshot();
    void loadLinkSnapshot();
    // Snapshot partners -1 and slots 255.
    void clearLinkSnapshot();

    // ---- What the story scripts change besides the links ----
    static constexpr std::uint32_t kCampPages = 7;
    static constexpr std::uint32_t kCampPageSlots = 11;
    // Results of addCampLinkPage.
    static constexpr int kPageAdded = 0;
    static constexpr int kPageInvalid = 1;  // pages are numbered 1-7
    static constexpr int kPageFull = 2;
    static constexpr int kPageHolds = 3;    // the character is on a page already
    int addCampLinkPage(std::int32_t page, std::uint16_t id);
    // The character leaves every page; the pages close up.
    void removeFromCampLinkPages(std::uint16_t id);
    // Pages 1-7; others are ignored.
    void selectCampLinkPage(std::int32_t page);
    std::int32_t getCampLinkPage() const { return m_campPage; }
    // The page's ids in order (0xFFFF past its count).
    std::uint16_t getCampLinkPageId(std::int32_t page, std::uint32_t slot) const;
    std::uint32_t getCampLinkPageCount(std::int32_t page) const;
    // The page 1-7 that lists the character; 0 when none does.
    std::int32_t getStatusPage(std::uint16_t id) const;

    // The level cap of the links: the link byte, 1-7.
    std::uint8_t getLinkLevelCap() const { return m_linkByte; }
    void setLinkLevelCap(int value) { setLinkByte(value); }

    // A pair whose level or experience a script raised is marked changed,
    // for the link screens to announce; a pair can also be marked plainly.
    bool isPairChanged(std::uint32_t a, std::uint32_t b) const;
    void setPairChanged(std::uint32_t a, std::uint32_t b, bool changed);
    bool isPairMarked(std::uint32_t a, std::uint32_t b) const;
    void markPair(std::uint32_t a, std::uint32_t b);
    // Experience waiting to be added; -1 none.
    std::int32_t getPendingExp(std::uint32_t a, std::uint32_t b) const;
    void setPendingExp(std::uint32_t a, std::uint32_t b, std::int32_t exp);
    // Levels of every pair recomputed from its experience: level n + 1 from
    // thresholds[n] on (thresholds of levels 2-7, ascending).
    void recomputeLevels(const std::int32_t thresholds[6]);
    static std::uint8_t levelForExp(std::uint32_t exp, const std::int32_t thresholds[6]);

    // The link-experience window for a character: its screen is drawn by
    // the link screens; without one it is never busy.
    void openExpWindow(std::uint16_t id) { m_windowId = id; }
    std::uint16_t getExpWindowId() const { return m_windowId; }
    bool isExpWindowBusy() const { return m_windowBusy != 0; }
    void setExpWindowBusy(bool busy) { m_windowBusy = busy ? 1 : 0; }
    std::int32_t getScriptValue() const { return m_scriptValue; }
    void setScriptValue(std::int32_t value) { m_scriptValue = value; }
    // The brave-order setting the battle set-up reads with the brave points.
    std::uint8_t getBraveOrder() const { return m_braveOrder; }
    void setBraveOrder(std::uint8_t order) { m_braveOrder = order; }

private:
    struct LinkTable {
        std::uint16_t partners[kCharacters];
        std::uint8_t slots[kCharacters];
    };
    static void clearTable(LinkTable& table);
    static bool isPair(std::uint32_t a, std::uint32_t b) { return a < kCharacters && b < kCharacters; }
    LinkTable& current() { return m_first[m_team]; }
    const LinkTable& current() const { return m_first[m_team]; }

    int m_team = 0;
    LinkTable m_first[kTeams];
    LinkTable m_second[kTeams];
    LinkTable m_backup;
    LinkTable m_snapshot;
    std::uint8_t m_levels[kCharacters][kCharacters];
    std::uint8_t m_secondLevels[kCharacters][kCharacters];
    std::uint32_t m_exp[kCharacters][kCharacters];
    std::uint16_t m_values[kValueRows][kValueColumns];
    std::uint8_t m_linkByte = 1;
    std::uint8_t m_bravePoints = 0;
    std::uint16_t m_campPages[kCampPages][kCampPageSlots] = {};
    std::uint8_t m_campPageCounts[kCampPages] = {};
    std::int32_t m_campPage = 1;
    std::uint8_t m_changed[kCharacters][kCharacters] = {};
    std::uint8_t m_marks[kCharacters][kCharacters] = {};
    std::int32_t m_pendingExp[kCharacters][kCharacters];
    std::uint16_t m_windowId = kNoPartner;
    std::uint8_t m_windowBusy = 0;
    std::int32_t m_scriptValue = 0;
    std::uint8_t m_braveOrder = 0;
    std::uint8_t m_infinityLinks = 0;
};
