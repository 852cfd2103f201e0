// The map-jump screen over the field: the two destination lists, the region
// pictures with their previews, icons and markers, the tab bar, the
// confirmation and the jump with its script hooks, and the 3D overview.
// The start-up installs its maker; the field then makes this object in
// place of the plain map-jump object.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/missions/jump/map_jump_overview.h"
#include "game/missions/jump/short_cut_menu.h"
#include "game/missions/map_jump.h"
#include "game/missions/table_text_format.h"

// Flags, actions and sounds the screen's parts share.
namespace MapJumpScreenValues {
constexpr std::uint16_t kLocalModeFlag = 10490;
constexpr std::uint16_t kCloseSound = 12003;
constexpr std::int32_t kCancelAction = 1001;
}  // namespace MapJumpScreenValues

class FieldMap;
class UIItem_WaveSprite;
struct TextureEntry;

class MapJumpScreen : public MapJump {
public:
    static constexpr std::uint16_t kClosed = 0;
    static constexpr std::uint16_t kJumping = 1;
    static constexpr std::uint16_t kLists = 3;
    static constexpr std::uint16_t kRegionChange = 4;
    static constexpr std::uint16_t kOverview = 5;

    explicit MapJumpScreen(KX3App* app);
    ~MapJumpScreen() override;

    void init() override;
    void release() override;
    void open(bool reopen, bool skipHooks, std::uint8_t displayMode) override;
    void update(float dt) override;
    void render() override;
    int close() override;
    void closeMenus() override;
    bool isOverviewOpen() const override { return overviewOpen != 0; }
    void writeOverviewState(FrameStateWriter& out) const override;

    // The question of the confirmation for the cursor destination.
    void buildConfirmText(BoundedText<128>& text) const;
    // The oscillator's value (about -2 to 2).
    float getWave() const;

    ShortCutMenu& firstList() { return m_lists[0]; }
    ShortCutMenu& secondList() { return m_lists[1]; }
    const MapJumpOverview& overview() const { return m_overview; }
    MapJumpOverview& overview() { return m_overview; }
    float getJumpWait() const { return m_jumpWait; }
    // The field's active markers of the kind include the value an icon's
    // badge shows for.
    bool hasMarkerBadge(std::uint16_t markerKind) const;

private:
    FieldMap* fieldMap() const;
    // The field view is not drawn while the screen covers it; the overview
    // lies in the field scene, which is drawn again while it is open.
    void setFieldCovered(bool covered);
    void fillFirstList();
    void openSecondList();
    void closeSecondList();
    void updateMarkMasks();
    void setListsInput(bool on);
    void trackCursor();
    void updateGroupChange();
    void updateJumping(float dt);
    void finishJump();
    void updateConfirmation();
    void updateListInput();
    void confirm();
    void runHook(const char* name);
    void startFieldHook(const char* name);
    void loadPicture(TextureEntry*& slot, const char* format, std::uint32_t number, bool async);
    void releasePicture(TextureEntry*& slot);
    const MapJumpData* cursorRow() const;

    void drawBackground(float a, float b);
    void drawPreviewsAndIcons(float b);
    void drawMapCursor(float b);
    void drawHeader();
    void drawTitle();
    void renderNaviIcons(bool legend, float opacity);

    void renderHereMarker(float opacity);
    void renderCursor(float x, float y, float opacity);
    void renderRegionTabs(float wave, float opacity);

    ShortCutMenu m_lists[2];
    MapJumpOverview m_overview;
    UIItem_WaveSprite* m_wave = nullptr;
    TextureEntry* m_sheet = nullptr;
    TextureEntry* m_markerSheet = nullptr;
    TextureEntry* m_regionPictures[2] = {};
    TextureEntry* m_overlay = nullptr;
    TextureEntry* m_groupPreview = nullptr;
    TextureEntry* m_destinationPreview = nullptr;
    float m_openTime = 0.0f;
    float m_previewClock = 0.0f;
    float m_animationClock = 0.0f;
    float m_jumpWait = 0.0f;
    LerpedValue<float> m_headerSlide;
    LerpedValue<float> m_frontOpacity;
    LerpedValue<float> m_overlayOpacity;
    LerpedValue<float> m_overviewFade;
    LerpedValue<float> m_dimming;
    float m_cursorPoint[2] = {};
    bool m_cursorValid = false;
    bool m_regionSwitched = false;
};

// The marker kind of a navigation icon kind's badge (0 for kinds 20-23).
std::uint16_t mapJumpMarkerKind(std::uint16_t iconKind);

void installMapJumpScreen();
