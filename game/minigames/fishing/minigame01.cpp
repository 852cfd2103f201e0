// The fishing game's lifecycle: what init loads and builds, the per-frame
// step around the state machine, the release and the manager's row.
#include "game/minigames/fishing/minigame01.h"

#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "framework/core/asset_loader.h"
#include "game/minigames/fishing/fishing_bytes.h"
#include "game/minigames/fishing/fishing_counts.h"
#include "game/minigames/minigame_rows.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_sprite.h"

namespace {

// The manager drives the game through the callbacks that installMiniGame01 registers: create,
// init, the start values, then step and the draws each frame, and finally release and destroy.
// init fills raw pointers, some owned, some borrowed from the app or pointing into the loaded
// table, and the other methods test them for null. step advances the state machine unless a fade,
// a message or a wait holds it. release frees or gives back those resources and clears their
// pointers, so the destructor can call it a second time.
constexpr const char* kAtlasName = "I_MG01_00";
// The index is the EffectSlot, so this order and the enum must change together.
constexpr const char* kEffectFiles[MiniGame01::kEffects] = {"minigame/mini01_5.eff", "minigame/mini01_2.eff",
                                                           "minigame/mini01_3.eff", "minigame/mini01_6.eff"};

// A rod that cannot turn its wheel or its needle is no rod.
bool turns(float seconds) { return std::isfinite(seconds) && seconds > 0.0f; }

// A tutorial picture, or null with the line the missing one gets.
Zizuz::PRendering::PTexture2D* loadTutorial(KX3App& app, bool alternate, const char* name, const char* alternateName,
                                            TextureEntry** entry) {
    *entry = app.getTextureMgr().loadTexture(alternate ? alternateName : name, nullptr, 0, -1);
    // The entry goes out beside the texture because release gives back the entry, not the texture.
    Zizuz::PRendering::PTexture2D* texture = *entry != nullptr ? (*entry)->texture : nullptr;
    if (texture == nullptr) {
        frameworkLog(2, "file not found! %s\n", name);
    }
    return texture;
}

}  // namespace

MiniGame01::~MiniGame01() { (void)release(); }

// Returns 0 on every path, so the result does not tell whether the game is playable. Without save
// areas the members keep their defaults, and the null viewTarget then keeps renderView idle.
std::int32_t MiniGame01::init(std::uint16_t spotId) {
    KX3App* app = getApp();
    KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr;
    if (areas == nullptr) {
        return 0;
    }
    std::uint8_t* rodItem = areas->applicationTables + KX3App::SaveAreas::kFishRodItemByte;
    const std::int32_t current = static_cast<std::int32_t>(FishingBytes::readU32(rodItem));
    const ItemManager* items = app->getItemManager();
    // The default rod replaces an id that is 0, 9999, outside 16 bits or not held by the party,
    // and the choice is written back to the save table. The range test must come before the cast:
    // 65872 would be cut to 336 and pass as another item.
    if (current == 0 || current == 9999 || current < 0 || current > 0xFFFF || items == nullptr ||
        items->getPartyItemCount(static_cast<std::uint16_t>(current)) == 0) {
        FishingBytes::writeU32(rodItem, kDefaultRod);
    }
    const std::uint16_t rodId = static_cast<std::uint16_t>(static_cast<std::int32_t>(FishingBytes::readU32(rodItem)));
    table = new FishDataTable();
    const FishPointDataTable* points = app->getTables().fishPointData;
    pointRow = points != nullptr ? points->find(spotId) : nullptr;
    // The id indexes an array of fixed-size records in the save table, so one past the end leaves
    // pointRecord null and the record steps below are skipped.
    if (spotId < KX3App::SaveAreas::kFishSpotCount) {
        pointRecord = areas->applicationTables + KX3App::SaveAreas::kFishSpotsByte + spotId * KX3App::SaveAreas::kFishSpotSize;
    } else {
        frameworkLog(1, "MiniGame01::init: spot %d has no record of the %d\n", static_cast<int>(spotId),
                     static_cast<int>(KX3App::SaveAreas::kFishSpotCount));
    }
    if (table != nullptr) {
        for (const FishDataTable::RodBase& row : table->rods) {
            // rod points into the table, so it is valid only as long as the table lives.
            if (row.used && row.id == rodId) {
                rod = &row;
                break;
            }
        }
        // Dropping the rod here leaves the same null as an id with no row, so later code has one
        // case to test.
        if (rod != nullptr && !(turns(rod->wheelTurnTime) && turns(rod->needleTurnTime))) {
            frameworkLog(1, "MiniGame01::init: rod %d does not turn (wheel %f s, needle %f s); no rod\n",
                         static_cast<int>(rodId), static_cast<double>(rod->wheelTurnTime),
                         static_cast<double>(rod->needleTurnTime));
            rod = nullptr;
        }
        for (const FishDataTable::RodParts& row : table->rodParts) {
            // The bound on kind protects the array index, and the first used row of a kind wins
            // over later ones.
            if (row.used && row.kind < kRodPartKinds && rodParts[row.kind] == nullptr) {
                rodParts[row.kind] = &row;
            }
        }
    }
    // The counter is stored as two bytes, low byte first: 0x2C, 0x01 reads as 300. Both lambdas
    // need a non-null pointRecord, which their callers check.
    const auto counter = [this]() -> std::uint16_t {
        return static_cast<std::uint16_t>(pointRecord[KX3App::SaveAreas::kFishSpotCounter] |
                                          (pointRecord[KX3App::SaveAreas::kFishSpotCounter + 1] << 8));
    };
    const auto setCounter = [this](std::uint16_t value) {
        pointRecord[KX3App::SaveAreas::kFishSpotCounter] = static_cast<std::uint8_t>(value);
        pointRecord[KX3App::SaveAreas::kFishSpotCounter + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    // A saved counter above the spot's cap is pulled down to it, so 12 with a cap of 10 becomes
    // 10.
    if (pointRow != nullptr && pointRecord != nullptr && counter() > pointRow->catchCap) {
        setCounter(pointRow->catchCap);
    }
    std::uint32_t assetKey = 0;
    atlasTexture = app->getTextureMgr().loadAsset(kAtlasName, nullptr, &assetGroups[0], &assetKey, -1);
    // The layout is read once, so the tutorial pictures keep the buttons that were current at
    // init.
    const bool alternate = app->isAlternateButtonLayout();
    tutorialTexture1 = loadTutorial(*app, alternate, "I_VIS_3201", "I_VIS_3201_X", &m_tutorialEntries[0]);
    tutorialTexture2 = loadTutorial(*app, alternate, "I_VIS_3201_01", "I_VIS_3201_01_X", &m_tutorialEntries[1]);
    buildUi();
    for (std::uint32_t n = 0; n < kEffects; ++n) {
        (void)app->getEffectMgr().loadEffectFile(&effects[n], kEffectFiles[n], true);
    }
    standYaw = 0.0f;
    state = 0;
    // With a cap of 0 the clamp above has already brought the counter to 0, and this lifts it to
    // 1. A saved 5 thus goes to 0 and then to 1.
    if (pointRow != nullptr && pointRecord != nullptr && pointRow->catchCap == 0) {
        setCounter(1);
    }
    // Counted before anything is caught in this game, as the starting number of kinds.
    caughtKinds = countCaughtFishKinds(*app, false);
    firstViewRender = 1;
    tensionLimitTime = vibrationTimer = fightTime = 0.0f;
    // Both targets belong to the app. release hands back the colour target under the same index 1
    // and merely forgets the depth target.
    viewTarget = app->acquireBustShotTarget(1);
    viewDepthTarget = app->getBustShotDepthTarget();
    return 0;
}

// Must follow init, which sets standYaw back to 0. The fourth element of standPosition is left
// alone.
void MiniGame01::setStandPoint(float x, float y, float z, float yawDegrees) {
    standPosition[0] = x;
    standPosition[1] = y;
    standPosition[2] = z;
    standYaw = yawDegrees;
}

// Returns 1 to go on and 0 once the game has ended.
std::int32_t MiniGame01::step(float dt) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return 0;
    }
    // Either fade state freezes everything, the wait's countdown included.
    if (app->isFadeState(0, 1) || app->isFadeState(0, 2)) {
        return 1;
    }
    if (app->isSystemMessageOpen(false)) {
        // The frame that closes the message still returns here, so the state machine cannot act on
        // the same button press.
        if (app->isPadAction(2, 1, false) || app->isPadAction(1, 1, false)) {
            app->closeSystemMessage();
        }
        return 1;
    }
    // The wait counts down also while it is not held.
    waitTime -= dt;
    bool act = true;
    // A wait of 0.05 s at 0.03 s a frame leaves 0.02 and holds, then drops to -0.01, is set to 0
    // and lets the state run. waitActive stays set, but the following frames also fall to 0 or
    // below and pass.
    if (waitActive != 0) {
        if (waitTime > 0.0f) {
            act = false;
        } else {
            waitTime = 0.0f;
        }
    }
    if (act) {
        runState(dt);
    }
    // Layers, wheel, camera and sprites move on even while a wait holds the state, so a pause does
    // not freeze the picture. They come after runState and so work with this frame's state.
    for (UIItem* layer : {rootItem, strikeLayer, fightLayer, resultLayer, resultLayer2}) {
        if (layer != nullptr) {
            (void)layer->update(dt);
        }
    }
    turnWheel(dt);
    updateCamera();
    for (UIItem_Sprite* sprite : uiSprites) {
        if (sprite != nullptr) {
            (void)sprite->update(dt);
        }
    }
    // Tested after runState, so reaching state 37 ends the game in that same frame.
    return state == 37 ? 0 : 1;
}

// What the object owns is deleted first, needing no app. What was borrowed goes back through the
// app afterwards, so that part is skipped when there is none.
std::int32_t MiniGame01::release() {
    KX3App* app = getApp();
    delete table;
    table = nullptr;
    for (UIItem_Sprite*& sprite : uiSprites) {
        delete sprite;
        sprite = nullptr;
    }
    for (UIItem** layer : {&resultLayer2, &resultLayer, &fightLayer, &strikeLayer, &rootItem}) {
        delete *layer;
        *layer = nullptr;
    }
    for (CustomSprite*& sector : wheelSectors) {
        delete sector;
        sector = nullptr;
    }
    delete lineSprite;
    lineSprite = nullptr;
    // rod and rodParts pointed into the table just deleted. pointRow and fishRow are not owned, so
    // they are only cleared.
    pointRow = nullptr;
    rod = nullptr;
    fishRow = nullptr;
    for (const FishDataTable::RodParts*& part : rodParts) {
        part = nullptr;
    }
    if (app == nullptr) {
        return 0;
    }
    for (KX3EffectData*& effect : effects) {
        if (effect != nullptr) {
            app->getEffectMgr().releaseEffectFile(effect, true);
            effect = nullptr;
        }
    }
    // Entries go back to the texture manager, after which the texture pointers taken from them
    // must not be used and are cleared.
    for (TextureEntry*& entry : m_tutorialEntries) {
        if (entry != nullptr) {
            app->getTextureMgr().releaseTexture(entry);
            entry = nullptr;
        }
    }
    tutorialTexture1 = tutorialTexture2 = nullptr;
    atlasTexture = nullptr;
    if (FAssetLoader* loader = app->getTextureMgr().getAssetLoader()) {
        for (std::uint32_t& group : assetGroups) {
            // Group 0 means nothing was loaded in that slot. Clearing the number prevents a second
            // unload when release runs again.
            if (group != 0) {
                (void)loader->unload(group, 0);
                group = 0;
            }
        }
    }
    if (viewTarget != nullptr) {
        app->unregisterDrawEntry(1, viewTarget);
    }
    viewTarget = viewDepthTarget = nullptr;
    FieldMap* field = static_cast<FieldMap*>(app->getFieldMap());
    // The fish belongs to the field, so it is released through it and never deleted here. Without
    // a field the pointer is simply dropped below.
    if (field != nullptr) {
        field->getCameraMngr().clearFlags(KX3CameraMngr::kNoWallSweep);
        field->getCameraMngr().reset();
        if (fish != nullptr) {
            field->releaseCharacter(fish);
        }
    }
    fish = nullptr;
    return 0;
}

void MiniGame01::writeFrameState(FrameStateWriter& writer) const {
    writer.addU32("mg01State", static_cast<std::uint32_t>(state));
    // 0xFFFF stands for no fish picked.
    writer.addU32("mg01Fish", fishRow != nullptr ? fishRow->id : 0xFFFF);
    // Two values share one number: the grade in the low 16 bits and the stopped flag from bit 16,
    // so grade 2 on a stopped wheel gives 0x10002.
    writer.addU32("mg01Grade", strikeGrade | (static_cast<std::uint32_t>(wheelStopped) << 16));
    writer.addFloat("mg01Progress", progress);
    writer.addFloat("mg01Tension", tensionRatio);
    writer.addFloat("mg01Size", fishSize);
    writer.addFloat("mg01Wheel", wheelAngle + needleAngle);
    writer.addU32("mg01Messages", messagesShown);
}

// The row is static because the table receives its address, which has to outlive this call. Each
// callback casts the void pointer back to the MiniGame01 that create returned.
void installMiniGame01() {
    static MinigameRow row;
    row.create = []() -> void* { return new MiniGame01(); };
    row.setUp = [](void* game, std::int32_t argument) {
        (void)static_cast<MiniGame01*>(game)->init(static_cast<std::uint16_t>(argument));
    };
    row.setStartValues = [](void* game, const MinigameStartValues& values) {
        MiniGame01& fishing = *static_cast<MiniGame01*>(game);
        // Floats 0 to 3 are the stand point and its yaw, and 4 to 6 the landing point. This
        // callback has to run after setUp, or init would wipe the yaw.
        fishing.setStandPoint(values.floats[0], values.floats[1], values.floats[2], values.floats[3]);
        for (std::uint32_t n = 0; n < 3; ++n) {
            fishing.landingPoint[n] = values.floats[4 + n];
        }
    };
    row.stepScript = [](void* game, float dt) { return static_cast<MiniGame01*>(game)->step(dt); };
    row.drawUnderMenus = [](void* game) { (void)static_cast<MiniGame01*>(game)->renderView(); };
    row.draw = [](void* game) { static_cast<MiniGame01*>(game)->draw(); };
    // Ignores its flag and reports true every time. The object itself lives on until destroy,
    // whose destructor repeats the release without harm.
    row.release = [](void* game, bool) {
        (void)static_cast<MiniGame01*>(game)->release();
        return true;
    };
    row.destroy = [](void* game) { delete static_cast<MiniGame01*>(game); };
    // Null before init and again after release, so callers must not hold on to the table.
    row.fishTable = [](void* game) { return static_cast<MiniGame01*>(game)->table; };
    row.writeFrameState = [](void* game, FrameStateWriter& writer) {
        static_cast<const MiniGame01*>(game)->writeFrameState(writer);
    };
    setMinigameRow(101, &row);
}
