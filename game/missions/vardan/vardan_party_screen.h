// The giant-robot party menu: the player puts pilots in the main slots or in
// reserve and gives the main pilots their partners, on a working copy of the
// crew lists that is written back to the game data after each exchange and
// when the menu closes. The cards show each pilot's giant-robot status and
// the change a pending partner choice would make.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/lerped_value.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/script/script_thread.h"

struct TextureEntry;
using CharacterStatus = KX3App::CharacterStatus;
class UIItem;
class UIItem_Effect;
class UIItem_Frame;
class UIItem_Num;
class UIItem_Sprite;
class UIItem_Text;
class UIItem_WaveSprite;
class VardanPartnerInfo;
class VardanPartnerInfoBattle;

// One card or slot: a character id (-1 empty) and its pop-in ease.
struct VardanMenuEntry {
    std::int16_t id = -1;
    LerpedValue<float> ease;
};

// The status columns and rows of a card (level, maximum HP, maximum EP,
// STR, ATS, DEF, SPD), shared with the equipment screen.
namespace VardanCard {
// A text of the text table, empty when it has none.
const char* menuText(std::int32_t id);
constexpr std::uint32_t kStatCount = 7;
constexpr std::uint32_t kCardCapacity = 6;
constexpr float kStatX[kStatCount] = {266, 146, 146, 275, 275, 275, 275};
constexpr float kStatY[kStatCount] = {92, 92, 118, 160, 193, 226, 259};
// (3 - count) x 6 + 300.
inline float cardWidth(std::uint32_t count) { return (3.0f - static_cast<float>(count)) * 6.0f + 300.0f; }
// The seven values of a status record in card order.
void statValues(const CharacterStatus& status, std::int32_t out[kStatCount]);
// The delta numbers' look: "+%d" green, "-%d" red, a zero slid away.
void showDelta(UIItem_Num* number, std::int32_t delta);
// The seven values of a card whose left is x and whose status rows start
// at top, right-aligned on their columns (the level large, maximum HP
// yellow, maximum EP blue).
void drawStats(const CharacterStatus& status, float x, float top, float alpha);
}  // namespace VardanCard

class VardanPartyScreen : public VardanPartyMenu {
public:
    enum State : std::int32_t { kClosed = 0, kClosing = 1, kEditing = 2, kConfirming = 3 };
    enum Mark : std::int32_t { kNoMark = 0, kPilotMarked = 1, kPartnerMarked = 2 };
    static constexpr std::uint8_t kTutorialRunning = 254;
    static constexpr std::uint8_t kTutorialDone = 255;

    VardanPartyScreen();
    ~VardanPartyScreen() override;

    int setup() override { return createUI(); }
    int close() override { return releaseUI(); }
    int createUI();
    int releaseUI();
    void open(std::uint8_t captureBackground, std::uint8_t unused) override;
    void update(float dt) override;
    void render() override;
    Progress getProgress() const override {
        return {state, cursorColumn << 8 | (cursorRow & 0xFF), markMode};
    }

    // Written back to the game data: the working records below the main
    // count to the main list, the rest to the reserve list, and the partner
    // pool refilled from the partner entries in entry order.
    void commit();
    // The id at (column, row): row 0 the pilot cards, row 1 the partner
    // slots, rows 2 on the pool.
    std::int16_t entryAt(std::int32_t column, std::int32_t row) const;
    // The columns row has.
    std::int32_t columnsOf(std::int32_t row) const;
    // The working record whose portrait is the id, -1 when none.
    std::int32_t recordOfPortrait(std::int16_t id) const;
    // 0 when the cursor's target is taken, else the refusal: 1 plain (the
    // same entry), 2 a pilot held to the first three main slots.
    std::int32_t refusal() const;
    // The help line as it is set this frame.
    const char* getHelpText() const;
    // Where the cursor sprite goes for (column, row).
    void cursorPlace(std::int32_t column, std::int32_t row, float& x, float& y) const;
    void origin(float& x0, float& y0) const;

    // The menu's state, numbered as its state table.
    std::int32_t state = kClosed;
    std::int32_t markMode = kNoMark;
    std::int8_t cursorColumn = 0;
    std::int8_t cursorRow = 0;
    std::int8_t markedColumn = 0;
    std::int8_t markedRow = 0;
    std::int8_t cardCount = 0;
    std::int8_t poolColumns = 0;
    std::int8_t mainCount = 0;
    std::int8_t rowCount = 1;
    std::int8_t poolRows = 0;
    std::int16_t cursorId = -1;
    std::int16_t markedId = -1;
    LerpedValue<float> dim;
    std::int32_t savedModeWord = 0;
    std::uint8_t tutorialState = 0;
    ScriptScnThread thread;
    float cardWidth = 0.0f;
    std::vector<VardanMenuEntry> pilotEntries;
    std::vector<VardanMenuEntry> partnerEntries;
    CharacterStatus statusCache[VardanCard::kCardCapacity];
    bool anyPartner = false;
    bool poolPresent = false;
    bool artsHeld = false;
    float artsAlpha = 0.0f;
    std::vector<KX3App::VardanRecord> working;

    TextureEntry* menuTexture = nullptr;
    UIItem* root = nullptr;
    UIItem_Frame* cursorFrame = nullptr;
    UIItem_Frame* poolFrame = nullptr;
    UIItem_WaveSprite* cursorSprite = nullptr;
    UIItem_Sprite* background = nullptr;
    UIItem_Effect* effect = nullptr;
    VardanPartnerInfo* partnerPanel = nullptr;
    VardanPartnerInfoBattle* artsPanel = nullptr;
    UIItem_Text* helpLine = nullptr;
    UIItem_Num* deltas[VardanCard::kCardCapacity][VardanCard::kStatCount] = {};

private:
    void setState(std::int32_t value);
    void refreshStatus();
    void updateStatusDeltas();
    void updateTutorial(float dt);
    void updateInput();
    void moveCursor();
    void inputUnmarked();
    void inputMarked();
    void exchange();
    void updateFinish();
    void updateHelpLine();
    void placeCursor(float duration);
    void restartEase(VardanMenuEntry& entry, float duration);
    void playSe(std::int32_t id) const;
    std::int32_t poolEntryCount() const { return static_cast<std::int32_t>(partnerEntries.size()) - cardCount; }
    void renderCards(float x0, float y0, float alpha, const float* tint);
    void renderPartnerSlots(float x0, float y0, float alpha, const float* tint);
    void renderPool(float x0, float y0, float alpha, const float* tint);
};

// Installs the giant-robot party menu and equipment screen into the field.
void installVardanMenus();
