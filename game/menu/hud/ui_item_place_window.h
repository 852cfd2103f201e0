// The field's place windows: the banner at the top centre naming the place
// reached (name, up to two subtitles and an icon) that pops in over 1.25 s,
// stays four seconds and fades out over one, and the next-place text
// written in the scene at the map link the player nears. The field decides
// what they show (game/field/place_windows.h).
#pragma once

#include <cstdint>

#include "game/field/place_windows.h"
#include "game/ui/ui_frame.h"

class FieldMap;

class UIItem_PlaceWindow : public UIItem_Line {
public:
    static constexpr std::uint32_t kTextSize = 64;
    static constexpr float kShowTime = 4.0f;
    static constexpr float kPopTime = 1.25f;
    static constexpr float kFadeTime = 1.0f;
    static constexpr float kCentreX = 960.0f;
    static constexpr float kTop = 58.0f;
    // The icon kind of the other plate row, without an icon.
    static constexpr std::int32_t kAlternativePlate = 10;

    // Where the banner's parts go for the measured widths.
    struct Layout {
        bool icon = false;
        bool secondLine = false;
        float iconWidth = 0.0f;
        float content = 0.0f;
        float plateWidth = 0.0f;
        float scale = 1.0f;
        float plateX = 0.0f;
        float plateHeight = 0.0f;
        float plateTexelY = 0.0f;
        float textX = 0.0f;
    };
    static Layout layout(std::int32_t iconKind, bool hasSubtitle2, float subtitle1Width, float nameWidth,
                         bool popping, float alpha);

    UIItem_PlaceWindow();
    void setTexts(const char* newName, const char* newSubtitle1, const char* newSubtitle2, std::int32_t newIconKind,
                  std::int32_t newObjectIndex);
    void fadeOut(float duration);
    bool update(float dt) override;
    void render() override;

    char name[kTextSize] = {};
    char subtitle1[kTextSize] = {};
    char subtitle2[kTextSize] = {};
    std::int32_t objectIndex = -1;
    std::int32_t iconKind = 0;
    float showTimer = kShowTime;
    std::uint8_t popping = 0;
};

class UIItem_PlaceWindowNext : public UIItem_Line {
public:
    static constexpr std::uint32_t kTextSize = 64;
    static constexpr float kMeasureSize = 42.0f;
    static constexpr float kSceneSize = 96.0f;

    // The text and the link; the plate sized to the text.
    void setText(const char* newText, std::int32_t newObjectIndex);
    void setField(const FieldMap* field) { m_field = field; }
    bool update(float dt) override;
    void render() override;

    char text[kTextSize] = {};
    std::int32_t objectIndex = -1;
    float timer = 0.0f;

private:
    const FieldMap* m_field = nullptr;
};

// Both windows behind the field's seam.
class FieldPlaceWindowPair final : public FieldPlaceWindows {
public:
    FieldPlaceWindowPair(FieldMap* field, UIScript* script);
    ~FieldPlaceWindowPair() override;
    FieldPlaceWindowPair(const FieldPlaceWindowPair&) = delete;
    FieldPlaceWindowPair& operator=(const FieldPlaceWindowPair&) = delete;

    bool isBannerHidden() const override { return banner.isHiddenInTree(); }
    void showBanner() override;
    void hideBanner() override { banner.hide(); }
    std::int32_t getBannerObject() const override { return banner.objectIndex; }
    void setBannerObject(std::int32_t objectIndex) override { banner.objectIndex = objectIndex; }
    void setBannerTexts(const char* name, const char* subtitle1, const char* subtitle2, std::int32_t iconKind,
                        std::int32_t objectIndex) override {
        banner.setTexts(name, subtitle1, subtitle2, iconKind, objectIndex);
    }
    void popBanner() override;
    void fadeOutBanner(float duration) override { banner.fadeOut(duration); }
    std::int32_t getNextObject() const override { return next.objectIndex; }
    void setNextObject(std::int32_t objectIndex) override { next.objectIndex = objectIndex; }
    void showNext(const char* text, std::int32_t objectIndex) override;
    void hideNext() override { next.hide(); }

    UIItem_PlaceWindow banner;
    UIItem_PlaceWindowNext next;

private:
    UIScript* m_script = nullptr;
};

// Installs the windows' maker into the field.
void installPlaceWindows();
