// The battle's links: its copy of the pairs' link levels, experience and
// restrictions taken from the persistent link data at set-up, the live
// links (two members each, two links sharing a member make a three-person
// link) with their colours and ring effects, the removal that joins the
// survivors of a broken three-person link again, the link abilities'
// checks, the break-stance check and the break follow-ups it remembers.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/link/battle_link.h"
#include "game/battle/link/link_level_data.h"

class BattleCharWork;
class BattleProc;
class EffectPlayWork;
class KX3EffectData;
class LinkDataMgr;

class BattleLinkMgr : public LinkLevelData {
public:
    static constexpr std::uint32_t kRingColours = 4;
    static constexpr std::uint32_t kHistoryCapacity = 10;
    // checkBreakStance's answers besides the attribute (0-3).
    static constexpr std::uint32_t kNoBreak = 5;
    static constexpr std::uint32_t kCriticalBreak = 6;

    BattleLinkMgr();
    ~BattleLinkMgr() override;

    // ---- Set-up ----
    // A new battle: the break stance allowed, no break history, pair or
    // participants.
    void resetForBattle();
    void clearBreakHistory();
    // The persistent data's level, experience and restriction of every pair
    // of ids below 64, the levels under the battle's highest level.
    void copyPairs(const LinkDataMgr& data);
    // 0 for equal ids and ids above 63.
    std::uint8_t getRestriction(std::uint32_t a, std::uint32_t b) const;
    // Each fighting member with its persistent partner when that partner
    // fights too.
    void buildLinks(const BattleCharList& fighting, const LinkDataMgr& data);

    // ---- Links ----
    // Links a and b (see battle_link_mgr.cpp for the refusals, the colour
    // rule and the chain); colour 0xff chooses one.
    void makeLink(BattleCharWork* a, BattleCharWork* b, std::uint8_t colour, bool forced, bool relinkOld,
                  bool checkConditions, bool chain);
    // The character and the rest of its (three-person) link taken apart,
    // each playing the break effect; with relink the two others of a
    // three-person link are joined again. True when a link was removed.
    bool removeFromLink(BattleCharWork* character, bool relink);
    // The visuals of the character's link rebuilt when both members can be
    // linked again (after a cure).
    void rebuildLinkOf(BattleCharWork* character);
    // With preferBreakPair the other of the break pair when it pairs the
    // character, else the other member of its first link; null when none.
    BattleCharWork* getLinkPartner(const BattleCharWork* character, bool preferBreakPair) const;
    BattleCharWork* getBreakPartner(const BattleCharWork* character) const;
    // The other of the two-person pair the chase and the rush take (the
    // break pair), or null.
    BattleCharWork* getPairPartner(const BattleCharWork* character) const { return getBreakPartner(character); }
    // The rings of the character's link shown or hidden (nothing without one).
    void setLinkLinesVisible(const BattleCharWork* character, bool visible) {
        if (BattleLink* link = findLink(character)) {
            if (visible) {
                showLink(*link);
            } else {
                hideLink(*link);
            }
        }
    }
    // The first link holding a (and b, either way round, when given).
    BattleLink* findLink(const BattleCharWork* a, const BattleCharWork* b = nullptr) const;
    // The character's partner, then the others of the links chained to that
    // link, each once; the count.
    std::uint32_t getChainPartners(const BattleCharWork* character, BattleCharList& out) const;
    // The pair's restriction allows it and neither is link-locked (no
    // status window counts as locked).
    bool canLinkInBattle(const BattleCharWork* a, const BattleCharWork* b) const;
    // The colour a new link of the character's side takes.
    std::uint8_t findFreeBattleColour(const BattleCharWork* character) const;
    static bool isLinkComplete(const BattleLink& link);
    // Held by a condition that keeps a fighter from any link reaction.
    static bool isBlocked(const BattleCharWork& c);
    // The character's link loses its rings (the break effect plays on both
    // members) and becomes inactive; the pair stays linked. False when the
    // character has no link, or an inactive one without evenIfInactive.
    bool breakLinkVisual(BattleCharWork* character, bool evenIfInactive);
    void showAllLinks();
    void hideAllLinks();
    void showLink(BattleLink& link);
    void hideLink(BattleLink& link);
    void setRingTrackingFlag(BattleLink& link, std::uint8_t value);
    // Stores the colour and takes the beams' tint from the rings.
    void setLinkColour(BattleLink& link, std::uint8_t colour);
    // Every link freed with its visuals and the ring effects released.
    void releaseLinks();
    const Zizuz::PArray<BattleLink*>& getLinks() const { return links; }

    // ---- Link abilities and the break stance (battle_link_reaction.cpp,
    // battle_link_break.cpp) ----
    // The character knows the ability with its partner at their level (id 0:
    // it has a partner).
    bool hasLinkAbility(const BattleCharWork* character, std::uint16_t abilityId) const;
    // The ability's kind taken for this decision; false when the character
    // has no link or the kind fired already.
    bool claimLinkAbility(const BattleCharWork* character, std::uint16_t abilityId);
    // A link ability's reaction roll (mode 0 certain, 1 and 2 the table's
    // rates at the pair's level); claims the kind before the roll.
    bool checkLinkAbilityReaction(const BattleCharWork* character, std::uint16_t abilityId, std::uint32_t mode,
                                  bool partnerMustStand);
    // The partner was hurt by the action under way: damaged, or given an
    // ailment.
    bool checkLinkAbilityDamage(const BattleCharWork* character) const;
    // 0-3 the attribute the target's stance broke in, 6 by a critical hit, 5
    // none; a break fills the break pair.
    std::uint32_t checkBreakStance(BattleCharWork* attacker, const BattleCharWork* target, bool critical);
    // The rules' name of the check.
    std::uint32_t breakKind(BattleCharWork* attacker, const BattleCharWork* target, bool critical) {
        return checkBreakStance(attacker, target, critical);
    }
    void clearAbilityUse();
    // Kept to the last ten (the oldest freed); the manager owns the entry.
    void appendBreakHistory(BreakHistoryEntry* entry);
    const Zizuz::PArray<BreakHistoryEntry*>& getBreakHistory() const { return breakHistory; }
    void addBreakCharacter(BattleCharWork* character);
    void clearBreakPair() { (void)breakPair.clear(); }
    // The two-person pair made of a and b (replacing the one held).
    void setBreakPair(BattleCharWork* a, BattleCharWork* b) {
        (void)breakPair.clear();
        (void)breakPair.append(a);
        (void)breakPair.append(b);
    }
    const BattleCharList& getBreakPair() const { return breakPair; }
    const BattleCharList& getBreakParticipants() const { return breakParticipants; }

    // The turn's own state: set when an actor's turn begins, cleared before
    // the turn's result is checked.
    void resetTurn() { turnStarted = 0; }
    std::uint8_t turnStarted = 0;
    // Every link's beams placed and its rings started when it has just been
    // established (the battle's interface update, every frame).
    void updateLinkVisuals(float dt);
    // The active links' beams placed for the frame without establishing
    // any; the ground markers that draw their meshes take the placement.
    void drawLinkVisuals();
    // Cleared by the rules during an action, set again at each turn.
    std::uint8_t breakStanceEnabled = 1;

private:
    friend class BattleLink;
    BattleLink* newLink();
    void setupLink(BattleLink& link, BattleCharWork* a, BattleCharWork* b, KX3EffectData* ringFile);
    void freeLink(BattleLink& link);
    void clearLinkVisuals(BattleLink& link);
    // The ring effect of a colour, loaded on its first use (null for no
    // colour or a missing file).
    KX3EffectData* ringEffectOf(std::uint8_t colour);
    void releaseRingEffects();
    // The colour of node 1 of a ring, white without the ring or the node.
    static Zizuz::Math::Vector4 ringTint(const EffectPlayWork* ring);
    // The link-break effect on the character at the link's anchor offset,
    // with the tint when given (nothing for a null character or one the
    // effect already plays on).
    static void playBreakEffect(BattleCharWork* character, const BattleLink& link, const Zizuz::Math::Vector4* tint);
    std::uint8_t sideColour(const BattleCharWork* character) const;

    std::uint8_t restrictions[kIds][kIds] = {};
    Zizuz::PArray<BattleLink*> links;
    Zizuz::PArray<BreakHistoryEntry*> breakHistory;
    BattleCharList breakPair;
    BattleCharList breakParticipants;
    KX3EffectData* ringEffects[kRingColours] = {};
};

// A character's link id: its own id, or its character data's when that is
// 0xffff.
std::uint16_t linkIdOf(const BattleCharWork& c);
