// The field's pick-up particle definitions.
#include "tools/inf/field_particle_presets.h"

namespace InfTool {

// These names are repeated by hand in kLooks, from which the document is built. A new definition
// needs an entry at the same place in both, and the array size changed here and in the header.
const char* const kFieldParticleIds[13] = {"dropitem_main",  "dropitem_sub",  "dropitem_sub2", "ap_main",
                                           "ap_sub",         "cp_main",       "cp_sub",        "getitem_main",
                                           "getitem_sub",    "getitem_sub2",  "charge_ap_main", "charge_ap_sub",
                                           "charge_ap_sub2"};

namespace {

// One row for each definition; size serves as both width and height.
struct Look {
    const char* id;
    double life;
    double speed;
    double size;
    double red;
    double green;
    double blue;
    // Main glows stay on their emitter; sparks are left behind.
    bool attach;
};

// Rows with attach set have speed 0, the others a speed above 0. Sizes differ widely between
// kinds: 0.4 for dropitem_main, 24 for ap_main.
const Look kLooks[] = {
    {"dropitem_main", 1.0, 0.0, 0.4, 1.0, 0.9, 0.3, true}, {"dropitem_sub", 0.5, 0.3, 0.15, 1.0, 0.8, 0.2, false},
    {"dropitem_sub2", 0.3, 0.1, 0.08, 1.0, 1.0, 0.6, false}, {"ap_main", 1.0, 0.0, 24.0, 0.3, 1.0, 0.4, true},
    {"ap_sub", 0.4, 20.0, 10.0, 0.4, 1.0, 0.5, false},     {"cp_main", 1.0, 0.0, 24.0, 1.0, 0.4, 0.2, true},
    {"cp_sub", 0.4, 20.0, 10.0, 1.0, 0.5, 0.3, false},     {"getitem_main", 0.6, 0.0, 0.6, 1.0, 1.0, 0.8, true},
    {"getitem_sub", 0.6, 1.0, 0.2, 1.0, 0.9, 0.4, false},  {"getitem_sub2", 0.4, 0.5, 0.1, 1.0, 1.0, 1.0, false},
    {"charge_ap_main", 1.0, 0.0, 24.0, 0.2, 0.9, 1.0, true}, {"charge_ap_sub", 0.5, 20.0, 10.0, 0.3, 0.9, 1.0, false},
    {"charge_ap_sub2", 0.4, 30.0, 6.0, 0.5, 1.0, 1.0, false},
};

}  // namespace

Document fieldParticleDocument() {
    Document document;
    document.root = "SimpleParticle";
    for (const Look& look : kLooks) {
        // The elements that follow are added to the document, not to this one, so their order
        // after it is what groups them. The reference is last used before the next add.
        Element& particle = document.add("particle").attr("id", look.id);
        if (look.attach) {
            particle.attr("attach", 1);
        }
        document.add("tex").attr("xy", {0.0, 0.0}).attr("wh", {16.0, 16.0}).attr("blend", "add");
        // Equal bounds give a fixed life, such as 0.5 for dropitem_sub.
        document.add("time").attr("min", look.life).attr("max", look.life);
        document.add("vec").attr("type", "sphere").attr("radius", 0.0).attr("dir", {0.0, 1.0, 0.0});
        // Speed is the one pair whose ends can differ: ap_sub gets 20 and 0, while size and colour
        // below repeat the same value.
        document.add("spd").attr("p0", look.speed).attr("p1", 0.0);
        document.add("scl").attr("p0", {look.size, look.size}).attr("p1", {look.size, look.size});
        document.add("rgb").attr("p0", {look.red, look.green, look.blue}).attr("p1", {look.red, look.green, look.blue});
        document.add("alpha").attr("val", 1.0);
    }
    return document;
}

}  // namespace InfTool
