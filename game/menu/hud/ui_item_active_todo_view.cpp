/*
 * Fades the listed to-do entries in one by one and out together, and draws each as a plate, an
 * icon and a line of text. restart and leave only set a state and a timer per entry; update counts
 * the timers down and starts the fades, and render reads the resulting entryAlpha. The plates are
 * owned and deleted here, while m_entries is only borrowed. build has to run before anything
 * shows, since render skips an entry that has no plate.
 */
#include "game/menu/hud/ui_item_active_todo_view.h"

#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/todo_navi.h"
#include "game/draw/sprite_renderer.h"
#include "game/menu/hud/hud_images.h"
#include "game/tables/quest_tables.h"
#include "game/ui/ui_frame.h"

namespace {

constexpr std::int32_t kTodoCurve = 2;
// Navigation row flags: a priority objective, and the other mark.
constexpr std::uint16_t kPriorityRow = 0x2;
constexpr std::uint16_t kMarkedRow = 0x4;
constexpr float kTodoTextSize = 26.0f;
constexpr float kTodoTextWidth = 280.0f;

const NaviTextTable* naviTable(const KX3App* app) { return app != nullptr ? app->getTables().naviText : nullptr; }

}  // namespace

UIItem_ActiveTodoView::~UIItem_ActiveTodoView() {
    for (UIItem_Line*& plate : plates) {
        delete plate;
        plate = nullptr;
    }
}

// Deletes the plates of an earlier build first, so it can be called again. Without an app the
// plates are made with a null texture; render sets the texture anew on each draw.
void UIItem_ActiveTodoView::build() {
    KX3App* app = getApp();
    Zizuz::PRendering::PTexture2D* texture =
        app != nullptr ? HudImages::get(*app, HudImages::kWindow1).texture : nullptr;
    for (UIItem_Line*& plate : plates) {
        delete plate;
        plate = UIItem_Line::create(this, 420.0f, 48.0f, 580.0f, 160.0f, 64, 16, 64, texture);
    }
    fadeTo(0.0f, 0.0f, 0);
}

// An entry still below full alpha starts over from a default LerpedValue, while one already at 1
// keeps its value. Three listed entries get the timers 0, 0.2 and 0.4 s.
void UIItem_ActiveTodoView::restart() {
    const std::uint32_t count = m_entries != nullptr ? m_entries->count : 0;
    for (std::uint32_t i = 0; i < kEntries; ++i) {
        if (entryAlpha[i].current < 1.0f) {
            entryAlpha[i] = LerpedValue<float>{};
        }
        state[i] = kIdle;
        if (i < count) {
            state[i] = kWaiting;
            timer[i] = kEntryDelay * static_cast<float>(i);
        }
    }
}

// With the timers at zero, the next update starts the fade-out of the listed entries together,
// without the stagger that restart sets up.
void UIItem_ActiveTodoView::leave() {
    const std::uint32_t count = m_entries != nullptr ? m_entries->count : 0;
    for (std::uint32_t i = 0; i < count && i < kEntries; ++i) {
        timer[i] = 0.0f;
        state[i] = kLeaving;
    }
}

bool UIItem_ActiveTodoView::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const std::uint32_t count = m_entries != nullptr ? m_entries->count : 0;
    for (std::uint32_t i = 0; i < count && i < kEntries; ++i) {
        const float y = kFirstY + kStepY * static_cast<float>(i);
        UIItem_Line* plate = plates[i];
        // Waiting and leaving share one countdown. The step below runs once per countdown because
        // it moves the state on to kShown or kIdle.
        if (state[i] == kWaiting || state[i] == kLeaving) {
            timer[i] -= dt;
            if (timer[i] <= 0.0f) {
                const bool entering = state[i] == kWaiting;
                const float time = entering ? kEnterTime : kLeaveTime;
                state[i] = entering ? kShown : kIdle;
                if (plate != nullptr) {
                    plate->moveTo(kPlateX, y, 0.0f, 0);
                    plate->moveTo(kPlateX, y, time, kTodoCurve);
                }
                // The fade-out starts from the world alpha of the plate, into which render has put
                // the HUD alpha, and not from the entry's own value.
                if (!entering) {
                    entryAlpha[i].current = plate != nullptr ? plate->getWorldAlpha(true) : 0.0f;
                }
                entryAlpha[i].set(entering ? 1.0f : 0.0f, time, kTodoCurve);
            }
        }
        (void)entryAlpha[i].update(dt);
        if (plate != nullptr) {
            (void)plate->update(dt);
        }
    }
    return true;
}

void UIItem_ActiveTodoView::describe(const KX3App& app, const UIItem_ActiveTodo& entries, EntryLook out[kEntries]) {
    // Turned on only after the first priority row has its look, so that row and those before it
    // stay white. Row flags 0, 2 and 4 give the icon texels 384, 336 and 432, with only the third
    // entry grey.
    bool grey = false;
    for (std::uint32_t i = 0; i < kEntries; ++i) {
        out[i] = EntryLook{};
        const NaviTextTable* table = naviTable(&app);
        const NaviTextTable::NaviTextData* row = getTodoNaviText(entries, table, i);
        // A missing row keeps the default look and leaves grey as it was for the next entry.
        if (row == nullptr) {
            continue;
        }
        out[i].grey = grey;
        out[i].iconLeft = (row->flags & kPriorityRow) != 0 ? 336.0f : (row->flags & kMarkedRow) != 0 ? 432.0f : 384.0f;
        // The first priority objective is the one to follow; the rest wait.
        if ((row->flags & kPriorityRow) != 0) {
            grey = true;
        }
    }
}

void UIItem_ActiveTodoView::render() {
    KX3App* app = getApp();
    if (app == nullptr || m_entries == nullptr || m_entries->count == 0 ||
        app->getSystemSaveData().getSetting(kDisplayWord) == 1) {
        return;
    }
    const float hud = HudImages::hudAlpha(*app);
    const float listAlpha = getWorldAlpha(true);
    if (listAlpha * hud == 0.0f) {
        return;
    }
    const NaviTextTable* table = naviTable(app);
    EntryLook looks[kEntries];
    describe(*app, *m_entries, looks);
    const KX3App::SystemImage image = HudImages::get(*app, HudImages::kWindow1);
    for (std::uint32_t i = 0; i < m_entries->count && i < kEntries; ++i) {
        const float u = entryAlpha[i].current;
        const NaviTextTable::NaviTextData* row = getTodoNaviText(*m_entries, table, i);
        if (u == 0.0f || row == nullptr || plates[i] == nullptr) {
            continue;
        }
        // The plate cuts from the sheet as it stands now: one loaded after
        // the list was built, else the fallback picture.
        plates[i]->lineTexture = image.texture;
        plates[i]->fadeTo(u * hud, 0.0f, 0);
        plates[i]->render();
        const char* text = row->text.c_str();
        // An entry without text keeps its bare plate: both the icon and the text are skipped.
        if (text == nullptr || text[0] == '\0') {
            continue;
        }
        const Vector2 at = plates[i]->getWorldPosition(true, true);
        const float iconColour[4] = {1.0f, 1.0f, 1.0f, u * listAlpha};
        float uv[4];
        HudImages::texels(image, looks[i].iconLeft, 336.0f, looks[i].iconLeft + 48.0f, 384.0f, uv);
        (void)drawTextureRect(image.texture, at.getX() + 19.0f, at.getY() + 1.0f, at.getX() + 67.0f,
                              at.getY() + 49.0f, uv[0], uv[1], uv[2], uv[3], 0.0f, iconColour, nullptr, nullptr, 0);
        // Only the colour is darkened. Its alpha stays 1 because the fade goes to drawTaggedTextAt
        // as an argument of its own.
        const float shade = looks[i].grey ? 128.0f / 255.0f : 1.0f;
        const float colour[4] = {shade, shade, shade, 1.0f};
        float width = 0.0f;
        float height = 0.0f;
        app->measureText(text, kTodoTextSize, 0, &width, &height);
        // Text wider than 280 is narrowed to fit: a width of 350 gives 280 / 350 = 0.8. Shorter
        // text is not stretched.
        const float squeeze = width > kTodoTextWidth ? kTodoTextWidth / width : 1.0f;
        app->drawTaggedTextAt(static_cast<std::int32_t>(at.getX() + 55.0f), static_cast<std::int32_t>(at.getY() + 12.0f),
                              text, colour, nullptr, u * listAlpha * hud, kTodoTextSize, squeeze, 0.0f, 1.0f, 0.0f, 0,
                              false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, HudImages::kUtf8);
    }
}
