// The two-way selection with its countdown: the two panels with their
// button icons, the decision effect and the timer's gauge and digits.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/commu/commu_event_manager.h"
#include "game/commu/commu_support.h"
#include "game/draw/custom_sprite.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;
using Select = CommuEventManager::UIItem_CommuEventSelect;

namespace {

constexpr const char* kSelectEffect = "minigame/mini_commu_1.eff";
constexpr float kFade = 0.1f;
constexpr float kPulse = 0.25f;
constexpr std::int32_t kPulseCurve = 3;
constexpr float kDecide = 0.2f;

// The weight comes first and is not held to 0..1: lerp(0.5, 1730, 1594) gives 1662.
float lerp(float t, float a, float b) { return a + (b - a) * t; }

// The sprite's rectangle over new texels of its texture (in pixels): its
// four corners rewritten in the quad's own order, the mesh kept.
void setTexels(UIItem_Sprite& item, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2) {
    if (item.sprite == nullptr) {
        return;
    }
    PTexture2D* texture = item.sprite->m_texture;
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    // Texels are divided by the texture's size to give coordinates from 0 to 1: texel 1280 on a
    // sheet 2048 wide becomes 0.625.
    const float a = u1 / w;
    const float b = u2 / w;
    const float c = v1 / h;
    const float d = v2 / h;
    // Nine floats a vertex: x, y, z, u, v and an opaque white. The y2 edge comes first, left then
    // right, followed by the y1 edge.
    const float corners[4 * 9] = {x1, y2, 0, a, d, 1, 1, 1, 1, x2, y2, 0, b, d, 1, 1, 1, 1,
                                  x1, y1, 0, a, c, 1, 1, 1, 1, x2, y1, 0, b, c, 1, 1, 1, 1};
    (void)UIDraw::mesh(item.sprite, corners, 4, nullptr, 0, 3);
}

}  // namespace

// ---- The timer ----

UIItem_CommuEventTimer::~UIItem_CommuEventTimer() {
    delete m_tens;
    delete m_ones;
    delete m_gauge;
    delete m_backPlate;
}

// Puts the back plate and the gauge under the timer and the two digits under the back plate, so
// the digits' positions count from the plate. The result is complete or null, which is why the
// other methods use the four sprites without testing them. The caller owns it.
UIItem_CommuEventTimer* UIItem_CommuEventTimer::create(UIItem* parentItem, PTexture2D* image) {
    auto* timer = new UIItem_CommuEventTimer;
    if (timer == nullptr) {
        return nullptr;
    }
    timer->setParent(parentItem);
    timer->m_image = image;
    timer->m_backPlate = UIItem_Sprite::create(timer, 0, 0, 256, 256, 1280, 1536, 1536, 1792, 432, -378, image, 1.0f);
    // -325 is where update puts a full gauge: 53 - 378.
    timer->m_gauge = UIItem_Sprite::create(timer, 0, 0, 256, 136, 1536, 1594, 1792, 1730, 432, -325, image, 1.0f);
    timer->m_tens = UIItem_Sprite::create(timer->m_backPlate, 0, 0, 128, 128, 1280, 1792, 1408, 1920, 52, 61, image, 1.0f);
    timer->m_ones = UIItem_Sprite::create(timer->m_backPlate, 0, 0, 128, 128, 1280, 1792, 1408, 1920, 76, 61, image, 1.0f);
    if (timer->m_backPlate == nullptr || timer->m_gauge == nullptr || timer->m_tens == nullptr ||
        timer->m_ones == nullptr) {
        // The four pointers are assigned by now and deleting a null one does nothing, so the
        // destructor copes with a partly built timer.
        delete timer;
        return nullptr;
    }
    return timer;
}

void UIItem_CommuEventTimer::start(float total) {
    // A negative or NaN limit fails the comparison and becomes 0, which the selector's waiting
    // state takes as time already run out.
    m_total = m_remaining = total > 0.0f ? total : 0.0f;
}

void UIItem_CommuEventTimer::setPlacement(const float* matrix) {
    worldMatrix = matrix;
    for (UIItem_Sprite* sprite : {m_backPlate, m_gauge, m_tens, m_ones}) {
        sprite->worldMatrix = matrix;
    }
}

void UIItem_CommuEventTimer::showDigit(UIItem_Sprite& sprite, std::int32_t digit, float x) {
    // The digits lie five to a row in cells of 128 texels from (1280, 1792): 7 is column 2 of row
    // 1, so u is 1536 and v is 1920.
    const float u = 1280.0f + 128.0f * static_cast<float>(digit % 5);
    const float v = 1792.0f + 128.0f * static_cast<float>(digit / 5);
    setTexels(sprite, 0, 0, 128, 128, u, v, u + 128.0f, v + 128.0f);
    sprite.moveTo(x, 61.0f, 0.0f, 0);
    // Undoes the hiding that update gives the tens digit below 10, which matters when the timer is
    // started again.
    sprite.clearFlags(kHidden);
}

bool UIItem_CommuEventTimer::update(float dt) {
    // A step that is not finite takes no time off. The selector updates the timer whatever its
    // state, so the opening fade already uses up some of the limit.
    m_remaining = std::fmax(0.0f, m_remaining - CommuSupport::finite(dt));
    // A limit of 0 shows an empty gauge rather than 0 / 0.
    const float ratio = m_total > 0.0f ? m_remaining / m_total : 0.0f;
    m_gaugeTexels[0] = 1536.0f;
    // Texels, scale and position change together so that the gauge empties from the top. At half
    // time the top texel is 1662, the height scale 0.5 and y 121 - 378 = -257; the lower edge
    // stays at -257 + 68 = -189, the same as a full gauge's -325 + 136.
    m_gaugeTexels[1] = lerp(ratio, 1730.0f, 1594.0f);
    m_gaugeTexels[2] = 1792.0f;
    m_gaugeTexels[3] = 1730.0f;
    setTexels(*m_gauge, 0, 0, 256, 136, m_gaugeTexels[0], m_gaugeTexels[1], m_gaugeTexels[2], m_gaugeTexels[3]);
    m_gauge->scaleTo(1.0f, ratio, 0.0f, 0);
    m_gauge->moveTo(432.0f, lerp(ratio, 189.0f, 53.0f) - 378.0f, 0.0f, 0);
    // Rounded up, so 0.2 left still reads 1 and 0 appears when the time has run out.
    const auto n = static_cast<std::int32_t>(std::ceil(m_remaining));
    if (n >= 10) {
        // The second % 10 drops the hundreds: 125 shows as 25.
        m_digits[0] = n / 10 % 10;
        m_digits[1] = n % 10;
        showDigit(*m_tens, m_digits[0], 52.0f);
        showDigit(*m_ones, m_digits[1], 76.0f);
    } else {
        m_digits[0] = -1;
        m_digits[1] = n;
        m_tens->addFlags(kHidden);
        // 64 lies midway between the 52 and 76 of the two-digit layout.
        showDigit(*m_ones, m_digits[1], 64.0f);
    }
    const bool shown = UIItem::update(dt);
    (void)m_backPlate->update(dt);
    (void)m_gauge->update(dt);
    (void)m_tens->update(dt);
    (void)m_ones->update(dt);
    return shown;
}

void UIItem_CommuEventTimer::render() {
    m_gauge->render();
    m_backPlate->render();
    for (UIItem_Sprite* digit : {m_tens, m_ones}) {
        // update hides the tens digit below 10, and render is called on the sprite directly, so
        // the flag is tested first.
        if ((digit->getFlags() & kHidden) == 0) {
            digit->render();
        }
    }
}

// ---- The selector ----

const CommuStateRecord<Select, 7>::Handler Select::kHandlers[7] = {
    &Select::stateIdle,     &Select::stateOpening, &Select::stateWaiting, &Select::stateDecided,
    &Select::stateSettling, &Select::stateClosing, &Select::stateFinished,
};

Select::UIItem_CommuEventSelect() = default;

Select::~UIItem_CommuEventSelect() {
    // Children go before the items they were created under: the icons before their panels, the
    // timer and the panels before the root.
    delete m_timer;
    delete m_effect;
    delete m_iconB;
    delete m_iconA;
    delete m_panelA;
    delete m_panelB;
    delete m_root;
    if (m_loaded) {
        if (KX3App* application = CommuSupport::app()) {
            application->getEffectMgr().releaseEffectById(kEffectId);
        }
    }
}

// On false the parts made so far stay in the members for the destructor. update and render test
// m_root alone, so start only a selector whose build returned true.
bool Select::build(PTexture2D* image) {
    m_root = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    if (m_root == nullptr) {
        return false;
    }
    // The rectangles are centred on 0, so the pulse and the growth of the chosen panel scale about
    // its middle.
    m_panelA = UIItem_Sprite::create(m_root, -256, -128, 256, 128, 768, 1536, 1280, 1792, 528, 324, image, 1.0f);
    m_panelB = UIItem_Sprite::create(m_root, -256, -128, 256, 128, 768, 1792, 1280, 2048, -528, 324, image, 1.0f);
    KX3App* application = CommuSupport::app();
    if (m_panelA == nullptr || m_panelB == nullptr || application == nullptr) {
        return false;
    }
    // Each panel shows the button of its action (confirm A, cancel B); the
    // application gives that action's button in the layout in use.
    struct Icon {
        // Points at the member itself, so an icon made before a later failure is already in the
        // destructor's hands.
        UIItem_Sprite** slot;
        UIItem_Sprite* panel;
        std::int32_t action;
    };
    const Icon icons[] = {{&m_iconA, m_panelA, CommuEventManager::kConfirmAction},
                          {&m_iconB, m_panelB, CommuEventManager::kCancelAction}};
    for (const Icon& icon : icons) {
        float l = 0.0f;
        float t = 0.0f;
        float r = 0.0f;
        float b = 0.0f;
        const std::int32_t id = application->getButtonIcon(icon.action, 0);
        PTexture2D* sheet = application->getIconTexture(id, &l, &t, &r, &b, 0.0f, 0.0f, true);
        *icon.slot = UIItem_Sprite::create(icon.panel, 44.8f, 44.8f, 83.2f, 83.2f, l, t, r, b, -182, -76, sheet, 1.0f);
        if (*icon.slot == nullptr) {
            return false;
        }
    }
    m_effect = UIItem_Effect::create(m_panelA);
    m_timer = UIItem_CommuEventTimer::create(m_root, image);
    if (m_effect == nullptr || m_timer == nullptr) {
        return false;
    }
    m_effect->moveTo3D(Vector3(0.0f, -10.8f, 0.0f), 0.0f, 0);
    // The negative y cancels the -scale that the placement puts on y.
    m_effect->scaleTo3D(Vector3(540.0f, -540.0f, 1.0f), 0.0f, 0);
    // A failed load does not fail the build; m_loaded decides whether the destructor releases the
    // file.
    m_loaded = application->getEffectMgr().isCreated() &&
               application->getEffectMgr().loadEffectFileWidtId(kEffectId, kSelectEffect);
    fadeTo(0.0f, 0.0f, 0);
    m_root->fadeTo(0.0f, 0.0f, 0);
    m_timer->fadeTo(0.0f, 0.0f, 0);
    return true;
}

// The result is 0 while undecided, 1 for confirm, 2 for cancel, -1 for a time-out, or the answer
// taken from the link, which may be null. The effect plays when the result equals expected. The
// opening begins at the next update.
void Select::start(std::uint8_t expected, float timeLimit, ClosestPart* link) {
    m_link = link;
    m_expected = expected;
    m_active = 1;
    m_result = 0;
    if (m_timer != nullptr) {
        m_timer->start(timeLimit);
    }
    m_states.request(kOpening);
    fadeTo(0.0f, 0.0f, 0);
    if (m_root != nullptr) {
        m_root->fadeTo(0.0f, 0.0f, 0);
    }
    if (m_timer != nullptr) {
        m_timer->fadeTo(0.0f, 0.0f, 0);
    }
}

void Select::stateOpening(float) {
    // The first step starts the fades and the later ones wait for them to end; the decided,
    // settling and closing states follow the same pattern.
    if (m_states.entering()) {
        fadeTo(1.0f, kFade, 0);
        m_root->fadeTo(1.0f, kFade, 0);
        m_timer->fadeTo(1.0f, kFade, 0);
        // Just under 1, so that the first pulse of stateWaiting swings up to 1.02.
        m_scaleA.set(0.99f, 0.0f, 0);
        m_scaleB.set(0.99f, 0.0f, 0);
        return;
    }
    if (!getColorValue().isRunning() && !m_timer->getColorValue().isRunning()) {
        m_states.request(kWaiting);
    }
}

// Records the result before stateDecided runs, which picks the panel from it. The link is the
// caller's business: a press marks it done, a look answer does not.
void Select::decide(std::int32_t result) {
    m_result = result;
    m_states.request(kDecided);
    CommuSupport::playSe(kDecideSound);
}

void Select::stateWaiting(float) {
    if (m_states.entering()) {
        CommuSupport::playSe(kWaitSound);
    }
    for (LerpedValue<float>* value : {&m_scaleA, &m_scaleB}) {
        if (!value->isRunning()) {
            // A finished swing starts the opposite one, 1.02 to 0.98 and back, kPulse for each.
            value->set(value->current > 1.0f ? 0.98f : 1.02f, kPulse, kPulseCurve);
        }
    }
    bool ended = false;
    // Time is checked first, so an answer that arrives on the step that finds 0 left loses to the
    // time-out. That gives -1, no decide sound, and goes straight to closing past the decided and
    // settling states.
    if (m_timer->getRemaining() <= 0.0f) {
        if (m_link != nullptr) {
            m_link->setDone();
        }
        m_result = -1;
        m_states.request(kClosing);
        ended = true;
    } else if (m_link != nullptr && (m_link->getResult() == ClosestPart::kHeadChosen ||
                                     m_link->getResult() == ClosestPart::kBodyChosen)) {
        // A look answer leaves the part confirmed and not done.
        decide(m_link->getResult());
        ended = true;
    } else {
        std::int32_t result = 0;
        // Confirm is asked first and wins when both are pressed.
        if (CommuSupport::pressed(CommuEventManager::kConfirmAction)) {
            result = 1;
        } else if (CommuSupport::pressed(CommuEventManager::kCancelAction)) {
            result = 2;
        }
        if (result != 0) {
            if (m_link != nullptr) {
                m_link->setDone();
            }
            decide(result);
            ended = true;
        }
    }
    // Time-out, look answer and press all pass here, so the wait sound begun on entry gets its
    // change once, on the step that ends the wait.
    if (ended) {
        if (KX3App* application = CommuSupport::app()) {
            application->changeSeParam(kWaitSound, 0, 0.0f);
        }
    }
}

void Select::stateDecided(float) {
    if (m_states.entering()) {
        m_timer->fadeTo(0.0f, kFade, 0);
        // A result other than 1 or 2 has no panel; the state then just waits for the values still
        // running.
        UIItem_Sprite* chosen = m_result == 1 ? m_panelA : (m_result == 2 ? m_panelB : nullptr);
        if (chosen != nullptr) {
            (m_result == 1 ? m_scaleA : m_scaleB).set(1.2f, kDecide, 0);
            chosen->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, kDecide, 0);
            if (m_result == m_expected) {
                m_effect->setParent(chosen);
                m_effect->playById(kEffectId, -1, nullptr, 0);
            }
        }
        return;
    }
    // The panel not chosen may still be finishing its last pulse, so both scales have to stop
    // before settling sets them again.
    if (!m_scaleA.isRunning() && !m_scaleB.isRunning() && !m_panelA->getAddColorValue().isRunning() &&
        !m_panelB->getAddColorValue().isRunning()) {
        m_states.request(kSettling);
    }
}

void Select::stateSettling(float) {
    if (m_states.entering()) {
        // The chosen panel comes down from 1.2, the other one returns from the 0.98 or 1.02 where
        // its pulse ended.
        m_scaleA.set(1.0f, kDecide, 0);
        m_scaleB.set(1.0f, kDecide, 0);
        m_panelA->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, kDecide, 0);
        m_panelB->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, kDecide, 0);
        return;
    }
    if (!m_scaleA.isRunning() && !m_scaleB.isRunning()) {
        m_states.request(kClosing);
    }
}

void Select::stateClosing(float) {
    if (m_states.entering()) {
        fadeTo(0.0f, kFade, 0);
        m_root->fadeTo(0.0f, kFade, 0);
        m_timer->fadeTo(0.0f, kFade, 0);
        return;
    }
    if (!getColorValue().isRunning() && !m_timer->getColorValue().isRunning()) {
        m_states.request(kFinished);
    }
}

bool Select::update(float dt) {
    if (m_active == 0 || m_root == nullptr) {
        return false;
    }
    // The step comes first, so fades and scales that a handler starts are advanced in this same
    // update, while a state it requests waits for the next one.
    m_states.step(*this, dt);
    // The root stays at the origin of its placement, which carries the
    // point in front of the camera and the (s, -s, 1) scale of its pixels.
    place();
    for (UIItem* item : {static_cast<UIItem*>(m_root), static_cast<UIItem*>(m_panelA),
                         static_cast<UIItem*>(m_panelB), static_cast<UIItem*>(m_iconB),
                         static_cast<UIItem*>(m_iconA), static_cast<UIItem*>(m_effect)}) {
        item->worldMatrix = m_matrix;
    }
    // The timer is not in the loop above because it also hands the matrix to its own four sprites.
    m_timer->setPlacement(m_matrix);
    (void)UIItem::update(dt);
    (void)m_root->update(dt);
    (void)m_panelA->update(dt);
    (void)m_panelB->update(dt);
    (void)m_iconB->update(dt);
    (void)m_iconA->update(dt);
    (void)m_effect->update(dt);
    (void)m_timer->update(dt);
    const float a = m_scaleA.update(dt);
    const float b = m_scaleB.update(dt);
    m_panelA->scaleTo(a, a, 0.0f, 0);
    m_panelB->scaleTo(b, b, 0.0f, 0);
    return true;
}

void Select::render() {
    if (m_active == 0 || m_root == nullptr) {
        return;
    }
    m_timer->render();
    m_panelA->render();
    m_panelB->render();
    m_iconB->render();
    m_iconA->render();
    m_effect->render();
}
