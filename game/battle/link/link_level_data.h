// The link levels of every pair of characters (ids 0-63): levels 1-7 under
// the current highest level, the experience that raises them, experience
// earned but not yet shown, and the pairs to present as new links. The
// persistent link data and the battle's links both begin with this record
// and share its operations. Every writer keeps the matrices symmetric and
// ignores ids above 63.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class LinkExpList;

class LinkLevelData : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kIds = 64;
    static constexpr std::uint8_t kTopLevel = 7;
    static constexpr std::uint32_t kTopLevelCap = 9999;

    LinkLevelData();
    virtual ~LinkLevelData();
    LinkLevelData(const LinkLevelData&) = delete;
    LinkLevelData& operator=(const LinkLevelData&) = delete;

    // Every pair at level 1 without experience, pending experience or mark;
    // the highest level 1.
    void init();

    // 0 for an id above 63 and on the diagonal.
    std::uint8_t getLinkLevel(std::uint32_t a, std::uint32_t b) const;
    // 1 for an id above 63; the diagonal as stored.
    std::uint8_t getLinkLevelOrOne(std::uint32_t a, std::uint32_t b) const;
    std::uint32_t getLinkExp(std::uint32_t a, std::uint32_t b) const;
    // -1 (none) for an id above 63.
    std::int32_t getPendingExp(std::uint32_t a, std::uint32_t b) const;
    bool isNewLink(std::uint32_t a, std::uint32_t b) const;
    // The highest level of the character with anyone (at least 1).
    std::uint8_t getHighestLinkLevel(std::uint32_t a) const;
    // The highest level of any pair (at least 1).
    std::uint8_t getHighestLevelOfAll() const;
    // The total experience of a level (above 7 as 7; 9999 without a row).
    static std::int32_t getLevelExp(std::uint32_t level);
    // The level an amount of experience reaches, 1-7 (before the cap).
    static std::uint8_t levelForExp(std::uint32_t experience);

    std::uint8_t getMaxLinkLevel() const { return maxLinkLevel; }
    // Held to 1-7.
    void setMaxLinkLevel(std::int32_t level);
    // The most experience a pair may hold under a level cap (the current
    // highest level when 0 or above it).
    std::uint32_t getExpCap(std::uint8_t capLevel = 0) const;

    // Level held to 1..maxLinkLevel; with setExp the pair's experience
    // becomes the level's total (under the cap).
    void setLinkLevel(std::uint32_t a, std::uint32_t b, std::int32_t level, bool setExp);
    // Experience under the cap; with setLevel the level follows it.
    void setLinkExp(std::uint32_t a, std::uint32_t b, std::uint32_t value, bool setLevel);
    // The level raised by n (never past maxLinkLevel, never below 1).
    void addLinkLevel(std::uint32_t a, std::uint32_t b, std::int32_t n, bool setExp);
    // With apply, the amount and the pair's pending experience are added
    // (under the cap of capLevel, see getExpCap) and, with setLevel, the
    // level follows; without it the amount is added to the pending
    // experience, which never takes the pair past the cap.
    void addLinkExp(std::uint32_t a, std::uint32_t b, std::uint32_t amount, bool apply, bool setLevel,
                    std::uint8_t capLevel);
    // Row a, column b only.
    void markNewLink(std::uint32_t a, std::uint32_t b);

    // The pending experience handed to the experience window (applied first
    // with applyPending, each pair that rose then listed); the window
    // starts.
    void showExpWindow(bool applyPending);
    // Every pair's pending experience applied with its level; the marks
    // cleared; the window released.
    void commitPendingExp();
    bool isExpWindowIdle() const;
    LinkExpList* getExpWindow() const { return expWindow; }

protected:
    static bool isPair(std::uint32_t a, std::uint32_t b) { return a < kIds && b < kIds; }
    static void reportHighestLinkLevel();

    std::uint8_t levels[kIds][kIds];
    std::uint32_t experience[kIds][kIds];
    std::uint8_t maxLinkLevel = 1;
    std::int32_t pendingExperience[kIds][kIds];
    LinkExpList* expWindow = nullptr;
    std::uint8_t newLinkMarks[kIds][kIds];
};
