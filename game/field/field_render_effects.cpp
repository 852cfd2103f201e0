// The effect manager's part of the field frame: the field camera is its
// draw camera (culling on), its draw lists are collected once a frame
// before any is drawn, and each pass draws its group of the lists.
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

namespace {

const char* const kGroupSteps[kEffectDrawListCount] = {
    "effectGroup:0", "effectGroup:1",  "effectGroup:2",  "effectGroup:3",  "effectGroup:4",
    "effectGroup:5", "effectGroup:6",  "effectGroup:7",  "effectGroup:8",  "effectGroup:9",
    "effectGroup:10", "effectGroup:11", "effectGroup:12", "effectGroup:13", "effectGroup:14"};

}  // namespace

void FieldMap::setEffectDrawCamera() {
    if (app == nullptr) {
        return;
    }
    KX3EffectMgr& effects = app->getEffectMgr();
    effects.setEffectCamera(&cameraMngr, true);
    effects.updateBillboardMatrix();
}

void FieldMap::buildEffectDrawLists() {
    noteStep("buildEffectDrawLists");
    if (app != nullptr) {
        app->getEffectMgr().collectDrawLists();
    }
}

void FieldMap::drawEffectGroup(std::uint32_t group) {
    if (group >= kEffectDrawListCount) {
        return;
    }
    noteStep(kGroupSteps[group]);
    if (app != nullptr) {
        app->getEffectMgr().drawList(group);
    }
}
