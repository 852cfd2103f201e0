// The notice log's widget at the lower left of the field screen: it takes
// the field's waiting notices off one at a time (at least half a second
// apart), slides each in as the newest of four lines, pushes the older ones
// down and lets each fade out after five seconds or three newer notices,
// and draws each line as a plate with an icon and its text.
#pragma once

#include <cstdint>

#include "game/camp/active_notice_log.h"
#include "game/missions/table_text_format.h"
#include "game/ui/ui_item.h"

class KX3App;

class UIItem_NoticeLogView : public UIItem {
public:
    // The field menus that hold the log (the field map's menu test).
    static constexpr std::int32_t kHoldingMenus = 24201899;
    static constexpr float kLife = 5.0f;
    static constexpr float kCooldown = 0.3f;
    static constexpr float kWait = 0.2f;
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kLineX = 56.0f;
    static constexpr float kLineY = 864.0f;
    static constexpr float kLineStep = 38.0f;
    static constexpr std::uint16_t kAgedOut = 3;
    static constexpr float kTextWidth = 420.0f;

    // What a line shows: its text, the icon (0 none) and its size, where
    // the text starts after the icon, and the plate row.
    struct Look {
        BoundedText<512> text;
        std::int32_t icon = 0;
        float iconWidth = 0.0f;
        float iconHeight = 0.0f;
        float textOffset = 0.0f;
        bool alternativePlate = false;
        // Only the plate is drawn.
        bool plateOnly = false;
    };

    // The four line items, children of the log, faded to 0.
    void build();
    ~UIItem_NoticeLogView() override;
    // The notices the view shows (the field's log).
    void setLog(UIItem_ActiveNoticeLog* log) { m_log = log; }
    UIItem_ActiveNoticeLog* getLog() const { return m_log; }
    UIItem* lineItem(std::uint32_t n) const { return n < UIItem_ActiveNoticeLog::kLineCount ? m_items[n] : nullptr; }
    bool update(float dt) override;
    void render() override;
    // The line's text and icon by its notice's type.
    static void describe(KX3App& app, const UIItem_ActiveNoticeLog::Notice& notice, Look& out);

private:
    // The next waiting notice onto the free (or the oldest) line.
    void showNext(KX3App* app);

    UIItem_ActiveNoticeLog* m_log = nullptr;
    UIItem* m_items[UIItem_ActiveNoticeLog::kLineCount] = {};
};
