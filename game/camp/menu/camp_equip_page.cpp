// The equipment page's slot list on the character stage: the model turned
// and zoomed, the slot cursor, the character switch with its models made in
// the background, the style change shown on the model, and the refusal of a
// locked slot.
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/script/script_thread.h"
#include "game/ui/ui_item.h"

namespace {

constexpr std::uint32_t kActionStyle = 3;
constexpr std::uint32_t kActionAutoEquip = 11;
constexpr std::uint32_t kNoStyleFlag = 0x40000000u;

}  // namespace

// Runs one frame of the page. m_stageState picks who gets the input: 0 the slot list itself, 1 the
// item list, 2 the auto-equip choice, 3 the holder list, 4 the take-over, or the tutorial. The
// branches form one chain, so at most one action is handled per frame. Only cancel on the slot
// list returns -1; every other path returns 0.
std::int16_t CampCharStage::updateEquipPage(float dt) {
    KX3App* owner = CampMenuFlow::app();
    const bool busy = m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0;
    const std::uint16_t id = selectedCharacter();
    (void)updateModelView(dt, kEquipView);
    if (m_stageState == 1) {
        // A non-zero result ends the frame here, so the pending models are not advanced; the
        // holder list and the take-over do the same.
        if (updateSlotItemList(false) != 0) {
            return 0;
        }
    } else if (m_stageState == 3) {
        if (updateHolderList(false) != 0) {
            return 0;
        }
    } else if (m_stageState == 4) {
        if (updateTakeOver(false) != 0) {
            return 0;
        }
    } else if (m_stageState == kTutorialState) {
        const ScriptScnThread* thread = m_ownerCamp != nullptr ? m_ownerCamp->m_script : nullptr;
        // A missing script counts as a finished one, so the tutorial state cannot hang; it hands
        // over to the item list.
        if (thread == nullptr || !thread->isRunning()) {
            m_stageState = 1;
        }
    } else if (m_stageState == 2) {
        // While the poll gives -1 the choice stays open; any other answer closes it and fades out
        // the dim.
        if (pollAutoEquipChoice(id) != -1) {
            m_stageState = 0;
            if (UIItem* dim = slot(kDim)) {
                dim->fadeTo(0.0f, 0.25f, 0);
            }
        }
    } else if (CampMenuFlow::confirmPressed(busy)) {
        if (!CampStagePages::refuseLockedSlot(id, static_cast<std::uint32_t>(m_slotCursor))) {
            openSlotItemList(false);
        }
    } else if (CampMenuFlow::cancelPressed(busy)) {
        CampMenuFlow::playSe(CampMenuFlow::kSeCancel);
        return -1;
    } else if (checkInput(kActionStyle, 1)) {
        // The weapon's other style shown on the model.
        CharWork* model = id != kNoCharacter ? getCampModel(id, kFollowLink | kCreate) : nullptr;
        const ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
        // The checks use the model's own id, as the model fetched with kFollowLink need not carry
        // the selected one. A non-null items implies a non-null owner.
        if (model != nullptr && items != nullptr && model->getId() < kCharacters &&
            !owner->check_menu_chr_flag(model->getId(), kNoStyleFlag, -1) &&
            items->getItemData(items->getEquip(model->getId(), 0), 1, true) != nullptr) {
            (void)model->play_ani(0, "AniBtlChangeStyle", true, false, true, -1.0f, 1.0f, 0.0f, 0);
        }
    } else if (checkInput(kActionAutoEquip, 1)) {
        CampMenuFlow::playSe(CampMenuFlow::kSeDecide);
        if (openAutoEquipChoice(id)) {
            m_stageState = 2;
            if (UIItem* dim = slot(kDim)) {
                dim->fadeTo(0.5f, 0.1f, 0);
            }
        }
    } else if (const std::int32_t slide = CampStagePages::characterSwitch(*this); slide >= 0) {
        // Slide 0 is a valid switch; only a negative value lets the slot cursor move.
        switchEquipCharacter(slide);
    } else if (CampStagePages::moveSlotCursor(*this)) {
        placeCursorOnEquipSlot(m_slotCursor, CampStagePages::kCursorTime, 2);
    }
    updatePendingModels(kEquipView);
    return 0;
}
