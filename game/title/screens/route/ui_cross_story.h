// The field HUD's cross-story marker: while the route in play (work 92) has
// its cross-story flag set (route 0 938, route 1 937, route 2 939) a looping
// effect plays in the lower left corner with the route screen's button over
// it. The first start plays the effect from its beginning; later starts
// resume it 1 s in with a 0.1 s fade.
#pragma once

#include <cstdint>

#include "game/title/field_screens.h"
#include "game/ui/ui_item.h"

class FieldMap;
class UIItem_Effect;

class UIItem_CrossStory : public UIItem {
public:
    UIItem_CrossStory() = default;
    ~UIItem_CrossStory() override;
    UIItem_CrossStory(const UIItem_CrossStory&) = delete;
    UIItem_CrossStory& operator=(const UIItem_CrossStory&) = delete;

    void init();
    bool update(float dt) override;
    void render() override;
    void releaseEffect();
    // The route flag of the work value, 0 for none.
    static std::uint16_t routeFlagOf(std::int32_t route);

    FieldMap* field = nullptr;
    UIItem_Effect* effect = nullptr;
    std::uint8_t shownBefore = 0;
    // Set once the effect file was asked for: a missing file is read and
    // logged once per field, not every frame.
    std::uint8_t loadTried = 0;
};

// The field's holder of the marker.
class CrossStoryHolder : public CrossStoryBase {
public:
    explicit CrossStoryHolder(FieldMap* field);
    void update(float dt) override { (void)marker.update(dt); }
    void render() override { marker.render(); }
    void releaseEffect() override { marker.releaseEffect(); }

    UIItem_CrossStory marker;
};

CrossStoryBase* makeCrossStoryMarker(FieldScene* field);
