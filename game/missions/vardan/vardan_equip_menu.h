// The giant-robot equipment screen: the three equipment slots that every
// giant robot shares, filled from the party inventory's giant-robot items,
// with the status cards of up to six pilots and the change the highlighted
// item would make. Kind 0 of the field's extra screens.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/lerped_value.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/missions/vardan/vardan_party_screen.h"

struct TextureEntry;
class UIItem_List;
class UIItem_Num;
class UIItem_WaveSprite;
class UIItem_WheelTrim;

class VardanEquipMenu : public ExtraScreenBase {
public:
    enum State : std::int32_t { kClosed = 0, kOpening = 1, kSlots = 2, kItems = 3, kClosing = 4 };
    static constexpr std::uint32_t kSlotCount = 3;
    static constexpr std::uint8_t kEquipCategory = 197;

    VardanEquipMenu() = default;
    ~VardanEquipMenu() override;

    void open(bool flagA, bool flagB);
    void openScreen(bool flagA) override { open(flagA, false); }
    bool isOpen() const { return state != kClosed; }
    bool isScreenOpen(bool) const override { return isOpen(); }
    void update(float dt) override;
    void render() override;
    void close();
    void closeScreen() override { close(); }
    std::int32_t getScreenState() const override { return state; }
    std::int32_t getScreenCursor() const override;

    // The list's entries: the emptying one (value -1), then the inventory's
    // giant-robot items in inventory order.
    void fillList();
    // The item the bars name: the list's in state 3 (none for the emptying
    // entry), else the slot's.
    std::uint16_t shownItem() const;

    std::int32_t state = kClosed;
    std::int16_t slotCursor = 0;
    LerpedValue<float> fade;
    LerpedValue<float> slide;
    float cardWidth = 0.0f;
    CharacterStatus statusCache[VardanCard::kCardCapacity];
    std::vector<KX3App::VardanRecord> working;
    TextureEntry* menuTexture = nullptr;
    UIItem_List* list = nullptr;
    UIItem_WaveSprite* cursorSprite = nullptr;
    UIItem_WheelTrim* wheels[2] = {};
    UIItem_Num* deltas[VardanCard::kStatCount] = {};

private:
    std::int32_t shownCards() const {
        return static_cast<std::int32_t>(std::min<std::size_t>(working.size(), VardanCard::kCardCapacity));
    }
    void refreshStatus();
    // The highlighted item's change of the first card's status, the slot
    // written raw and put back.
    void updatePreview();
    void placeCursor(float duration);
    void listLeaves();
    // The entry under the list's cursor counts as seen: its item's seen bit.
    void markSeen(KX3App& app);
    void playSe(std::int32_t id) const;
};
