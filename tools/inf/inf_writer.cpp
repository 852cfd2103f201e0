/*
 * Turns a line-based text source into a Document, checks its names and writes it out as XML.
 * parseSource fills the element list, findUnknownName looks each name up in the table its Schema
 * selects, and writeDocument emits the elements in stored order while applying the requested
 * damage. Neither parsing nor writing consults the element tables, so a caller that wants unknown
 * names refused has to run the check between the two. The tables are static, built on first use
 * and not changed afterwards.
 */
#include "tools/inf/inf_writer.h"

#include <cstdio>
#include <sstream>

#include "engine/core/ascii_case.h"
#include "tools/common/text_output.h"

namespace InfTool {
namespace {

struct ElementNames {
    const char* element;
    // Empty: any attribute.
    std::vector<const char*> attributes;
};

const std::vector<ElementNames>& settingsNames() {
    static const std::vector<ElementNames> names = {
        {"BBCollision",
         {"shapeType", "rigidType", "collisionGroup", "param0", "param1", "param2", "offsetX", "offsetY", "offsetZ",
          "scaleX", "scaleY", "scaleZ", "upAxis", "dynamicFriction", "staticFriction", "createNodeInfo"}},
        {"BBClipBound", {"shapeType", "param0", "param1", "param2", "offsetX", "offsetY", "offsetZ", "scale", "attachPoint"}},
        {"breakObjType", {"type", "breakSE1", "breakSE2", "checkDist", "checkAngle"}},
        {"receiveShadow", {"enable"}},
        {"obj_attr", {"is_no_cull"}},
        {"tbox_marker_param", {"offset"}},
        {"attach_light", {"node", "color", "range", "flag"}},
        {"Animation", {"animName", "start", "end", "offset", "loop", "reverse", "soundId", "timescale"}},
        {"PlayAnime", {"animName", "randomFrameShift"}},
        {"draw_order", {"name", "value"}},
        {"glass_bias", {"name"}},
        {"node_param",
         {"name", "param0", "param1", "northDir", "blockFAttack", "water", "passPlayer", "passHorse", "passMonster",
          "monsterLostTarget", "rideHorseNG", "cameraSlope", "slip", "mapcamera", "minimapIconOffset",
          "collisionGroup", "shapeType", "rigidType", "attachPoint", "offsetY", "disableHit", "billboard",
          "billboardPitchLimit", "controlJoint", "controlJointAnime", "controlHair", "controlUniqueJoint",
          "uniqueJointOffsetRot", "pitch_upRate", "pitch_downRate", "offsetY_upRate", "offsetY_downRate",
          "offsetY_leftRate", "offsetY_rightRate", "springJoint", "springJointCalcType", "springJointRotType",
          "springJointGravity", "springJointWind", "springJointStrength", "springJointDamper", "springJointBlend",
          "springJointForceScale", "springJointWindFreq", "springJointAngleLimit", "springJointAngleLimitAxis",
          "springJointConstraint"}},
        {"ik_joint", {"goalName", "rootName"}},
        {"ik_param", {"goalName", "jointName", "angleLimitMin", "angleLimitMax", "forceAngle", "blend"}},
        // The material-animation builder takes the whole element.
        {"material_anim_set", {}},
        {"sound", {"id", "frame", "clip"}},
        // The character's elements.
        {"chr_head_type", {"type", "maxAngleUp", "maxAngleDown", "maxAngleRight", "maxAngleLeft", "nameOffset", "comment"}},
        {"chr_stand_type", {"type", "point1", "point2"}},
        {"foot_ik", {"type", "name", "offset", "forceAngle", "attachTarget", "parentIk"}},
    };
    return names;
}

const std::vector<ElementNames>& particleNames() {
    static const std::vector<ElementNames> names = {
        {"particle", {"id", "loop", "attach", "kill", "y_only", "z_bias"}},
        {"tex", {"xy", "wh", "blend"}},
        {"time", {"min", "max"}},
        {"pos", {"type", "radius", "top", "bottom"}},
        {"vec", {"type", "radius", "dir"}},
        {"spd", {"p0", "p1", "interp"}},
        {"force", {"gravity", "wind"}},
        {"scl", {"p0", "p1", "interp", "rand"}},
        {"rot", {"p0", "p1", "interp", "rand"}},
        {"rgb", {"p0", "p1", "interp"}},
        {"alpha", {"val", "in", "out", "interp"}},
    };
    return names;
}

// Folds ASCII case, so a source may write "TEX" for "tex"; element, attribute and text-name
// lookups all compare through here.
bool same(const std::string& a, const char* b) { return Zizuz::compareFoldingAsciiCase(a.c_str(), b) == 0; }

const ElementNames* findElement(Schema schema, const std::string& element) {
    // Both table functions return a reference, so the loop runs over the static table itself and
    // the returned pointer stays valid after the call. With a table returned by value it would
    // dangle.
    for (const ElementNames& names : schema == Schema::Settings ? settingsNames() : particleNames()) {
        if (same(element, names.element)) {
            return &names;
        }
    }
    return nullptr;
}

std::string formatNumber(double value) {
    char buffer[64];
    // Keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", while 1234567 gives
    // "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

}  // namespace

Element& Element::attr(const std::string& n, double value) { return attr(n, formatNumber(value)); }

Element& Element::attr(const std::string& n, std::initializer_list<double> values) {
    std::string text;
    for (const double value : values) {
        // The separator depends on text still being empty, which works because formatNumber gives
        // at least one character. The values 1, 0.5 and 2 become "1, 0.5, 2"; an empty list stores
        // an empty value.
        text += (text.empty() ? "" : ", ") + formatNumber(value);
    }
    return attr(n, text);
}

bool isKnownElement(Schema schema, const std::string& element) { return findElement(schema, element) != nullptr; }

bool isKnownAttribute(Schema schema, const std::string& element, const std::string& attribute) {
    const ElementNames* names = findElement(schema, element);
    if (names == nullptr) {
        return false;
    }
    // Reached for a known element alone, so an empty list accepts any attribute name here while an
    // unknown element was already refused above.
    if (names->attributes.empty()) {
        return true;
    }
    for (const char* known : names->attributes) {
        if (same(attribute, known)) {
            return true;
        }
    }
    return false;
}

// Decides by the attribute's name alone, whatever element it stands in. The particle table shares
// no name with this list, so stretching and the 0xFF byte leave a document of known particle names
// unchanged.
bool isTextAttribute(const std::string& attribute) {
    static const char* const kTexts[] = {"name",     "animName", "clip",     "attachPoint", "node",
                                         "goalName", "jointName", "rootName", "mapcamera",   "springJointConstraint",
                                         "attachTarget", "parentIk"};
    for (const char* text : kTexts) {
        if (same(attribute, text)) {
            return true;
        }
    }
    return false;
}

std::string findUnknownName(Schema schema, const Document& document) {
    for (const Element& e : document.elements) {
        // The element's name is tested before its attributes, so an unknown element is reported by
        // itself. An unknown attribute "colour" on a known "tex" comes back as "tex.colour".
        if (!isKnownElement(schema, e.name)) {
            return e.name;
        }
        for (const auto& [name, value] : e.attributes) {
            (void)value;
            if (!isKnownAttribute(schema, e.name, name)) {
                return e.name + "." + name;
            }
        }
    }
    return "";
}

std::string writeDocument(const Document& document, const Damage& damage) {
    // The root, element and attribute names go out exactly as stored; escaping is applied to the
    // attribute values.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + document.root + ">\n";
    bool damagedUtf8 = false;
    for (const Element& e : document.elements) {
        out += "  <" + e.name;
        for (const auto& [name, value] : e.attributes) {
            std::string text = ZizuzTools::xmlEscaped(value);
            if (isTextAttribute(name)) {
                // Lengths are compared after escaping. The test also keeps the unsigned
                // subtraction from wrapping: "abc" with 8 gains five 'x', and a value already that
                // long stays as it is.
                if (damage.overlongTexts > text.size()) {
                    text.append(damage.overlongTexts - text.size(), 'x');
                }
                // Comes after the stretching, so the first text value ends up one byte longer than
                // the requested length. The flag lives outside both loops, which limits the byte
                // to one value in the whole document.
                if (damage.badUtf8 && !damagedUtf8) {
                    text.insert(text.begin(), '\xFF');
                    damagedUtf8 = true;
                }
            }
            out += " " + name + "=\"" + text + "\"";
        }
        out += "/>\n";
    }
    if (!damage.unclosed) {
        out += "</" + document.root + ">\n";
    }
    // Runs last, so the offset counts bytes of the finished text, including the declaration, any
    // stretching and the closing tag. 0 leaves an empty output; an offset at or past the end
    // changes nothing.
    if (damage.cutAt >= 0 && static_cast<std::size_t>(damage.cutAt) < out.size()) {
        out.resize(static_cast<std::size_t>(damage.cutAt));
    }
    return out;
}

namespace {

// Splits "a=b c="d e"" into pairs; false on a value left open or a missing '='.
bool splitAttributes(const std::string& rest, Element& e) {
    std::size_t at = 0;
    while (at < rest.size()) {
        while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t')) {
            ++at;
        }
        // Blanks at the end of the line finish the loop here; without this test they would be
        // taken for a name with no '='.
        if (at >= rest.size()) {
            break;
        }
        const std::size_t equals = rest.find('=', at);
        if (equals == std::string::npos) {
            return false;
        }
        const std::string name = rest.substr(at, equals - at);
        at = equals + 1;
        std::string value;
        if (at < rest.size() && rest[at] == '"') {
            // The value ends at the next quote, so a quoted text cannot hold one. No blank is
            // needed after it: a="1"b=2 gives two pairs.
            const std::size_t close = rest.find('"', at + 1);
            if (close == std::string::npos) {
                return false;
            }
            value = rest.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            // An unquoted value may hold '=' and may be empty: in "a= b=2" the name a gets an
            // empty value.
            const std::size_t end = rest.find_first_of(" \t", at);
            value = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? rest.size() : end;
        }
        // The name is everything up to the next '=', so a stray word joins the name after it: "x
        // y=1" gives "x y", which the blank in it rejects.
        if (name.empty() || name.find_first_of(" \t\"") != std::string::npos) {
            return false;
        }
        e.attr(name, value);
    }
    return true;
}

}  // namespace

// Appends to the document it is given, and on failure the elements of the earlier lines stay in
// it. error may be null, in which case the line at fault is not reported.
bool parseSource(const std::string& text, Document& document, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the source.
        ++number;
        const std::size_t start = line.find_first_not_of(" \t");
        // '#' counts as a comment sign just as the first non-blank character; later in a line it
        // belongs to a name or value.
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        const std::size_t end = line.find_first_of(" \t", start);
        const std::string name = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string rest = end == std::string::npos ? "" : line.substr(end);
        // Matched with exact case and accepted on any line; the last root line that gives a name
        // wins, and one without a name keeps the current root.
        if (name == "root") {
            const std::size_t first = rest.find_first_not_of(" \t");
            if (first != std::string::npos) {
                // With no blank after the name the search gives npos, and npos - first is still
                // larger than the text left, so substr takes the rest.
                document.root = rest.substr(first, rest.find_first_of(" \t", first) - first);
            }
            continue;
        }
        Element element(name);
        if (!splitAttributes(rest, element)) {
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + ": " + line;
            }
            return false;
        }
        document.elements.push_back(std::move(element));
    }
    return true;
}

}  // namespace InfTool
