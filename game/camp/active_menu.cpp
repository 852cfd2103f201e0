#include "game/camp/active_menu.h"

namespace {

FieldHudMaker g_maker = nullptr;
FieldHudReleaser g_releaser = nullptr;

}  // namespace

void setFieldHudMaker(FieldHudMaker maker, FieldHudReleaser releaser) {
    g_maker = maker;
    g_releaser = releaser;
}

FieldHudMaker getFieldHudMaker() { return g_maker; }

FieldHudReleaser getFieldHudReleaser() { return g_releaser; }
