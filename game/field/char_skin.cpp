// The skin change: a character's model replaced at run time, its clips,
// effects, balloon and face character let go with the old one, its
// animation set made anew and its script set-up run again.
#include <cstring>

#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/attach_item_name.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/field/field_map.h"
#include "game/objects/bounded_text.h"
#include "game/objects/object_world.h"
#include "game/script/kx3_script.h"
#include "game/tables/help_attach_tables.h"

// Replaces a character's model while the game runs, in a fixed order of steps that changeSkin
// drives. swapModel first makes its checks, which leave the old model in place when they refuse,
// then lets go of what hangs on that model and binds the new one. rebindModelParts finds the nodes
// and face again, prepareNewModel renews the bounds and collision, and finishSkinChange binds the
// clips and tells the script and the field. m_hadOwnCollision carries a fact about the old model
// over to the later steps.
bool CharWork::swapModel(const char* modelName, bool stopThreads) {
    // Without a name the costume worn names it.
    if (modelName == nullptr || std::strlen(modelName) <= 2) {
        const KX3App* app = getApp();
        modelName = app != nullptr ? getAttachItemName(*app, getEffectiveChrId(), nullptr, kCostumeSlot, nullptr) : nullptr;
        if (modelName == nullptr || std::strlen(modelName) <= 2) {
            return false;
        }
    }
    FAssetLoader* loader = getObjectWorld().getAssetLoader();
    if (loader == nullptr || (loader->findAsset(modelName) == nullptr && !loader->exists(modelName, nullptr))) {
        return false;
    }
    // Asking for the model already worn, in whatever case it is written, counts as no change, so
    // changeSkin returns false too.
    if (_stricmp(modelName, m_modelName) == 0) {
        return false;
    }
    char name[26];
    // The copy is taken before the tear-down, so the bind further down does not rely on the
    // caller's string.
    ObjectText::copyBounded(name, 25, modelName);
    if (stopThreads) {
        stopScriptThread(4);
    }
    stopAnimation(0.0f, 0);
    // Must be read while the old model is still there; prepareNewModel uses it to decide whether
    // the new one gets a body.
    m_hadOwnCollision = m_model != nullptr && m_model->getPhysicsBodyCount() != 0 ? 1 : 0;
    getCharWorld().detachEquip(*this, 250);
    closePopup(kAnyPopup, true);
    // The entries point at chains and node matrices of the old model, so they go before
    // ObjectBase::release.
    for (CharFootIk* entry : m_footIk) {
        delete entry;
    }
    m_footIk.reset();
    unbindAllClips();
    remove_chr_animeclip("", "", kAllClipGroups, 0);
    m_headBone = nullptr;
    m_headJoint = nullptr;
    // The bound node is the old model's.
    releaseConstrainMove(false);
    releaseFaceTextures();
    clear_added_animeclip_table();
    stopAllEffects();
    delete m_subCharacter;
    m_subCharacter = nullptr;
    releaseAnimationSet();
    // The unload needs the old name, which is why the name is cleared only afterwards.
    if (std::strlen(m_modelName) > 1) {
        getCharWorld().unloadModelAsset(m_modelName);
    }
    m_modelName[0] = '\0';
    ObjectBase::release();
    m_centerLocator = m_headLocator = m_neckLocator = m_emotionNode = nullptr;
    // A failed bind leaves the character without a model: the change stops.
    if (!getCharWorld().bindDaeToObject(*this, name, -32769, kNoId) || m_model == nullptr) {
        frameworkLog(6, "changeSkin: %s cannot be bound to %s (chrId:%d)\n", name, getName(), m_chrId);
        return false;
    }
    // The name was emptied above, so an empty one here means the bind did not set it.
    if (m_modelName[0] == '\0') {
        setModelName(name);
    }
    return true;
}

// Needs the new model bound, since the nodes, materials and face set are looked up afresh.
// Resetting m_faceShown and raising m_faceRefresh keeps the old face's values from carrying over.
void CharWork::rebindModelParts() {
    (void)createAnimationSet();
    findCharNodes();
    rebuildGameMaterialTable();
    setFaceTextureSet(nullptr, -1);
    for (float& shown : m_faceShown) {
        shown = -1.0f;
    }
    m_faceRefresh = 1;
}

// The bounds come first because the cylinder is sized from them: radius 0.4 and height 1.6 give an
// offset of 0.8 up, half the height. A character whose old model had no bodies gets none here. The
// result is true even if no body was made.
bool CharWork::prepareNewModel() {
    updateModelMatrix(1);
    computeBounds();
    if (m_hadOwnCollision != 0 && m_baseRadius > 0.0f && m_baseHeight > 0.0f) {
        const float size[3] = {m_baseRadius, m_baseHeight, m_baseRadius};
        const float offset[3] = {0.0f, m_baseHeight * 0.5f, 0.0f};
        (void)createRigidBody(nullptr, kShapeCylinder, kRigidKinematic, m_characterRole == kRolePlayerSide ? 1 : 0,
                              nullptr, size, offset, nullptr, 1);
    }
    (void)callAniFunction("PreInit", 0);
    return true;
}

// Expects the new model to be bound and its nodes found. The equipment hook runs before AniReset
// and OnChangeSkin, so both script functions follow the field's attachment work.
void CharWork::finishSkinChange(bool gatherOnly) {
    m_gatherAssetsOnly = gatherOnly ? 1 : 0;
    if (m_slotCount != 0) {
        (void)setSlotSpeedCount(m_slotCount);
    }
    bindDefaultClips(m_motionAssetName);
    bindSubCharacterClips();
    // The field's attachment hook puts the equipment on the new model.
    KX3App* app = getApp();
    if (auto* field = app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr; field != nullptr) {
        field->callOnChangeAttach(this, true, false);
    }
    (void)callAniFunction("AniReset", 0);
    // This check sees the own script only, so an OnChangeSkin found just in the common script is
    // not run; AniReset above may come from either.
    if (hasAniFunction("OnChangeSkin")) {
        (void)callAniFunction("OnChangeSkin", 0);
    }
    // The worn-costume flags follow the model now worn.
    if (const AttachEquipTable* table = app != nullptr ? app->getTables().attachEquip : nullptr) {
        // The character's old flags are cleared before the one for the new costume is set; the
        // other way round would wipe it.
        table->clearWornFlags(m_chrId);
        table->setWornFlag(m_chrId, m_modelName, kCostumeSlot);
    }
}

bool CharWork::changeSkin(const char* modelName, bool stopThreads) {
    if (!swapModel(modelName, stopThreads)) {
        return false;
    }
    rebindModelParts();
    (void)prepareNewModel();
    finishSkinChange(false);
    m_gatherAssetsOnly = 0;
    return true;
}
