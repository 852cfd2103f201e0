// The platform-independent part of a shader pass: its programs, one per
// stage, any of which may be none.
#pragma once

namespace Zizuz {
namespace PRendering {

class PShaderProgramBase;

class PShaderPassBase {
public:
    PShaderProgramBase* m_vertexProgram = nullptr;
    PShaderProgramBase* m_fragmentProgram = nullptr;
    PShaderProgramBase* m_geometryProgram = nullptr;
    PShaderProgramBase* m_computeProgram = nullptr;
    PShaderProgramBase* m_hullProgram = nullptr;
    PShaderProgramBase* m_domainProgram = nullptr;
};

}  // namespace PRendering
}  // namespace Zizuz
