// The battle's links as the controller asks them: which fighters are linked
// with which (a link holds up to three). Forming links by the link rules,
// their levels and drawing come with the battle links.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class BattleCharWork;

class BattleLinkMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kLinkCapacity = 8;
    static constexpr std::uint32_t kMembers = 3;

    virtual ~BattleLinkMgr() = default;

    // Links the two (the second joins the first's link when the first has
    // one, up to three members); false when either is null, they are the
    // same, a member is linked elsewhere or no link is free.
    bool link(BattleCharWork* first, BattleCharWork* second);
    // The character leaves its link; a link left with one member ends.
    void removeFromLink(BattleCharWork* character);
    void clearLinks();
    // The first other member of the character's link, or null. Without
    // includeTrio a link of three answers null.
    BattleCharWork* getLinkPartner(const BattleCharWork* character, bool includeTrio) const;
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

    Link m_links[kLinkCapacity];
};
