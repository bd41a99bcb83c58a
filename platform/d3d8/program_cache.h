#pragma once
// Linked GLSL programs by key, with their uniform locations and the
// versions of the uniform groups last uploaded to each.
#include "platform/d3d8/pixel_shader.h"
#include "platform/d3d8/program_key.h"

#include <GL/glew.h>

#include <memory>
#include <unordered_map>

enum EUniform
{
    kUWorldViewProj,
    kUWorldView,
    kUNormalMatrix,
    kUViewport,
    kUPoint,
    kUPointScale,
    kUFog,
    kUMaterial,
    kUPower,
    kUAmbient,
    kULightDiffuse,
    kULightSpecular,
    kULightAmbient,
    kULightPosition,
    kULightDirection,
    kULightAttenuation,
    kULightSpot,
    kUTFactor,
    kUFogColor,
    kUAlphaRef,
    kUPsConst,
    kUniformCount
};

enum EUniformGroup
{
    kGroupTransform,
    kGroupViewport,
    kGroupPoint,
    kGroupFog,
    kGroupMaterial,
    kGroupLights,
    kGroupTFactor,
    kGroupAlphaRef,
    kGroupPixelConstants,
    kGroupCount
};

struct CProgram
{
    GLuint m_nName = 0; // 0 when it did not build: draws with it are skipped
    GLint m_aLocation[kUniformCount] = {};
    uint64_t m_aVersion[kGroupCount] = {};
    uint32_t m_nPixelShader = 0;
};

class CProgramCache
{
public:
    CProgramCache() = default;
    CProgramCache(const CProgramCache&) = delete;
    CProgramCache& operator=(const CProgramCache&) = delete;
    ~CProgramCache() { Clear(); }

    CProgram* Get(const CProgramKey& key, const CPixelShaderCode* pixelShader);
    void ForgetPixelShader(uint32_t serial);
    void Clear();

private:
    std::unique_ptr<CProgram> Build(const CProgramKey& key, const CPixelShaderCode* pixelShader);

    std::unordered_map<CProgramKey, std::unique_ptr<CProgram>, CProgramKeyHash> m_mapPrograms;
};
