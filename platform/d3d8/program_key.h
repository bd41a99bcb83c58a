#pragma once
// What decides the GLSL program that draws with the device's states: the
// vertex layout, lighting, fog, points, the texture stages (or the pixel
// shader) and the alpha test. Equal keys draw alike.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

constexpr unsigned kMaxLights = 8;
constexpr unsigned kKeyStages = 8;

enum : uint8_t
{
    kSourceMaterial = 0,
    kSourceDiffuse = 1,
    kSourceSpecular = 2,
};

enum : uint8_t
{
    kFogOff = 0,
    kFogVertex = 1,   // per vertex from the view-space distance
    kFogTable = 2,    // per pixel from w or depth
    kFogSpecular = 3, // the specular colour's alpha
};

struct CStageKey
{
    uint8_t m_nColorOp;
    uint8_t m_aColorArg[3]; // arguments 0, 1, 2 with their modifiers
    uint8_t m_nAlphaOp;
    uint8_t m_aAlphaArg[3];
    uint8_t m_bResultTemp;
    uint8_t m_bTexture; // a texture is set on the stage
};

struct CProgramKey
{
    uint32_t m_nPixelShader; // serial of the pixel shader, 0 for the stages

    uint8_t m_bPretransformed;
    uint8_t m_bNormal;
    uint8_t m_bDiffuse;
    uint8_t m_bSpecular;
    uint8_t m_bPointSize;
    uint8_t m_nCoordMask;            // stages that get texture coordinates
    uint8_t m_aCoordSet[kKeyStages]; // their vertex set, 0xFF when the vertex has none

    uint8_t m_bLighting;
    uint8_t m_nLights;
    uint8_t m_aLightType[kMaxLights];
    uint8_t m_nDiffuseSource;
    uint8_t m_nAmbientSource;
    uint8_t m_nSpecularSource;
    uint8_t m_nEmissiveSource;
    uint8_t m_bSpecularEnable;
    uint8_t m_bLocalViewer;
    uint8_t m_bNormalize;

    uint8_t m_nFog;
    uint8_t m_nFogMode; // D3DFOG_EXP, EXP2 or LINEAR for vertex and table fog
    uint8_t m_bRangeFog;
    uint8_t m_bFogDepth; // table fog from depth (no perspective) instead of w

    uint8_t m_bPointSprite;
    uint8_t m_bPointScale;
    uint8_t m_bFlat;
    uint8_t m_nAlphaFunc; // D3DCMP_ALWAYS when the test is off
    uint8_t m_nStages;
    CStageKey m_aStage[kKeyStages];

    CProgramKey() { std::memset(this, 0, sizeof *this); }
    bool operator==(const CProgramKey& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
    bool operator!=(const CProgramKey& other) const { return !(*this == other); }
};
static_assert(std::has_unique_object_representations_v<CProgramKey>, "keys compare as bytes");

struct CProgramKeyHash
{
    size_t operator()(const CProgramKey& key) const
    {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&key);
        uint64_t hash = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof key; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        return static_cast<size_t>(hash);
    }
};
