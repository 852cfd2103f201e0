// What the character panels ask of the camp menu: its member lists by flag
// set, the front test, its support list, the supporter filter, the field's
// party-team selection and the narrow screen layout. The camp menu installs
// its own answers; until then the panels read the game's party as the menu
// would copy it when it opens.
#pragma once

#include <cstdint>

struct CharacterList;

// The field's party-team selection while it is active: three member lists
// and the character it marks as current (0xFFFF none).
struct UIPartyTeamSelection {
    const CharacterList* lists[3] = {};
    std::uint16_t current = 0xFFFF;
};

class UICampQueries {
public:
    // Bits of buildMemberList.
    static constexpr std::uint32_t kFront = 0x1;
    static constexpr std::uint32_t kSupport = 0x2;

    virtual ~UICampQueries() = default;
    // The member list of a flag set, emptied first: flag 1 the front battle
    // members (the party's first four outside the support list), flag 2
    // the party members on the support list; the away flag (0x1000000)
    // and repeats are left out. Other flags are the camp's own.
    virtual void buildMemberList(CharacterList& out, std::uint32_t flags) const;
    virtual bool isFrontMember(std::uint16_t id) const;
    virtual bool isSupportMember(std::uint16_t id) const;
    // False for characters the supporter row leaves out.
    virtual bool acceptsSupporter(std::uint16_t id) const;
    // Null while no party-team selection is active.
    virtual const UIPartyTeamSelection* getPartyTeamSelection() const { return nullptr; }
    virtual bool isNarrowLayout() const { return false; }
    // The camp menu's state (-1 while no camp menu answers).
    virtual std::int32_t getMenuState() const { return -1; }
};

// Null puts the party's answers back.
void setUICampQueries(const UICampQueries* queries);
const UICampQueries& getUICampQueries();

// Whether a character may appear in a member list of the camp menu, the
// shop, the item and equipment panels and the team roster.
bool isMenuMember(std::uint16_t id, bool allowParty, bool allowForced, bool honourHidden, std::int32_t kind,
                  bool allowReserve);
