// The bobbing pictures over the battle's aim: one over the cursor point,
// one over the chosen target (kept below the top of the screen, small for
// actions aimed along a line or a footprint) with its grey sub-mark while
// the target is not the one to be taken, and up to twelve smaller ones over
// the further targets. Each follows its world point across the screen; the
// target information panel is placed by their screen positions. A point
// whose x is 10000 or more hides the mark that follows it.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "game/ui/ui_wave.h"

class BattleTable;
class UIScript;
struct BattleUIData;

class UIBtlMarker : public UIItem {
public:
    static constexpr std::uint32_t kSubTargets = 12;
    static constexpr float kNoPoint = 10000.0f;
    // The layout rows: the cursor's mark, the target's, its small form and
    // the sub-mark under both.
    static constexpr std::int32_t kCursorRow = 10000;
    static constexpr std::int32_t kTargetRow = 10001;
    static constexpr std::int32_t kSmallTargetRow = 10002;
    static constexpr std::int32_t kSubMarkRow = 10003;

    // One mark: a wave sprite bobbing 5 up and back every half second, with
    // an optional label picture 64 above it.
    class UIItem_Marker : public UIItem_WaveSprite {
    public:
        static constexpr float kLabelLift = 64.0f;
        const char* getName() const override { return "UIItem_Marker"; }
        void render() override;
        const BattleUIData* label = nullptr;
    };

    // Without rows: every mark absent (the operations only keep the points).
    UIBtlMarker() = default;
    UIBtlMarker(const BattleTable* table, UIScript* ui);
    ~UIBtlMarker() override;
    UIBtlMarker(const UIBtlMarker&) = delete;
    UIBtlMarker& operator=(const UIBtlMarker&) = delete;
    const char* getName() const override { return "UIBtlMarker"; }

    // The cursor's point: white while active, grey else; with the sub-mark
    // it shows under a grey cursor, without it the cursor's scale is 1.
    void setCursor(const Zizuz::Math::Vector3& point, bool active, bool withSubMark);
    // The chosen target's point (the sub-targets forgotten): the small
    // picture at 0.75 or the full one; grey with its sub-mark (never for the
    // small one) while not active.
    void setMainTarget(const Zizuz::Math::Vector3& point, bool active, bool small, bool showArgument);
    // The target's screen position is taken from this point (and its mark
    // from the first sub-mark) from now on.
    void setAltPoint(const Zizuz::Math::Vector3& point);
    // A further target's mark; past twelve nothing.
    void addSubTarget(const Zizuz::Math::Vector3& point);
    void clearSubTargets();
    Zizuz::Math::Vector2 getTargetScreenPos() const;
    Zizuz::Math::Vector2 getMarkerSpritePos() const;
    bool isTargetMarkHidden() const;
    // Every mark hidden with the sub-targets and the alternative point, the
    // cursor's point none; the widget itself hidden as any widget.
    void hide() override;
    bool update(float dt) override;
    // The marks shown, over everything (the depth test off).
    void render() override;

    UIItem_Marker* cursorMark = nullptr;
    UIItem_Marker* targetMark = nullptr;
    UIItem_Marker* targetSubMark = nullptr;
    UIItem_Marker* cursorSubMark = nullptr;
    UIItem_Marker* subMarks[kSubTargets] = {};
    Zizuz::Math::Vector3 cursorPoint = Zizuz::Math::Vector3(kNoPoint, 0.0f, 0.0f);
    Zizuz::Math::Vector3 targetPoint = Zizuz::Math::Vector3(kNoPoint, 0.0f, 0.0f);
    Zizuz::Math::Vector3 altPoint = Zizuz::Math::Vector3(kNoPoint, 0.0f, 0.0f);
    Zizuz::Math::Vector3 subPoints[kSubTargets];
    std::uint32_t subCount = 0;
    bool useAltPoint = false;

private:
    UIItem_Marker* makeMark(const BattleUIData* row, UIItem* parent, float sizeFactor);
    const BattleTable* m_table = nullptr;
    UIScript* m_ui = nullptr;
    // The row whose picture the target's mark shows now.
    std::int32_t m_targetPicture = kTargetRow;
};
