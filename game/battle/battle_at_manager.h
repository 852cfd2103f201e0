// The AT bar: the turn order of the battle and its display, a column of
// face icons at the left edge of the screen. Every character taking part has
// a delay, a count of AT units until its next turn; the smallest acts next.
// The bar names whose turn it is (currentActor) and offers the operations
// with which the battle changes the order: delays, extra delays, previews,
// insertions (S-break, member change), swaps and the advance at each turn's
// end. It is a widget owned by the battle controller (atManager); its icons,
// delay indicators and AT bonuses are its own.
#pragma once

#include <cstdint>

#include "game/battle/ui_btl_at_icon.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_wave.h"

class AtBonusStrip;
class AtDelayIndicator;
class BattleCharWork;
class BattleProc;
class UIItem_Sprite;
struct BattleUIData;

class BattleAtManager : public UIItem {
public:
    // Layout rows of the bar.
    static constexpr std::int32_t kBaseRow = 10050;
    static constexpr std::int32_t kCoverRow = 10051;
    static constexpr std::int32_t kPartyFrameRow = 10052;
    static constexpr std::int32_t kEnemyFrameRow = 10053;
    static constexpr std::int32_t kPartnerFrameRow = 10054;
    static constexpr std::int32_t kFaceRow = 10055;
    static constexpr std::int32_t kMarkerRow = 10070;
    // The face images' slots of the battle UI script.
    static constexpr std::int32_t kFirstFaceSlot = 75;
    static constexpr std::int32_t kLastFaceSlot = 106;
    static constexpr std::uint32_t kIndicatorCapacity = AtIconList::kCapacity / 2 + 1;
    // Placement modes.
    static constexpr std::int32_t kMoveOn = 1;
    static constexpr std::int32_t kSlideInInTurn = 2;
    static constexpr std::int32_t kSlideIn = 3;
    static constexpr std::int32_t kFadeOut = 4;
    // barFlags: the battle is decided, the running bar stands still (no
    // blink, no target markers) until the next reset.
    static constexpr std::uint32_t kStopped = 0x8;

    // Builds the base sprite, the cover, the empty strip and the bonus
    // strip; the bar starts hidden.
    explicit BattleAtManager(BattleProc* battle);
    ~BattleAtManager() override;

    // ---- Characters (battle_at_actors.cpp) ----
    // The character's two icons and its delay indicator; the face's image
    // slot, 0 when it failed to load, -1 when not added.
    std::int32_t addActor(BattleCharWork* character);
    void removeActor(BattleCharWork* character);
    void removeAllActors();
    void reset(bool sortBySerial);
    // Ends a turn and moves the order on; the new current actor.
    BattleCharWork* nextActor(bool advance);
    void refreshCurrent();
    // The AT delay of an action of the base (its low 8 bits) for the
    // character: base x 100 / SPD, 10000 at SPD 0 or below.
    std::int32_t delayFor(const BattleCharWork* character, std::uint32_t base) const;

    // ---- The order (battle_at_order.cpp) ----
    // The visible order (sorted first when asked); true when not empty.
    bool buildOrder(AtIconList& out, bool sortFirst);
    bool isSetAside(const BattleCharWork* character, bool testParked) const;
    // A character off the field (state bit 0x40) has no active icons.
    bool isIconActive(const UIBtlAtIcon* icon) const;

    // ---- Delays and places (battle_at_moves.cpp) ----
    void moveIcon(BattleCharWork* character, std::int32_t delay, bool second, bool relayout);
    void setExtraDelay(BattleCharWork* character, std::int32_t value, bool second, bool relayout);
    // True when the current actor changed.
    bool insertActor(BattleCharWork* character, bool markSBreak, bool playEffect, std::uint32_t position);
    void swapActors(BattleCharWork* a, BattleCharWork* b);
    void regroup();
    bool unlockActor(BattleCharWork* character);
    UIBtlAtIcon* clearIconFlags(BattleCharWork* character, std::uint32_t mask, bool second);
    void saveRank(BattleCharWork* character, bool second);
    UIBtlAtIcon* findIcon(const BattleCharWork* character, bool second) const {
        return icons != nullptr ? icons->findIcon(character, second) : nullptr;
    }
    // The AT value of the character's icon, beside the widget's own start delay
    // (UIItem::getDelay), which the bar never reads: on the bar the name means this.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    std::int32_t getDelay(const BattleCharWork* character, bool second) const;
#pragma GCC diagnostic pop
    std::int32_t getExtraDelay(const BattleCharWork* character, bool second) const;
    std::int32_t getSavedDelay(const BattleCharWork* character, bool second) const;
    std::int32_t getSavedRank(const BattleCharWork* character, bool second) const;

    // ---- Previews of an action's delay (battle_at_previews.cpp) ----
    // The AT bonus kind on the character's icon (0 none).
    std::int32_t getAtBonus(const BattleCharWork* character) const;
    // The character's second icon previews the place (its extra delay; -1
    // no preview), relaid out when animated. Without previewOnly the place
    // is made real at once.
    void placePreview(BattleCharWork* character, std::int32_t place, bool animate, bool previewOnly);
    // Every preview becomes its character's real place.
    void commitPreviews();

    // ---- The pending icon (battle_at_pending.cpp) ----
    void setPending(BattleCharWork* character, std::int32_t delay);
    void commitPending();
    void cancelPending(BattleCharWork* character, bool relayout);

    // ---- Display (battle_at_display.cpp) ----
    // Place i of the order on the screen (with the frame row's offset).
    Zizuz::Math::Vector2 placeOf(std::uint32_t place) const;
    void placeIcon(UIBtlAtIcon* icon, std::uint32_t place, std::int32_t mode);
    // The icons of the order moved to their places with one mode.
    void layOut(const AtIconList& order, std::int32_t mode);
    void hide() override;
    void show() override;
    bool update(float dt) override;
    void render() override;

    // ---- Face images (battle_at_faces.cpp) ----
    // The slot of the character's face, 0 when none was loaded.
    std::int32_t loadFaceImage(BattleCharWork* character, std::uint16_t slot);
    void releaseFaceImage(BattleCharWork* character);
    void releaseAllFaceImages();

    BattleProc* getBattle() const { return m_battle; }
    const BattleUIData* row(std::int32_t id) const;

    // ---- Members ----
    UIItem_AtIcons* icons = nullptr;
    AtDelayIndicator* indicators[kIndicatorCapacity] = {};
    std::uint32_t indicatorCount = 0;
    UIItem_Sprite* baseSprite = nullptr;
    UIItem_Sprite* coverSprite = nullptr;
    BattleCharWork* currentActor = nullptr;
    float blinkPhase = 0.0f;
    // The display's state (0 to 7): the phase machine writes 1 to show the
    // bar (a battle's start, a new wave) and 6 to hide it.
    std::int32_t displayState = 0;
    std::uint32_t barFlags = 0;
    AtBonusStrip* bonuses = nullptr;
    std::int32_t nextSerial = 0;
    UIBtlAtIcon* pendingIcon = nullptr;
    AtDelayIndicator* pendingIndicator = nullptr;
    // The delay indicators' arrows wave in step: one curve value a frame.
    UIItem_WaveSprite::CurveMemo arrowWave;

private:
    // Display state steps and the running state's markers and highlight.
    void stepDisplay();
    void updateRunning();
    void clearPending();
    // The faces of the icons of a character (and the pending icon standing
    // for it) show the texture.
    void showFaceOf(const BattleCharWork* character, Zizuz::PRendering::PTexture2D* texture);
    // The order's place of each icon after a delay change, with its kind.
    void relayout(const BattleCharWork* character, const UIBtlAtIcon* moved, std::int32_t kind, bool kindForMoved);
    void slideIntoPlace(UIBtlAtIcon* icon, std::uint32_t place);

    BattleProc* m_battle;
    AtIconList m_order;
    AtIconList m_scratch;
    // buildOrder's characters and whether each is out of the order.
    AtActorSlots m_characters;
    bool m_characterOut[AtActorSlots::kCapacity] = {};
    // Whether the running state may have tinted faces since they were last
    // all set plain.
    bool m_facesTinted = true;
    // The party frame row's position, added to every place, and its width,
    // the slide-in distance (read once: the rows stand for the battle).
    Zizuz::Math::Vector2 m_placeOffset = Zizuz::Math::Vector2(0.0f, 0.0f);
    float m_slideWidth = 0.0f;
};
