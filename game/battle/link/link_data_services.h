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

struct LikeCharaRow;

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

    // ---- What the like levels ask ----
    // The "LikeChara" rows in table order; false past the last.
    virtual std::uint32_t getLikeCharaCount() const;
    virtual bool getLikeChara(std::uint32_t index, LikeCharaRow& out) const;
    // The points from level - 1 to level (0 without a row).
    virtual std::int32_t getLikeLevelPoints(std::uint8_t level) const;
    virtual void playSe(std::uint16_t id);
    // The game's confirm action, and a logical pad action, pressed now.
    virtual bool isConfirmPressed();
    virtual bool isPadPressed(std::uint32_t action);
    // The message auto mode, its advance timer and its toggle input (true
    // when it toggled).
    virtual bool isMessageAutoMode() const;
    virtual float getAutoWaitTimer() const;
    virtual void setAutoWaitTimer(float seconds);
    virtual bool toggleAutoMode();
    // The field's message on a new like level (atMax: the highest); false
    // when no message can be shown.
    virtual bool showLikeLevelMessage(std::uint16_t charId, std::uint32_t level, bool atMax, bool instant);
    virtual bool isLikeMessageBusy() const;
    virtual void closeLikeMessage();
    // The bottom edge of the field's message window on the screen.
    virtual float getMessageWindowBottom() const;
    // The sprites loaded for the like panel are let go.
    virtual void releaseLikeSprites();

    // ---- What the like panels draw with (1920 x 1080; nothing by default) ----
    // A piece of the window sheet: texels (u0, v0)-(u1, v1) drawn w x h with
    // its top left at (x, y), at the alpha, with an additive white of the
    // flash's strength.
    virtual void drawLikePiece(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                               float alpha, float flash);
    // The window sheet's nine-slice backdrop (36-texel corners, a 72-texel
    // centre from texel (0, 0)).
    virtual void drawLikeBackdrop(float x, float y, float w, float h, float alpha);
    virtual void drawLikeFace(std::uint16_t charId, float x, float y, float alpha);
    // An icon of the application's icon sheet, 48 x 48.
    virtual void drawLikeIcon(std::uint32_t icon, float x, float y, float alpha);
    virtual void drawLikeWaitMarker(float x, float y, float alpha);
};

// The installed services (a default set when none is); install null to
// remove them.
LinkDataServices& getLinkDataServices();
void setLinkDataServices(LinkDataServices* services);
