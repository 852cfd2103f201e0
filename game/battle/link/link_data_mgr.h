// The link data the game keeps between battles and saves: on top of the
// pairs' levels and experience, which pairs must never link, the partners
// and line colours of each of three teams (live, the camp menu's working
// copy while it edits the party, and a snapshot), the camp link pages and
// the persistent brave-point record.
#pragma once

#include <cstdint>

#include "game/battle/link/brave_point_record.h"
#include "game/battle/link/link_level_data.h"

class LinkDataMgr : public LinkLevelData {
public:
    static constexpr std::uint32_t kCharacters = kIds;
    static constexpr std::uint32_t kTeams = 3;
    static constexpr std::uint32_t kPageRows = 10;
    static constexpr std::uint32_t kPageColumns = 12;
    static constexpr std::uint16_t kNoPartner = 0xFFFF;
    static constexpr std::uint8_t kNoColour = 0xFF;
    static constexpr std::uint32_t kColours = 4;
    // unlink's id for every link of the current team.
    static constexpr std::uint32_t kUnlinkAll = 0xFFF8;

    // Results of link.
    static constexpr int kLinked = 0;
    static constexpr int kInvalid = 2;        // an id above 63, or the same id twice
    static constexpr int kAlreadyLinked = 3;  // the two are partners already
    static constexpr int kQuarrel = 4;        // restriction 1
    static constexpr int kNotAllowed = 5;     // restriction 2
    static constexpr int kNotFront = 6;       // one of them is not a front member

    // Restrictions.
    static constexpr std::uint8_t kMayLink = 0;
    static constexpr std::uint8_t kQuarrelled = 1;
    static constexpr std::uint8_t kForbidden = 2;

    // Results of addToCampLinkPage.
    static constexpr int kPageAdded = 0;
    static constexpr int kPageInvalid = 1;  // pages are numbered 1-7
    static constexpr int kPageFull = 2;
    static constexpr int kPageHolds = 3;    // the character is on a page already
    static constexpr std::uint32_t kCampPages = 7;
    static constexpr std::uint32_t kCampPageSlots = 11;

    // Scenario flag under which reset keeps the snapshot.
    static constexpr std::uint32_t kKeepSnapshotFlag = 787;

    LinkDataMgr();

    // A new game's link data: no partners or colours in any team (the
    // snapshot kept while flag 787 is set), every pair at level 1 and
    // allowed, no brave points, not editing, team 0. The camp pages stay.
    void reset();

    std::uint8_t getRestriction(std::uint32_t a, std::uint32_t b) const;
    // Both directions, for two different ids below 64.
    void setRestriction(std::uint32_t a, std::uint32_t b, std::uint8_t value);

    // The current team's partners and colours, from the copy editing
    // selects or from a fixed one; none for ids above 63.
    std::uint16_t getPartnerId(std::uint32_t id) const;
    std::uint16_t getLivePartnerId(std::uint32_t id) const;
    std::uint16_t getEditPartnerId(std::uint32_t id) const;
    std::uint8_t getLineColour(std::uint32_t id) const;
    std::uint8_t getLiveColour(std::uint32_t id) const;
    std::uint8_t getEditColour(std::uint32_t id) const;
    void setLineColour(std::uint32_t id, std::uint8_t colour);
    void setLiveColour(std::uint32_t id, std::uint8_t colour);
    void setEditColour(std::uint32_t id, std::uint8_t colour);
    void setEditPartnerId(std::uint32_t id, std::uint16_t partner);
    // The lowest colour no one of the current team carries; 0xff when all
    // four are used.
    std::uint8_t findFreeLineColour() const;

    std::uint32_t getTeamIndex() const { return teamIndex; }
    // Teams 0-2; others are refused.
    void setTeamIndex(std::uint32_t team);
    // Set while the camp menu edits the party: partners and colours then
    // come from the working copy.
    void setEditing(bool on) { editing = on ? 1 : 0; }
    bool isEditing() const { return editing != 0; }

    // Links a and b in the current team (their old partners linked with
    // each other); every refusal comes before any change. With
    // breakOnFailure a refusal unlinks both. Colour 0xff keeps a's or b's
    // old colour, else the lowest free one; a colour someone else carries
    // becomes the lowest free one. Unless forced, both must stand in the
    // front line and the team's links are validated afterwards.
    int link(std::uint32_t a, std::uint32_t b, bool breakOnFailure, std::uint8_t colour, bool force);
    // The id and its partner lose their link; kUnlinkAll every link.
    void unlink(std::uint32_t id);
    // Pairs of the front line keep one colour each (a colour used twice is
    // given up, a missing one is the lowest free one, and a pair left
    // without one is unlinked); pairs outside the front line part.
    void validateLinks();

    // Current team: editing copy over live (commit) or live over it.
    void copyPartnerSets(bool commit);
    void snapshotPartners();
    void restoreSnapshot();
    void clearSnapshot();
    // The one-person mode's own copy of the current team's partners and
    // colours, apart from the snapshot: direction 0 stores them, 1 puts
    // them back once (other directions: nothing). It is not saved: after a
    // reset (a new game, a load) there is none, and putting back leaves
    // the links as they are instead of emptying them.
    void copyLinkBackup(std::int32_t direction);

    // The page 1-7 whose slots list the id, else 0.
    std::uint32_t findCampLinkPage(std::uint16_t id) const;
    // 0xffff outside pages 1-7 and slots 0-10.
    std::uint16_t getCampLinkPageMember(std::uint32_t page, std::uint32_t slot) const;
    void resetCampLinkPages();
    int addToCampLinkPage(std::int32_t page, std::uint16_t id);
    // The id leaves every page; the slots after it move up.
    void removeFromCampLinkPages(std::uint16_t id);
    // The page the camp's link screen shows (1-7; others ignored).
    void selectCampLinkPage(std::int32_t page);
    std::int32_t getSelectedCampLinkPage() const { return m_selectedPage; }

    BravePointRecord bravePoints{0, 0};

    // What the story's link command keeps besides: the pairs whose level or
    // experience it raised (for the link screens to announce), the
    // character whose experience window it opened and whether that window
    // is busy.
    bool isPairChanged(std::uint32_t a, std::uint32_t b) const { return isPair(a, b) && m_changed[a][b] != 0; }
    void setPairChanged(std::uint32_t a, std::uint32_t b, bool changed);
    void openExpWindow(std::uint16_t id) { m_windowId = id; }
    std::uint16_t getExpWindowId() const { return m_windowId; }
    bool isExpWindowBusy() const { return m_windowBusy != 0; }
    void setExpWindowBusy(bool busy) { m_windowBusy = busy ? 1 : 0; }
    // Every pair's level recomputed from its experience (under the highest
    // level).
    void recomputeLevels();

    // What the story scripts set for the link screens: the script value
    // and the brave-order setting the battle set-up reads.
    std::int32_t getScriptValue() const { return m_scriptValue; }
    void setScriptValue(std::int32_t value) { m_scriptValue = value; }
    std::uint8_t getBraveOrder() const { return m_braveOrder; }
    void setBraveOrder(std::uint8_t order) { m_braveOrder = order; }

private:
    using PartnerRow = std::uint16_t[kCharacters];
    using ColourRow = std::uint8_t[kCharacters];
    PartnerRow& partners() { return editing != 0 ? editPartners[teamIndex] : livePartners[teamIndex]; }
    const PartnerRow& partners() const { return editing != 0 ? editPartners[teamIndex] : livePartners[teamIndex]; }
    ColourRow& colours() { return editing != 0 ? editColours[teamIndex] : liveColours[teamIndex]; }
    const ColourRow& colours() const { return editing != 0 ? editColours[teamIndex] : liveColours[teamIndex]; }
    bool areLinked(std::uint32_t a, std::uint32_t b) const;
    bool keepsOutsideLink(std::uint16_t a, std::uint16_t b) const;

    std::uint8_t restrictions[kCharacters][kCharacters];
    std::int16_t campLinkPages[kPageRows][kPageColumns];
    std::uint16_t livePartners[kTeams][kCharacters];
    std::uint8_t liveColours[kTeams][kCharacters];
    std::uint16_t savedPartners[kTeams][kCharacters];
    std::uint8_t savedColours[kTeams][kCharacters];
    std::uint16_t editPartners[kTeams][kCharacters];
    std::uint8_t editColours[kTeams][kCharacters];
    std::uint16_t backupPartners[kCharacters];
    std::uint8_t backupColours[kCharacters];
    std::uint8_t backupHeld = 0;
    std::uint8_t editing = 0;
    std::uint32_t teamIndex = 0;

    std::uint8_t m_changed[kCharacters][kCharacters] = {};
    std::uint16_t m_windowId = kNoPartner;
    std::uint8_t m_windowBusy = 0;
    std::int32_t m_selectedPage = 1;
    std::int32_t m_scriptValue = 0;
    std::uint8_t m_braveOrder = 0;
};
