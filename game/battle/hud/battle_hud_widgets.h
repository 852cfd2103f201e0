// The battle HUD's widgets whose own drawing comes with the battle interface
// and result issues, as the controller builds, shows, hides and resets them:
// each is a widget of its class name, and the few values the controller
// reads or writes are held here.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleProc;

// The status windows of the party members.
class BattleStatusManager : public UIItem {
public:
    const char* getName() const override { return "BattleStatusManager"; }
    // Every window emptied; the windows come back at the next battle.
    void reset() { shownCount = 0; }
    std::uint32_t shownCount = 0;
};

// The layer that draws the characters' condition marks; the controller
// updates and draws it itself.
class UIBtlConditionRender : public UIItem {
public:
    const char* getName() const override { return "UIBtlConditionRender"; }
};

// The 3-D marker of the character whose turn it is; drawn by the field's
// 3-D menu pass.
class UIBtlMarker : public UIItem {
public:
    const char* getName() const override { return "UIBtlMarker"; }
    BattleCharWork* marked = nullptr;
};

// The action's title plate.
class UIBtlActionTitle : public UIItem {
public:
    const char* getName() const override { return "UIBtlActionTitle"; }
    void setTitle(const char* text);
    const char* getTitle() const { return m_title; }

private:
    char m_title[64] = {};
};

// The S-break banner.
class BattleSBreak : public UIItem {
public:
    const char* getName() const override { return "BattleSBreak"; }
    void reset() { hide(); }
};

// The battle menu (item, craft and order lists), opened by the command
// phase; argument 0 is the battle's own.
class BattleMenu : public Zizuz::PMemoryBase {
public:
    explicit BattleMenu(std::int32_t kind) : kind(kind) {}
    std::int32_t kind = 0;
    std::uint8_t open = 0;
};

// The markers over the characters and the three area markers.
class BattleMarkerMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kMarkers = 64;
    static constexpr std::uint32_t kAreaMarkers = 3;
    explicit BattleMarkerMgr(BattleProc* battle) : battle(battle) {}
    // The marker set: every marker free.
    void buildMarkerSet();
    // The character's markers (all for null) with the area markers.
    void clearMarkers(const BattleCharWork* character);
    void setMarker(std::uint32_t n, BattleCharWork* character);
    std::uint32_t countMarkers() const;
    // The set-up pass, the three area markers, then the 64 markers; their
    // sprites come with the battle interface, so nothing is drawn until then.
    void draw() const {}

    BattleProc* battle = nullptr;
    BattleCharWork* markers[kMarkers] = {};
    std::uint8_t areaShown[kAreaMarkers] = {};
    std::uint8_t built = 0;
};
