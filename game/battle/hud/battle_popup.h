// The damage numbers, recovery numbers and status words that rise over the
// fighters' heads: a fixed pool of 56 groups of 64 glyphs each, made once,
// every group following one fighter in 3D, placed once per distinct world
// position, kept on the screen, stacked in rows and drawn farther first.
// Numbers start at once; a fighter's words wait while another of its words
// shows (two may start together).
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleProc;
class BattleTable;
class UIBtlPopupText;
class UIScript;

struct BattlePopupGroup {
    static constexpr std::uint32_t kGlyphs = 64;
    enum State : std::int32_t { kFree = 0, kQueued, kShowing, kFinishing };
    enum Layout : std::int32_t { kNumber = 1, kWord, kLargeWord };

    // What a group starts with, from the kind's table row.
    struct Start {
        BattleCharWork* character = nullptr;
        bool follow = true;
        std::uint8_t keep = 0;
        float offset[3] = {};
        float origin[2] = {};
        float scale = 1.0f;
        std::int32_t layout = kNumber;
        std::int32_t kind = 0;
        std::int32_t row = 0;
        const char* text = "";
        float colour[4] = {0.7f, 0.7f, 0.7f, 1.0f};
        float addColour[4] = {};
    };

    void reset();
    // Lays the text's glyphs out from the origin (advances by the font's
    // rows); numbers show at once.
    void start(const Start& s, const BattleTable* table);
    void update(float dt);
    void finish();

    BattleCharWork* character = nullptr;
    UIBtlPopupText* glyphs[kGlyphs] = {};
    float position[3] = {};
    float offset[3] = {};
    float origin[2] = {};
    float scale[2] = {1.0f, 1.0f};
    float scaleRest = 1.0f;
    float width = 0.0f;
    std::int32_t state = kFree;
    std::int32_t layout = 0;
    std::int32_t kind = 0;
    std::int32_t row = -1;
    std::uint8_t keep = 0;
    std::uint8_t hidden = 0;
    std::uint8_t follow = 0;
};

class BattlePopup : public UIItem {
public:
    static constexpr std::uint32_t kGroups = 56;
    static constexpr std::int32_t kCellRow = 10610;

    // Every group and glyph made here, from the font's rows of the table
    // and the UI script's image.
    BattlePopup(const BattleTable* table, UIScript* ui);
    ~BattlePopup() override;
    BattlePopup(const BattlePopup&) = delete;
    BattlePopup& operator=(const BattlePopup&) = delete;
    const char* getName() const override { return "BattlePopup"; }

    // A popup of the kind for the fighter (keep: survives finish(0);
    // statFlag: kinds 12 and 13 read the value as 2 for HP).
    void add(BattleCharWork* character, std::int32_t kind, std::int32_t value, std::uint8_t keep, bool statFlag);
    // Queued and showing groups fade out (with all 0, only those not kept).
    void finish(std::int32_t all);
    // Some group is showing.
    bool isBusy() const;
    void replaceChar(BattleCharWork* newChar, BattleCharWork* oldChar);
    void removeChar(const BattleCharWork* character);
    void resetAll();
    // The first free group, else finishing, else showing; null (logged)
    // when all are queued.
    BattlePopupGroup* findFreeGroup();
    bool update(float dt) override;
    void render() override;

    // The controller the popups stand still for while its target analysis
    // shows (null: they always run).
    BattleProc* battle = nullptr;
    BattlePopupGroup* slots[kGroups] = {};
    // The glyph size v of the font's cell row at scale 1.
    float glyphSize = 0.0f;

private:
    // The screen point of the group and of the later groups at its world
    // position, kept on the screen by their joint extent; each is marked.
    void place(std::uint32_t first, bool placed[kGroups]);

    const BattleTable* m_table = nullptr;
};
