// The field's two place windows as the field decides what they show: the
// banner at the top centre with the name of the place reached, and the
// next-place text at a map link naming where it leads. The widgets sit
// above the field (game/menu/hud), whose maker the HUD installs at
// start-up; without one the field shows no place names but the name
// visual.
#pragma once

#include <cstdint>

class FieldMap;
class UIScript;

class FieldPlaceWindows {
public:
    virtual ~FieldPlaceWindows() = default;

    // The banner.
    virtual bool isBannerHidden() const = 0;
    // Shown at alpha 0, ready to pop.
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual std::int32_t getBannerObject() const = 0;
    virtual void setBannerObject(std::int32_t objectIndex) = 0;
    // Null texts are empty; the four seconds start again.
    virtual void setBannerTexts(const char* name, const char* subtitle1, const char* subtitle2,
                                std::int32_t iconKind, std::int32_t objectIndex) = 0;
    // Unless hidden: the opening animation, a fade to 1 over 1.25 s.
    virtual void popBanner() = 0;
    // Unless hidden: the opening ends and a fade to 0 over the duration starts.
    virtual void fadeOutBanner(float duration) = 0;

    // The next-place text.
    virtual std::int32_t getNextObject() const = 0;
    virtual void setNextObject(std::int32_t objectIndex) = 0;
    // Shown at alpha 1 with the text at the link.
    virtual void showNext(const char* text, std::int32_t objectIndex) = 0;
    virtual void hideNext() = 0;
};

// Makes the windows into the field's UI script (items 0 and 1).
using FieldPlaceWindowsMaker = FieldPlaceWindows* (*)(FieldMap* field, UIScript* script);
// Takes them out of the script and deletes them.
using FieldPlaceWindowsReleaser = void (*)(UIScript* script, FieldPlaceWindows* windows);
void setFieldPlaceWindowsMaker(FieldPlaceWindowsMaker maker, FieldPlaceWindowsReleaser releaser);
