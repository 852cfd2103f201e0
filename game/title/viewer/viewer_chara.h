// The character on the viewer's stage: made for a table row, changed to
// another character, dressed (costume, three attachments, colour) with the
// assets preloaded and short fades, playing actions and looking at the
// camera; in VR it fades out while an eye comes too close. Each change runs
// in its own state so that the viewer can wait until the character is idle.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/tables/chara_viewer_table.h"
#include "game/title/viewer/viewer_camera.h"
#include "game/title/viewer/viewer_state_stack.h"

class CharWork;
class FieldMap;
struct FAssetLoadRequest;

namespace CharaViewer {

class Chara : public ViewerSubject {
public:
    enum State : std::int32_t {
        kIdle,
        kChangeChara,
        kSwapChara,
        kChangeCostume,
        kReleaseCostume,
        kRefreshAttachments,
        kApplySkin,
        kShowEquip,
        kChangeColor,
        kStateCount
    };
    // The equipment slots the viewer dresses (characters 0-63 have them).
    static constexpr std::uint32_t kCostumeSlot = 5;
    static constexpr std::uint32_t kFirstAttachmentSlot = 6;
    static constexpr std::uint32_t kColorSlot = 9;
    static constexpr std::uint16_t kEmpty = 9999;
    static constexpr std::int32_t kFirstIdWithoutSlots = 64;

    explicit Chara(FieldMap& field);
    ~Chara() override;
    Chara(const Chara&) = delete;
    Chara& operator=(const Chara&) = delete;

    // False (nothing shown) when the field cannot make the character.
    bool load(const DataTable::CharaParam* row);
    // A change asked for and not yet begun counts as busy too.
    bool isBusy() const { return m_stack.getCurrent() != kIdle || m_stack.getRequested() != kIdle; }
    void requestChara(const DataTable::CharaParam* row);
    void setCostume(std::uint16_t item);
    void setAttachment(std::uint32_t kind, std::uint16_t item);
    void setColor(std::uint16_t item);
    void playAction(std::int32_t index);
    void toggleHeadLook();
    void update(float dt);

    Zizuz::Math::Vector3 getPosition() const override;
    void getBounds(Zizuz::Math::Vector3& corner, Zizuz::Math::Vector3& size) const override;
    float getCameraHigh() const override { return m_row != nullptr ? m_row->cameraHigh : 0.0f; }
    float getCameraLow() const override { return m_row != nullptr ? m_row->cameraLow : 0.0f; }

    CharWork* getCharacter() const { return m_character; }
    const DataTable::CharaParam* getRow() const { return m_row; }
    std::int32_t getState() const { return m_stack.getCurrent(); }
    float getFade() const { return m_fade.current; }
    float getCooldown() const { return m_cooldown; }
    std::uint32_t getPendingLoads() const { return m_loads.count(); }

private:
    using Stack = ViewerStateStack<Chara>;
    static const Stack::Handler kHandlers[kStateCount];

    void setup();
    // Releases every finished request, failed ones too; true when none waits.
    bool pollLoads();
    void preload(const char* name, std::int32_t dlcIndex);
    void preloadSlot(std::uint16_t id, std::uint16_t slotKind);
    void fadeTo(float value);
    bool hasSlots() const;
    std::uint16_t* slot(std::uint32_t n) const;
    void finishChange();

    void stateIdle(float dt);
    void stateChangeChara(float dt);
    void stateSwapChara(float dt);
    void stateChangeCostume(float dt);
    void stateReleaseCostume(float dt);
    void stateRefreshAttachments(float dt);
    void stateApplySkin(float dt);
    void stateShowEquip(float dt);
    void stateChangeColor(float dt);

    FieldMap& m_field;
    const DataTable::CharaParam* m_row = nullptr;
    CharWork* m_character = nullptr;
    CharWork* m_next = nullptr;
    Zizuz::PArray<FAssetLoadRequest*> m_loads;
    const DataTable::CharaParam* m_nextRow = nullptr;
    Stack m_stack{this, kHandlers, kStateCount};
    LerpedValue<float> m_fade;
    float m_cooldown = 0.0f;
    std::int32_t m_vrMark = -1;
};

}  // namespace CharaViewer
