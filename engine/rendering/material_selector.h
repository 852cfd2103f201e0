// Material selectors: which material a mesh segment is drawn with, either
// through a material set by the segment's material index or one material
// for every segment. Built on the stack for a draw; they own nothing.
#pragma once

namespace Zizuz {

namespace PGeometry {
class PMaterialSet;
class PMeshSegment;
}  // namespace PGeometry

namespace PRendering {

class PMaterial;

class PMaterialSelectorBase {
public:
    // The material of one segment, or null.
    virtual PMaterial* selectMaterial(const PGeometry::PMeshSegment& segment) = 0;
    virtual ~PMaterialSelectorBase() = default;
};

class PMaterialSelectorMaterialSet : public PMaterialSelectorBase {
public:
    // The set must not be null while the selector is used.
    explicit PMaterialSelectorMaterialSet(PGeometry::PMaterialSet* set) : m_materialSet(set) {}
    // The set's entry at the segment's material index; null beyond the set.
    PMaterial* selectMaterial(const PGeometry::PMeshSegment& segment) override;

    PGeometry::PMaterialSet* m_materialSet;
};

class PMaterialSelectorSingleMaterial : public PMaterialSelectorBase {
public:
    explicit PMaterialSelectorSingleMaterial(PMaterial* material) : m_material(material) {}
    PMaterial* selectMaterial(const PGeometry::PMeshSegment&) override { return m_material; }

    PMaterial* m_material;
};

}  // namespace PRendering
}  // namespace Zizuz
