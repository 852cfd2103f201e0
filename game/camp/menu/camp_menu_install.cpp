// The camp menu's behaviour as the field's camp menu reaches it.
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_services.h"

namespace {

// Forwards each of the menu's page calls to the CampMenu passed in and keeps no state, so one
// static object serves any menu; installing hands its address to CampMenu::setPages and
// uninstalling hands over null.
class CampMenuBehaviour : public CampMenuPages {
public:
    int create(CampMenu& menu) override { return menu.create(); }
    void open(CampMenu& menu, std::int32_t kind, std::uint32_t flags) override { menu.openMenu(kind, flags); }
    void update(CampMenu& menu, float dt) override { menu.updateFrame(dt); }
    void render(CampMenu& menu) override { menu.renderFrame(); }
    void render3D(CampMenu& menu) override { menu.renderFrame3D(); }
    int releaseResources(CampMenu& menu) override { return menu.releaseResources(); }
};

CampMenuBehaviour s_behaviour;

}  // namespace

void installCampMenu() { CampMenu::setPages(&s_behaviour); }

void uninstallCampMenu() { CampMenu::setPages(nullptr); }
