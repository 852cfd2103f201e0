/*
 * Shows the field's notices as lines that slide in at the lower left, move on as newer ones arrive
 * and fade out. update paces the log: after a cooldown and a wait it calls showNext, which takes
 * one notice into a free or the oldest line, and then it runs down the life of the lines. render
 * turns each visible line's notice into text and icon through describe. The timers and lines live
 * in the log that m_log points to, while m_items holds the matching UI nodes under the same index.
 * build has to come before update and render.
 */
#include "game/menu/hud/ui_item_notice_log_view.h"

#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/mission_notifier.h"
#include "game/draw/three_slice.h"
#include "game/field/field_map.h"
#include "game/field/field_screen_effects.h"
#include "game/menu/hud/hud_images.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/text_tables.h"

namespace {

using Notice = UIItem_ActiveNoticeLog::Notice;
using Line = UIItem_ActiveNoticeLog::Line;

constexpr std::int32_t kLineCurve = 2;
constexpr float kPlateWidth = 440.0f;
constexpr float kPlateHeight = 46.0f;
constexpr float kTextSize = 26.0f;
constexpr std::int32_t kNoteIcon = 200;
constexpr std::int32_t kItemIcon = 201;
// Played by showNext for a notice of kind 5, this one for state 1 and the next one for state 2.
constexpr std::uint16_t kMissionOpenSound = 6093;
constexpr std::uint16_t kMissionDoneSound = 6094;

// A table text; a missing one is empty, with a line.
const char* tableText(const KX3App& app, std::int32_t id) {
    // Never returns null, so the callers can pass the result straight on as a string or a format.
    const TextTable* texts = app.getTables().text;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    if (text == nullptr) {
        frameworkLog(1, "UIItem_ActiveNoticeLog: text %d is not in the text table\n", static_cast<int>(id));
        return "";
    }
    return text;
}

// The character-note row of the notice: its id, and the flag word that
// fits the mapped id's story bits.
const NoteCharsTable::NoteCharData* findNoteRow(const KX3App& app, std::int32_t id) {
    const NoteCharsTable* notes = app.getTables().noteChars;
    if (notes == nullptr) {
        return nullptr;
    }
    const std::uint16_t mapped = app.findMappedId(static_cast<std::uint16_t>(id));
    for (const NoteCharsTable::NoteCharData& row : notes->characters) {
        if (!row.used || row.values[0] != static_cast<std::uint16_t>(id)) {
            continue;
        }
        const std::uint16_t flags = row.values[1];
        // Bit 0x4000 is tested first and wins when both story bits are set. A mapped id with
        // 0x6000 thus needs a row with flag 0x2, and one with neither bit needs a row with both
        // flags clear.
        const bool fits = (mapped & 0x4000) != 0   ? (flags & 0x2) != 0
                          : (mapped & 0x2000) != 0 ? (flags & 0x1) != 0
                                                   : (flags & 0x3) == 0;
        if (fits) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

UIItem_NoticeLogView::~UIItem_NoticeLogView() {
    for (UIItem*& item : m_items) {
        delete item;
        item = nullptr;
    }
}

// Frees the nodes of an earlier build before making new ones. update and render use m_items
// without a null test once a log is set, so this must have run by then.
void UIItem_NoticeLogView::build() {
    for (UIItem*& item : m_items) {
        delete item;
        item = UIItem::createNode(this, 0.0f, 0.0f, 0.0f);
        // A new node starts transparent, so render passes over it until showNext fades it in.
        item->fadeTo(0.0f, 0.0f, 0);
    }
}

// Sets every field of the look first, because render reuses one Look for all the lines and a value
// from the previous notice would otherwise carry over.
void UIItem_NoticeLogView::describe(KX3App& app, const Notice& notice, Look& out) {
    out.text.clear();
    out.icon = 0;
    out.iconWidth = 48.0f;
    out.iconHeight = 48.0f;
    out.textOffset = 42.0f;
    out.alternativePlate = notice.kind == 3;
    out.plateOnly = false;
    switch (notice.kind) {
        case 0: {
            const NoteCharsTable::NoteCharData* row = findNoteRow(app, notice.value(1));
            // An unknown note still gets a general text, without an icon and moved left into the
            // icon's place.
            if (row == nullptr) {
                out.text.append(tableText(app, 1114));
                out.textOffset = 0.0f;
                return;
            }
            const std::int32_t kind = notice.value(2);
            // value(2) picks the wording: 512 gives text 1110, and a number not listed here gives
            // 1108.
            const std::int32_t format = kind == 256    ? 1109
                                        : kind == 512  ? 1110
                                        : kind == 1024 ? 1111
                                        : kind == 2048 ? 1112
                                                       : 1108;
            out.text.appendf(tableText(app, format), row->name.c_str());
            out.icon = kNoteIcon;
            return;
        }
        case 1:
        case 3: {
            // Both kinds read the same values, the item in value(1) and the amount in value(2);
            // they differ only in the plate.
            const ItemManager* items = app.getItemManager();
            const ItemData* row = items != nullptr ? items->getItemData(static_cast<std::uint16_t>(notice.value(1)))
                                                   : nullptr;
            // Also covers a missing item manager, since row is null then too, so the use of items
            // below is valid.
            if (row == nullptr) {
                out.plateOnly = true;
                return;
            }
            const std::uint16_t icon = items->getItemIconId(row->action.category, row);
            // The amount is named only from 2 up: 1 uses text 1106 without a number, and 3 uses
            // text 1107 with it.
            if (notice.value(2) < 2) {
                out.text.appendf(tableText(app, 1106), icon, row->action.name.c_str());
            } else {
                out.text.appendf(tableText(app, 1107), icon, row->action.name.c_str(), notice.value(2));
            }
            out.icon = kItemIcon;
            out.iconWidth = 72.0f;
            out.textOffset = 72.0f;
            return;
        }
        case 2:
            // value(1) to value(8) hold eight amounts, and those that are 0 are left out. An
            // amount of 5 in value(3) has kind 2 and appends "#10I5 ".
            for (std::uint32_t kind = 0; kind < 8; ++kind) {
                if (const std::int32_t amount = notice.value(kind + 1); amount != 0) {
                    out.text.appendf("#%dI%d ", 8 + kind, amount);
                }
            }
            out.icon = kItemIcon;
            out.iconWidth = 72.0f;
            out.textOffset = 72.0f;
            return;
        case 4:
            out.text.append(tableText(app, 1115));
            out.icon = kNoteIcon;
            return;
        case 5: {
            const std::int32_t set = notice.value(1);
            // The low 16 bits are compared, so an id stored as -1 also reads as 0xFFFF, which
            // stands for no single mission. The icon then follows the state, and the title stays
            // empty.
            const auto id = static_cast<std::uint16_t>(notice.value(2) & 0xFFFF);
            const auto state = static_cast<std::uint16_t>(notice.value(3) & 0xFFFF);
            const MissionMgr& tracker = app.getMissionTracker();
            char title[MissionMgr::kTitleBytes] = {};
            if (id != 0xFFFF) {
                out.icon = getMissionStatusIcon(tracker, set, id, 0);
                getMissionTitle(tracker, set, id, title, sizeof title, 2);
            } else {
                out.icon = getMissionStatusIcon(tracker, set, 0xFFFF, state);
            }
            if (state == 2) {
                // The table text is a format that takes the title, so the line is composed here
                // first and then appended behind a space.
                BoundedText<512> line;
                line.appendf(tableText(app, 1116), title);
                out.text.appendf(" %s", line.c_str());
            } else if (state == 1) {
                out.text.appendf(" %s", tableText(app, set == 1 ? 1118 : 1119));
            } else {
                // In any other state the icon chosen above is not drawn either, because render
                // stops after the plate.
                out.plateOnly = true;
            }
            return;
        }
        default:
            out.plateOnly = true;
            return;
    }
}

// Needs m_log and the built nodes; update has checked the log before it calls this. The line it
// fills is the first free one, or the one with the highest age when none is free.
void UIItem_NoticeLogView::showNext(KX3App* app) {
    UIItem_ActiveNoticeLog& log = *m_log;
    std::uint32_t target = UIItem_ActiveNoticeLog::kLineCount;
    for (std::uint32_t n = 0; n < UIItem_ActiveNoticeLog::kLineCount && target == UIItem_ActiveNoticeLog::kLineCount;
         ++n) {
        if (log.lines[n].life <= 0.0f) {
            target = n;
        }
    }
    // kLineCount means that no free line was found. Among equal ages the lowest index is replaced,
    // since only a greater age takes over.
    if (target == UIItem_ActiveNoticeLog::kLineCount) {
        target = 0;
        for (std::uint32_t n = 1; n < UIItem_ActiveNoticeLog::kLineCount; ++n) {
            if (log.lines[n].age > log.lines[target].age) {
                target = n;
            }
        }
    }
    // Each other live line becomes one older and slides to the place for its age, so that age 2
    // lies two steps from kLineY. Free lines are not moved.
    for (std::uint32_t n = 0; n < UIItem_ActiveNoticeLog::kLineCount; ++n) {
        Line& line = log.lines[n];
        if (n == target || line.life <= 0.0f) {
            continue;
        }
        ++line.age;
        // Cuts the remaining life to the length of the fade, so that update starts fading the line
        // at once instead of waiting for its full life.
        if (line.age >= kAgedOut) {
            line.life = UIItem_ActiveNoticeLog::kFadeLife;
        }
        m_items[n]->moveTo(kLineX, kLineY + kLineStep * static_cast<float>(line.age), kSlideTime, kLineCurve);
    }
    // Keeps the next notice back: the cooldown has to run out first, and then the wait starts from
    // 0.
    log.cooldown = kCooldown;
    Line& line = log.lines[target];
    line.life = kLife;
    line.age = 0;
    UIItem* item = m_items[target];
    // The calls with no duration set the starting point and those after them run from there. In
    // the other order, a reused line would start from its old alpha and place.
    item->fadeTo(0.0f, 0.0f, 0);
    item->fadeTo(1.0f, kSlideTime, kLineCurve);
    item->moveTo(-344.0f, kLineY, 0.0f, 0);
    item->moveTo(kLineX, kLineY, kSlideTime, kLineCurve);
    (void)log.takeNotice(line.notice);
    // Tested only now because line.notice still held the line's previous notice before takeNotice.
    // States other than 1 and 2 make no sound.
    if (line.notice.kind == 5 && app != nullptr) {
        const std::int32_t state = line.notice.value(3) & 0xFFFF;
        if (state == 1) {
            (void)app->playSe(kMissionOpenSound, 1.0f);
        } else if (state == 2) {
            (void)app->playSe(kMissionDoneSound, 1.0f);
        }
    }
}

bool UIItem_NoticeLogView::update(float dt) {
    KX3App* app = getApp();
    FieldMap* field = app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    if (field != nullptr) {
        // An open menu or pause returns before anything advances, so the lines keep their life and
        // slides until it closes.
        const PauseMenu* pause = field->getHeapMembers().pauseMenu;
        if (field->isMenuOpen(kHoldingMenus) || (pause != nullptr && pause->isOpen())) {
            return false;
        }
    }
    if (!UIItem::update(dt) || m_log == nullptr) {
        return false;
    }
    if (field != nullptr && field->isScriptedFadeRunning()) {
        return false;
    }
    UIItem_ActiveNoticeLog& log = *m_log;
    // While a screen effect plays or fade channel 0 is not in state 0, no notice comes in and the
    // lines stand still.
    const bool busy = (field != nullptr && isScreenEffectPlaying(field->getScreenEffects(), -1)) ||
                      (app != nullptr && app->getFadeChannels().state[0] != 0);
    if (log.cooldown > 0.0f) {
        // Counts down before the busy test, so the cooldown also passes during a screen effect,
        // unlike the wait below.
        log.cooldown -= dt;
        if (log.cooldown <= 0.0f) {
            log.cooldown = 0.0f;
            log.waitTimer = 0.0f;
        }
        if (busy) {
            return true;
        }
    } else {
        if (busy) {
            return true;
        }
        // Grows even while the log is empty. A notice that arrives after a long quiet time is
        // therefore shown on the next update that is not held, without a further wait.
        log.waitTimer += dt;
        if (log.waitTimer >= kWait && log.count() != 0) {
            showNext(app);
        }
    }
    for (std::uint32_t n = 0; n < UIItem_ActiveNoticeLog::kLineCount; ++n) {
        UIItem* item = m_items[n];
        (void)item->update(dt);
        Line& line = log.lines[n];
        if (line.life <= 0.0f) {
            // Free lines (also those a clear let go) show nothing.
            if (item->getWorldAlpha(false) != 0.0f) {
                item->fadeTo(0.0f, 0.0f, 0);
            }
            continue;
        }
        // Runs for a line that showNext has just filled as well, so its life starts to drain in
        // the same update.
        line.life -= dt;
        if (line.life <= 0.0f) {
            line.life = 0.0f;
            item->fadeTo(0.0f, 0.0f, 0);
        } else if (line.life <= UIItem_ActiveNoticeLog::kFadeLife) {
            // Sets the alpha directly from the life left: half of kFadeLife gives 0.5. It is set
            // again on each update, so the fade stops whenever the life does.
            item->fadeTo(line.life / UIItem_ActiveNoticeLog::kFadeLife, 0.0f, 0);
        }
    }
    return true;
}

void UIItem_NoticeLogView::render() {
    KX3App* app = getApp();
    if (app == nullptr || m_log == nullptr) {
        return;
    }
    const float b = getWorldAlpha(true) * HudImages::hudAlpha(*app);
    if (b == 0.0f) {
        return;
    }
    const KX3App::SystemImage image = HudImages::get(*app, HudImages::kWindow1);
    const Vector4 world = getWorldColor(true);
    const Vector4 add = getWorldAddColor();
    const float addColour[4] = {add.getX(), add.getY(), add.getZ(), add.getW()};
    Look look;
    for (std::uint32_t n = 0; n < UIItem_ActiveNoticeLog::kLineCount; ++n) {
        const UIItem* item = m_items[n];
        // Each line has its own alpha, so a free or fully faded one is skipped here before its
        // notice is described.
        const float l = item->getWorldAlpha(true) * HudImages::hudAlpha(*app);
        if (l == 0.0f) {
            continue;
        }
        const Vector2 at = item->getWorldPosition(true, true);
        const float x = at.getX();
        const float y = at.getY();
        const Notice& notice = m_log->lines[n].notice;
        const float plateColour[4] = {world.getX(), world.getY(), world.getZ(), l};
        // Drawn before describe runs, so a notice without text or icon still shows its plate. Kind
        // 3 only changes the column of the sheet that the plate is cut from.
        drawThreeSliceSymmetric(image.texture, x, y, kPlateWidth, kPlateHeight, notice.kind == 3 ? 868.0f : 580.0f,
                                208.0f, 64.0f, 16.0f, plateColour, addColour, kPlateHeight, 1.0f, 0);
        describe(*app, notice, look);
        if (look.plateOnly) {
            continue;
        }
        float colour[4] = {world.getX(), world.getY(), world.getZ(), b * l};
        if (look.icon != 0) {
            (void)app->drawIcon(look.icon, x + 40.0f, y, look.iconWidth, look.iconHeight, colour, 1.0f);
        }
        float width = 0.0f;
        float height = 0.0f;
        app->measureText(look.text.c_str(), kTextSize, 0, &width, &height);
        // Narrows a text that is too wide and leaves others alone: one twice as wide as kTextWidth
        // gets 0.5.
        const float squeeze = width > kTextWidth ? kTextWidth / width : 1.0f;
        const float white[4] = {world.getX(), world.getY(), world.getZ(), 1.0f};
        // The text starts to the right of the icon: an offset of 42 gives x + 86, one of 72 gives
        // x + 116, and 0 without an icon gives x + 44. The fade goes in as b * l, which is why
        // white keeps alpha 1.
        app->drawTaggedTextAt(static_cast<std::int32_t>(x + look.textOffset + 44.0f), static_cast<std::int32_t>(y + 11.0f),
                              look.text.c_str(), white, nullptr, b * l, kTextSize, squeeze, 0.0f, 1.0f, 0.0f, 0, false,
                              false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              HudImages::kUtf8);
    }
}
