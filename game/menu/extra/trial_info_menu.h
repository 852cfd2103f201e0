// The trial information screen: the trials whose key item the party holds,
// browsed while the map script shows the one under the cursor ("FC_TrialInfo",
// work 23 its key item, flag 919 set meanwhile); a trial whose members are
// all available and strong enough is confirmed and the screen closes for
// the script to start it. Kind 2 of the field's extra screens.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/camp/field_menus.h"
#include "game/menu/extra/short_cut_trial.h"
#include "game/tables/lumicore_tables.h"

struct TextureEntry;
class UIItem_WaveSprite;
class UIItem_WheelTrim;

class TrialInfoMenu : public ExtraScreenBase {
public:
    using Trial = SCraftLvTable::SCraftLvBoxData;
    enum State : std::int32_t { kClosed = 0, kOpening = 1, kActive = 2, kClosing = 3 };
    static constexpr std::uint32_t kKeyWork = 23;
    static constexpr std::uint16_t kAnnounceFlag = 919;
    static constexpr std::int32_t kNoKeyItem = 9999;
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;
    // Why a trial cannot start: 0 it can.
    static constexpr std::int32_t kTextUnavailable = 1351;
    static constexpr std::int32_t kTextTooWeak = 1352;

    TrialInfoMenu() = default;
    ~TrialInfoMenu() override;
    TrialInfoMenu(const TrialInfoMenu&) = delete;
    TrialInfoMenu& operator=(const TrialInfoMenu&) = delete;

    void open();
    void update(float dt) override;
    void render() override;
    // The mark texture released, the three widgets deleted.
    void close();
    // close, the textures and the list given back: what the extra set's
    // teardown runs before it deletes the screen.
    void destroy();
    // Whether the party holds a trial's key item.
    static bool hasHeldTrials();
    // 0 when every member of the trial (empty slots skipped) is available
    // and at its minimum level; else the text of the first that is not.
    static std::int32_t checkMembers(const Trial& trial);

    void openScreen(bool) override { open(); }
    void closeScreen() override { destroy(); }
    bool isScreenOpen(bool countClosing) const override {
        return state != kClosed && (countClosing || state != kClosing);
    }
    std::int32_t getScreenState() const override { return state; }
    // The list's cursor index (0xFFFF while it shows nothing), bit 16 set
    // while the question is up.
    std::int32_t getScreenCursor() const override;

    std::int32_t state = kClosed;
    const Trial* selected = nullptr;
    LerpedValue<float> openFade;
    UIItem_WaveSprite* screenSprite = nullptr;
    UIItem_WheelTrim* backdrop = nullptr;
    UIItem_WaveSprite* cursorSprite = nullptr;
    ShortCutTrial list;
    TextureEntry* markTexture = nullptr;
    TextureEntry* menuTexture = nullptr;
    float emptyMessageDelay = 0.0f;
    bool dialogOpen = false;
    Zizuz::PArray<const Trial*> heldTrials;
    LerpedValue<float> spareAlpha;
    LerpedValue<float> headerSlide;
    LerpedValue<float> dimming;

private:
    void collectHeldTrials();
    void fillList();
    void announce(const Trial* trial);
    void beginClosing();
    void decide();
    void releaseMenuTexture();
};

// The trial screen made by the extra set from start-up on.
void installTrialInfoMenu();
