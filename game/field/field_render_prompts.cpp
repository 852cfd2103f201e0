// The field's own 2D texts: the prompt bar along the bottom of the screen
// and the corner hints of an event skip, texts of the text table drawn
// through the application's text drawing.
#include <cstdio>

#include "engine/rendering/camera.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/map_records.h"
#include "game/draw/sprite_renderer.h"

namespace {

constexpr float kPromptY = 984.0f;
constexpr float kPromptSize = 36.0f;
constexpr float kPromptLeft = 104.0f;
constexpr float kHintSize = 24.0f;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlackShadow = 0xFF000000u;

// A look point's texts: the first (then a gap of 12), the second, and the
// extra offset the second takes; 0 for none.
struct LookPointPrompt {
    std::int32_t first;
    std::int32_t second;
    float offset;
};

LookPointPrompt lookPointPrompt(std::uint16_t type) {
    switch (type) {
        case 0: case 10: case 21: case 22: case 23: case 24: case 25:
            return {11, 0, 0.0f};
        case 2: case 20:
            return {7, 0, 0.0f};
        case 3:
            return {8, 9, 0.0f};
        case 4:
            return {12, 0, 0.0f};
        case 6:
            return {13, 0, 0.0f};
        case 8:
            return {0, 14, 16.0f};
        case 18:
            return {0, 10, 0.0f};
        case 19:
            return {8, 0, 0.0f};
        default:
            return {0, 0, 0.0f};
    }
}

// The table's text with its first "%s" replaced by the name; the text is
// data, so it is never used as a format.
void fillName(char* out, std::size_t size, const char* text, const char* name) {
    std::size_t at = 0;
    bool filled = false;
    for (const char* c = text != nullptr ? text : ""; *c != '\0' && at + 1 < size; ++c) {
        if (!filled && c[0] == '%' && c[1] == 's') {
            for (const char* n = name != nullptr ? name : ""; *n != '\0' && at + 1 < size; ++n) {
                out[at++] = *n;
            }
            filled = true;
            ++c;
            continue;
        }
        out[at++] = *c;
    }
    out[at] = '\0';
}

// The button popup's kinds over a talk target.
bool isTalkButtonKind(std::int32_t kind) { return kind == 23 || kind == 31 || kind == 34 || kind == 35; }

constexpr std::uint16_t kPopupShown = 0x1;
constexpr std::uint16_t kPopupHidden = 0x2;

}  // namespace

bool FieldMap::isButtonPopupShown() const {
    // A closing popup's state value (its fade) is negative.
    const std::uint16_t flags = m_buttonPopup.getFlags();
    return (flags & kPopupShown) != 0 && (flags & kPopupHidden) == 0 && !m_buttonPopup.isFadingOut();
}

CharWork* FieldMap::getTalkPromptCharacter() const {
    if (!isButtonPopupShown() || !isTalkButtonKind(m_buttonPopup.getKind())) {
        return nullptr;
    }
    if (CharWork* talk = m_talkTargetId != 0xFFFF ? findChara(m_talkTargetId, 1) : nullptr; talk != nullptr) {
        return talk;
    }
    const LookPoint* point = getLookPoint(m_lookPointTarget);
    return point != nullptr && point->chrId != 0xFFFF ? findChara(point->chrId, 1) : nullptr;
}

void FieldMap::drawTalkTargetNameTag(const Zizuz::PCamera& camera) {
    using Zizuz::Math::Vector3;
    noteStep("nameTag");
    CharWork* target = getTalkPromptCharacter();
    if (target == nullptr) {
        return;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    (void)renderer.setBlendMode(true, kBlendSourceAlpha, kBlendInverseSourceAlpha);
    (void)renderer.setDepthTest(true, FieldRenderState::kDepthLessEqual);
    // The character's own label offset (its settings' "nameOffset": x beside
    // the head, z towards the eye) replaces the defaults where it is not 0.
    const Vector3& own = target->m_nameOffset;
    const float offset = own.getX() != 0.0f ? own.getX() : 0.2f;
    const float distance = own.getZ() != 0.0f ? own.getZ() : 0.5f;
    const Zizuz::Math::Matrix4 world = Zizuz::Math::affineInverse(camera.m_viewMatrix.toMatrix4());
    const Vector3 eye = world.getTranslation();
    // The offset turned by the camera's yaw: along its right on the ground.
    const Vector3 side = Zizuz::Math::normalize(Vector3(world.getCol(0).getX(), 0.0f, world.getCol(0).getZ()));
    Vector3 point = target->getHeadPosition() + side * offset;
    point = point + Zizuz::Math::normalize(eye - point) * distance;
    // The billboard: facing the eye, upright, unit scale.
    const Vector3 facing = Zizuz::Math::normalize(eye - point);
    Vector3 right = Zizuz::Math::normalize(Zizuz::Math::cross(Vector3(0.0f, 1.0f, 0.0f), facing));
    if (Zizuz::Math::lengthSqr(right) == 0.0f) {
        right = side;
    }
    const Vector3 up = Zizuz::Math::cross(facing, right);
    char name[128];
    (void)std::snprintf(name, sizeof name, "%s", target->getDisplayName() != nullptr ? target->getDisplayName() : "");
    const auto drawAt = [&](const Vector3& at, std::uint32_t colour) {
        const float matrix[16] = {right.getX(),  right.getY(),  right.getZ(),  0.0f, up.getX(), up.getY(), up.getZ(), 0.0f,
                                  facing.getX(), facing.getY(), facing.getZ(), 0.0f, at.getX(), at.getY(), at.getZ(), 1.0f};
        (void)app->drawPlainTextWithMatrix(0.0f, 0.0f, matrix, name, colour, 0.0f, 1.0f, 48.0f, 1.0f, 0, 0, 3);
    };
    // The black copy lies behind and below, as a shadow.
    drawAt(point - (right + up) * 0.025f, 0xFF000000u);
    drawAt(point, 0xFFFFFFFFu);
    if (m_promptRecorder != nullptr) {
        m_promptRecorder(m_promptRecorderUser, name, point.getX(), point.getY(), 1.0f);
    }
}

float FieldMap::drawPromptText(const char* text, float x, float y, float size, float alpha) {
    float width = 0.0f;
    float height = 0.0f;
    app->measureText(text, size, 0, &width, &height);
    app->drawText(x, y, text, kWhite, 0.0f, alpha, size, 1.0f, kBlackShadow, 0.0f, 0, false, false, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, 3);
    if (m_promptRecorder != nullptr) {
        m_promptRecorder(m_promptRecorderUser, text, x, y, alpha);
    }
    return width;
}

void FieldMap::drawPromptBar() {
    noteStep("promptBar");
    const bool battle = app->getBattleProc() != nullptr && app->getBattleProc()->isActive();
    if (isMenuOpen(-1) || battle || app->getFadeChannels().state[0] != 0) {
        return;
    }
    // While the event thread runs (a talk, a look point's function, a
    // mini-game its script started), only a prompt source brings it back.
    if (isEventScriptRunning() && m_render.promptSources[0] == 0 && m_render.promptSources[1] == 0) {
        return;
    }
    float x = kPromptLeft;
    if (m_playerControl.m_ridingState == 2) {
        // Half shown while there is nowhere to step off.
        const float canLeave = getPlayerChara() != nullptr && findDismountPlace(false) ? 1.0f : 0.5f;
        const CharWork* vehicle = getVehicleChara();
        if ((app->getStateFlags() & 0x80000u) == 0 && vehicle != nullptr) {
            char named[128];
            fillName(named, sizeof named, getSystemText(4), vehicle->getDisplayName());
            char line[256];
            (void)std::snprintf(line, sizeof line, "#161I%s", named);
            x += drawPromptText(line, x, kPromptY, kPromptSize, canLeave) + 8.0f;
        }
        if (vehicle != nullptr && vehicle->isBike()) {
            x += drawPromptText(getSystemText(18), x, kPromptY, kPromptSize, 1.0f) + 8.0f;
        } else {
            // The gallop prompt: bright while galloping, unless the first
            // prompt source asks for the dismount's alpha.
            const float gallop =
                m_render.promptSources[0] != 0 ? canLeave : (m_playerControl.m_gait == 2 ? 1.0f : 0.5f);
            x += drawPromptText(getSystemText(5), x, kPromptY, kPromptSize, gallop) + 12.0f;
        }
        if (m_engagedMonster != 0xFFFF) {
            x += drawPromptText(getSystemText(17), x, kPromptY, kPromptSize, 1.0f) + 12.0f;
        }
    }
    if (!isButtonPopupShown()) {
        // The cross-story HUD item would draw here; the field holds none
        // until the HUD items of the screens are built.
        noteStep("crossStory");
        return;
    }
    if (isTalkButtonKind(m_buttonPopup.getKind())) {
        CharWork* target = getTalkPromptCharacter();
        if (target == nullptr) {
            return;
        }
        char line[256];
        (void)std::snprintf(line, sizeof line, "#%dI%s", 910, getSystemText(1));
        x += drawPromptText(line, x, kPromptY, kPromptSize, 1.0f) + 12.0f;
        // The card game's prompt, grey while its talk function is gone.
        if (target->getCardGameTalkFunctionName()[0] != '\0') {
            (void)drawPromptText(getSystemText(6), x, kPromptY, kPromptSize,
                                 target->hasCardGameTalkFunction() ? 1.0f : 0.5f);
        }
        return;
    }
    if (m_actionPopup.getKind() == 26) {
        CharWork* mount = m_talkTargetId != 0xFFFF ? findChara(m_talkTargetId, 1) : nullptr;
        if (mount == nullptr) {
            return;
        }
        char named[128];
        fillName(named, sizeof named, getSystemText(2), mount->getDisplayName());
        char line[256];
        (void)std::snprintf(line, sizeof line, "#160I%s", named);
        x += drawPromptText(line, x, kPromptY, kPromptSize, 1.0f) + 12.0f;
        (void)std::snprintf(line, sizeof line, "#163I%s%s", mount->getDisplayName(), getSystemText(3));
        (void)drawPromptText(line, x, kPromptY, kPromptSize, 1.0f);
        return;
    }
    const LookPoint* point = getLookPoint(m_lookPointTarget);
    if (point == nullptr) {
        return;
    }
    if (point->type == 7) {
        // A fishing spot: the bait held and the spot's two texts.
        app->getMinigameMgr().drawFishingItemCount();
        return;
    }
    const LookPointPrompt prompt = lookPointPrompt(point->type);
    if (prompt.first != 0) {
        x += drawPromptText(getSystemText(prompt.first), x, kPromptY, kPromptSize, 1.0f) + 12.0f;
    }
    if (prompt.second != 0) {
        (void)drawPromptText(getSystemText(prompt.second), x + prompt.offset, kPromptY, kPromptSize, 1.0f);
    }
}

void FieldMap::drawCornerHints() {
    noteStep("cornerHints");
    std::int32_t corner = 0;
    switch (app->getEventSkipState()) {
        case 3: {
            const float black[4] = {0.0f, 0.0f, 0.0f, 0.5f};
            (void)fillRect(app->getSystemTexture(0), 0.0f, 0.0f, 1920.0f, 1080.0f, black);
            const char* skipping = getSystemText(26);
            float width = 0.0f;
            float height = 0.0f;
            app->measureText(skipping, kHintSize, 0, &width, &height);
            (void)drawPromptText(skipping, (1888.0f - width) * 0.5f, 508.0f, kHintSize, 1.0f);
            corner = 25;
            break;
        }
        case 0:
            corner = (app->getStateFlags() & 0x40000u) != 0 ? 27 : 0;
            break;
        default:
            break;
    }
    if (corner != 0) {
        const char* text = getSystemText(corner);
        float width = 0.0f;
        float height = 0.0f;
        app->measureText(text, kHintSize, 0, &width, &height);
        (void)drawPromptText(text, 1840.0f - width, 1048.0f, kHintSize, 1.0f);
    }
}
