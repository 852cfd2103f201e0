// The battle's links as the controller asks them: which fighters are linked
// with which (a link holds up to three), and the battle's copy of the pairs'
// link levels and experience (the same record the persistent link data
// begin with) and restrictions under its level limit, taken from the
// persistent link data at set-up. Their drawing comes with the battle
// links.
#pragma once

#include <cstdint>

#include "game/battle/link/link_level_data.h"

class BattleCharList;
class BattleCharWork;
class LinkDataMgr;

class BattleLinkMgr : public LinkLevelData {
public:
    static constexpr std::uint32_t kLinkCapacity = 8;
    static constexpr std::uint32_t kMembers = 3;

    // Links the two (the second joins the first's link when the first has
    // one, up to three members); false when either is null, they are the
    // same, a member is linked elsewhere or no link is free.
    bool link(BattleCharWork* first, BattleCharWork* second);
    // The character leaves its link; a link left with one member ends.
    void removeFromLink(BattleCharWork* character);
    // The character's link broken (it leaves it): true when it had one.
    bool breakLink(BattleCharWork* character);
    // The character's link formed again with its persistent partner when
    // both fight and neither is linked (after a condition that broke it).
    void relink(BattleCharWork* character);
    // Whether the character and its partner have the link ability at or
    // below their pair's link level (id 0: always).
    bool hasLinkAbility(const BattleCharWork* character, std::uint16_t abilityId) const;
    // The link level an ability needs (from the link data); false when full.
    bool setLinkAbilityLevel(std::uint16_t abilityId, std::uint8_t level);
    void clearLinks();
    // A new battle: no links, every pair at level 1 without experience or
    // restriction, the level limit 1.
    void resetForBattle();
    // The persistent data's level, experience and restriction of every pair
    // of ids below 64 (both orders), the levels under the battle's highest
    // level.
    void copyPairs(const LinkDataMgr& data);
    // 0 for equal ids and ids above 63.
    std::uint8_t getRestriction(std::uint32_t a, std::uint32_t b) const;
    // The starting formation's links: each fighting member with its
    // persistent partner when that partner fights too.
    void buildLinks(const BattleCharList& fighting, const LinkDataMgr& data);
    // The first other member of the character's link, or null. Without
    // includeTrio a link of three answers null.
    BattleCharWork* getLinkPartner(const BattleCharWork* character, bool includeTrio) const;
    // The link break a hit of the attacker makes on the target (0-3 or 6;
    // 5 none): a critical hit or the action's break rate against the
    // action's one roll gives the attacker's break code.
    std::uint32_t breakKind(BattleCharWork* attacker, const BattleCharWork* target, bool critical) const;
    // A link ability's reaction roll for the character: false unless it
    // still has this turn's reaction mark (work flag 0x800), is neither
    // held by a condition nor down, has a partner (standing, when asked)
    // and the ability; then a roll in tenths of a percent against the
    // mode's rate (0 certain, 1 the table's first rate at their link level,
    // raised while the partner is in a pinch, 2 its second rate).
    bool checkLinkAbilityReaction(const BattleCharWork* character, std::uint16_t abilityId, std::uint32_t mode,
                                  bool partnerMustStand) const;
    // Whether the character's partner was hurt by the action under way: its
    // damaged-this-action mark (work flag 0x40), or an ailment it received.
    bool checkLinkAbilityDamage(const BattleCharWork* character) const;
    // The turn's own state: set when an actor's turn begins, cleared before
    // the turn's result is checked.
    void resetTurn() { turnStarted = 0; }
    std::uint8_t turnStarted = 0;
    // The lines between linked fighters; their sprites come with the link
    // display, so nothing is drawn until then.
    void drawLinks() const {}

private:
    struct Link {
        BattleCharWork* members[kMembers] = {};
        std::uint32_t count = 0;
    };
    Link* linkOf(const BattleCharWork* character);
    const Link* linkOf(const BattleCharWork* character) const;

    static constexpr std::uint32_t kAbilityCapacity = 64;
    struct AbilityLevel {
        std::uint16_t id = 0;
        std::uint8_t level = 0;
    };
    AbilityLevel m_abilities[kAbilityCapacity];
    std::uint32_t m_abilityCount = 0;
    Link m_links[kLinkCapacity];
    std::uint8_t restrictions[kIds][kIds] = {};
};
