// What the link data ask of the game around them: scenario flags and work
// values, the link-level thresholds of the link-ability table, the party's
// front line (or the camp menu's working party while it edits), team mode,
// the character of a link index and the report of the highest link level.
// The application installs its answers at start-up; until then every flag
// is clear, every work value 0, no one stands in the party and every
// threshold is missing (9999); the brave points of the modes are then
// three bytes of their own.
#pragma once

#include <cstdint>

class LinkDataServices {
public:
    virtual ~LinkDataServices() = default;
    virtual bool checkFlag(std::uint32_t flag) const;
    virtual std::int32_t getWork(std::uint32_t index) const;
    // The total experience of a link level (levels above 7 read 7); 9999
    // without a row.
    virtual std::int32_t getLinkLevelExp(std::uint8_t level) const;
    // While editing, the camp menu's working party answers.
    virtual bool isFrontMember(std::uint16_t id, bool editing) const;
    virtual bool isPartyMember(std::uint16_t id, bool editing) const;
    // Some team list holds members.
    virtual bool isTeamMode() const;
    // The team holding the character, -1 when none.
    virtual std::int32_t findTeamOfCharacter(std::uint16_t id) const;
    // The character id of a link index of the character data, 0xffff when
    // the index names no one.
    virtual std::uint16_t getLinkIndexCharacter(std::uint32_t index) const;
    // A pair's level changed: the highest link level is reported again.
    virtual void reportHighestLinkLevel();
    // A giant-robot battle is running.
    virtual bool isVardanBattle() const;
    // The game data's three brave-point bytes: mode 1, the other modes,
    // mode 4 (the mode is work value 92).
    virtual std::uint8_t* getModeBravePoints();
};

// The installed services (a default set when none is); install null to
// remove them.
LinkDataServices& getLinkDataServices();
void setLinkDataServices(LinkDataServices* services);
