// The equipment page's slot list on the character stage: the model turned
// and zoomed, the slot cursor, the character switch with its models made in
// the background, the style change shown on the model, and the refusal of a
// locked slot.
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_char_list.h"

namespace {

using namespace CampMenuFlow;

constexpr std::uint16_t kSeSwitch = 35006;
constexpr std::uint32_t kActionStyle = 3;
constexpr std::uint32_t kActionPrevious = 4;
constexpr std::uint32_t kActionNext = 5;
constexpr std::int32_t kLockedText = 150;
constexpr std::uint32_t kNoStyleFlag = 0x40000000u;
constexpr float kCursorTime = 0.075f;

void showText(std::int32_t id) {
    KX3App* owner = app();
    char message[256];
    formatText(message, sizeof message, id, "");
    if (owner != nullptr) {
        (void)owner->showSystemMessage(message, 3, true);
    }
}

}  // namespace

std::int16_t CampCharStage::updateEquipPage(float dt) {
    KX3App* owner = app();
    const bool busy = m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0;
    const std::uint16_t id = selectedCharacter();
    (void)updateModelView(dt, kEquipView);
    if (confirmPressed(busy)) {
        const ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
        const auto slotNo = static_cast<std::uint32_t>(m_slotCursor);
        if (items != nullptr && id < kCharacters && items->isEquipSlotLocked(id, slotNo)) {
            playSe(kSeRefused);
            if (items->getEquip(id, slotNo) == kEmptySlot) {
                showText(kLockedText);
            }
        }
    } else if (cancelPressed(busy)) {
        playSe(kSeCancel);
        return -1;
    } else if (!busy && padPressed(kActionStyle)) {
        // The weapon's other style shown on the model.
        CharWork* model = id != kNoCharacter ? getCampModel(id, kFollowLink | kCreate) : nullptr;
        const ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
        if (model != nullptr && items != nullptr && model->getId() < kCharacters &&
            !owner->check_menu_chr_flag(model->getId(), kNoStyleFlag, -1) &&
            items->getItemData(items->getEquip(model->getId(), 0), 1, true) != nullptr) {
            (void)model->play_ani(0, "AniBtlChangeStyle", true, false, true, -1.0f, 1.0f, 0.0f, 0);
        }
    } else if (padRepeated(kActionPrevious) || padRepeated(kActionNext)) {
        const bool previous = owner != nullptr && owner->isPadAction(kActionPrevious, 2, true);
        auto* characters = dynamic_cast<UIItem_CharList*>(slot(kCharList));
        if (characters != nullptr && (previous ? characters->previous() : characters->next())) {
            playSe(kSeSwitch);
            switchEquipCharacter(previous ? 1 : 0);
        }
    } else {
        static constexpr struct {
            std::uint32_t action;
            std::int32_t step;
            std::int32_t to;
        } kMoves[] = {{kPadUp, 4, -1}, {kPadDown, 1, -1}, {kPadRight, 0, 4}, {kPadLeft, 0, 0}};
        for (const auto& move : kMoves) {
            if (padRepeated(move.action)) {
                m_slotCursor = move.to >= 0 ? move.to : (m_slotCursor + move.step) % 5;
                playSe(kSeCursor);
                placeCursorOnEquipSlot(m_slotCursor, kCursorTime, 2);
                break;
            }
        }
    }
    updatePendingModels(kEquipView);
    return 0;
}
