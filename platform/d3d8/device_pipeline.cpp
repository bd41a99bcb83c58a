/*
 * Turns Direct3D 8 device state into OpenGL state, a shader program and its uniforms just before a
 * draw. PrepareDraw drives the rest: it applies the fixed state whose dirty bits are set, binds
 * textures, then describes the current state as a CProgramKey and asks m_programs for the matching
 * program. BuildProgramKey also fills m_listKeyLights, which UploadUniforms reads, so the key has
 * to be built before the lights are uploaded. Uniforms are sent by group, comparing version
 * counters in the device with those kept in the program. The free functions at the top translate
 * single Direct3D values and are shared by these steps.
 */
#include "platform/d3d8/buffers.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/device_caps.h"
#include "platform/d3d8/float_bits.h"
#include "platform/d3d8/program_source.h"
#include "platform/d3d8/texture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Colour values for the shaders; NaN (a flag word stored in a colour, say)
// reads as 0.
float Finite(float value)
{
    // Infinities pass through unchanged; NaN alone is replaced.
    return std::isnan(value) ? 0.0f : value;
}

// Unpacks a D3DCOLOR, which is laid out as 0xAARRGGBB, into r, g, b, a order in the range 0 to 1.
// For example 0x80FF0000 gives 1, 0, 0 and 128 / 255, about 0.502.
void ColorOf(D3DCOLOR color, float* rgba)
{
    rgba[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>(color & 0xFF) / 255.0f;
    rgba[3] = static_cast<float>(color >> 24) / 255.0f;
}

// Float colours are not clamped, so components above 1 or below 0 reach the shader as they are.
void ColorValueOf(const D3DCOLORVALUE& color, float* rgba)
{
    rgba[0] = Finite(color.r);
    rgba[1] = Finite(color.g);
    rgba[2] = Finite(color.b);
    rgba[3] = Finite(color.a);
}

// Direct3D multiplies row vectors from the left, so the product applies a first and b second. The
// result is built in a local, which lets the caller assign it over one of the operands.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX c;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            c.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return c;
}

// The BOTH... values have no single GL factor and fall to the default here; ApplyBlend replaces
// both factors for them afterwards.
GLenum BlendFactor(DWORD blend)
{
    switch (blend)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// A value outside the known comparisons passes everything, the same as D3DCMP_ALWAYS.
GLenum Comparison(DWORD function)
{
    switch (function)
    {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

GLenum StencilOperation(DWORD op)
{
    switch (op)
    {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    // GL_INCR and GL_DECR stop at the ends of the range, so they match the SAT operations; the
    // plain Direct3D INCR and DECR wrap round and need the _WRAP forms below.
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

GLint Address(DWORD mode)
{
    switch (mode)
    {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
        return GL_MIRROR_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// A vertex colour is chosen only if colour vertices are switched on and the vertex format really
// holds that colour. With D3DMCS_COLOR1 and no diffuse in the vertex the result is the material,
// so the shader is not asked for an attribute that is disabled.
uint8_t MaterialSource(DWORD source, bool colorVertex, bool diffuse, bool specular)
{
    if (colorVertex && source == D3DMCS_COLOR1 && diffuse)
        return kSourceDiffuse;
    if (colorVertex && source == D3DMCS_COLOR2 && specular)
        return kSourceSpecular;
    return kSourceMaterial;
}
} // namespace

// Describes the current vertex layout to the vertex array object. The work is skipped while the
// FVF code equals the one last described, since the same code gives the same layout. The buffer
// attached to binding 0 is not touched here.
void CDirect3DDevice8::BindVertexFormat()
{
    if (!m_bLayoutValid || m_nBoundFormat == m_layout.m_nFvf)
        return;
    m_nBoundFormat = m_layout.m_nFvf;
    const GLuint vao = m_gl.Vao();
    struct CAttribute
    {
        // Byte offset inside the vertex; a negative value means the vertex has no such element.
        int m_nOffset;
        GLint m_nSize;
        GLenum m_eType;
        GLboolean m_bNormalized;
    };
    // The index in this table is the attribute location: 0 position, 1 normal, 2 diffuse, 3
    // specular, 4 point size, then the texture sets from 5. A pretransformed position has a fourth
    // component, the reciprocal w. D3DCOLOR bytes lie in memory as B, G, R, A, so the colours use
    // GL_BGRA as their size, which GL accepts only with normalized data.
    CAttribute attributes[5 + kMaxTextureSets] = {
        {0, m_layout.m_bPretransformed ? 4 : 3, GL_FLOAT, GL_FALSE},
        {m_layout.m_nNormal, 3, GL_FLOAT, GL_FALSE},
        {m_layout.m_nDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE},
        {m_layout.m_nSpecular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE},
        {m_layout.m_nPointSize, 1, GL_FLOAT, GL_FALSE},
    };
    // Sets beyond the layout's count get offset -1, so the loop below disables them. With two
    // sets, locations 5 and 6 are enabled and those from 7 on are switched off.
    for (UINT i = 0; i < kMaxTextureSets; ++i)
        attributes[5 + i] = CAttribute{i < m_layout.m_nTextureSets ? m_layout.m_aTexture[i] : -1,
                                       static_cast<GLint>(m_layout.m_aTextureSize[i]), GL_FLOAT, GL_FALSE};
    for (GLuint location = 0; location < 5 + kMaxTextureSets; ++location)
    {
        const CAttribute& attribute = attributes[location];
        if (attribute.m_nOffset < 0)
        {
            // Needed because the vertex array object keeps its state: an attribute enabled for the
            // previous format would otherwise still be fetched.
            glDisableVertexArrayAttrib(vao, location);
            continue;
        }
        glEnableVertexArrayAttrib(vao, location);
        glVertexArrayAttribFormat(vao, location, attribute.m_nSize, attribute.m_eType,
                                  attribute.m_bNormalized, static_cast<GLuint>(attribute.m_nOffset));
        glVertexArrayAttribBinding(vao, location, 0);
    }
}

void CDirect3DDevice8::ApplyBlend()
{
    const DWORD* rs = m_state.m_aRender;
    m_gl.Enable(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != FALSE);
    GLenum source = BlendFactor(rs[D3DRS_SRCBLEND]);
    GLenum destination = BlendFactor(rs[D3DRS_DESTBLEND]);
    // These two source values set both factors at once, so D3DRS_DESTBLEND is ignored for them.
    if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA)
    {
        source = GL_SRC_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
    }
    else if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA)
    {
        source = GL_ONE_MINUS_SRC_ALPHA;
        destination = GL_SRC_ALPHA;
    }
    m_gl.BlendFunc(source, destination);
    // Indexed directly by the D3DBLENDOP value. The enumeration starts at 1 with ADD, so entry 0
    // is a filler that also adds; values past MAX fall back to adding in the call below.
    static const GLenum kEquations[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                        GL_MIN,      GL_MAX};
    const DWORD op = rs[D3DRS_BLENDOP];
    m_gl.BlendEquation(op <= D3DBLENDOP_MAX ? kEquations[op] : GL_FUNC_ADD);
}

void CDirect3DDevice8::ApplyDepth()
{
    const DWORD* rs = m_state.m_aRender;
    // Without a depth buffer the test is switched off whatever the render state says. GL also
    // stops depth writes while the test is off, so the mask set below matters only when it is on.
    const bool test = rs[D3DRS_ZENABLE] != D3DZB_FALSE && m_backBuffer.HasDepthStencil();
    m_gl.Enable(GL_DEPTH_TEST, test);
    m_gl.DepthFunc(Comparison(rs[D3DRS_ZFUNC]));
    m_gl.DepthMask(rs[D3DRS_ZWRITEENABLE] != FALSE);
}

void CDirect3DDevice8::ApplyStencil()
{
    const DWORD* rs = m_state.m_aRender;
    m_gl.Enable(GL_STENCIL_TEST, rs[D3DRS_STENCILENABLE] != FALSE && m_backBuffer.HasDepthStencil());
    // The reference is cut to its low 8 bits, so 0x1FF is used as 0xFF.
    m_gl.StencilFunc(Comparison(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF),
                     rs[D3DRS_STENCILMASK]);
    m_gl.StencilOp(StencilOperation(rs[D3DRS_STENCILFAIL]), StencilOperation(rs[D3DRS_STENCILZFAIL]),
                   StencilOperation(rs[D3DRS_STENCILPASS]));
    m_gl.StencilMask(rs[D3DRS_STENCILWRITEMASK]);
}

void CDirect3DDevice8::ApplyRaster()
{
    const DWORD* rs = m_state.m_aRender;
    // Front faces are the clockwise ones (glFrontFace(GL_CW) at start).
    m_gl.Enable(GL_CULL_FACE, rs[D3DRS_CULLMODE] == D3DCULL_CW || rs[D3DRS_CULLMODE] == D3DCULL_CCW);
    // The face chosen matters only while culling is enabled above. As clockwise is front,
    // D3DCULL_CW removes front faces and D3DCULL_CCW removes back faces.
    m_gl.CullFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
    m_gl.PolygonMode(rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                     : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                               : GL_FILL);
    // A larger Z bias brings a surface nearer to the viewer, while a positive GL offset pushes it
    // away, hence the minus sign. A bias of 3 gives -3, and values above 16 count as 16. The
    // offset is enabled for filled polygons and stays off for a bias of 0.
    const DWORD bias = rs[D3DRS_ZBIAS];
    m_gl.Enable(GL_POLYGON_OFFSET_FILL, bias != 0);
    m_gl.PolygonOffset(-static_cast<float>(std::min<DWORD>(bias, 16)));
}

// Translates the texture stage states that describe sampling into one parameter set for the given
// stage. PrepareDraw calls it for stages marked in m_nSamplerDirty.
void CDirect3DDevice8::ApplySampler(UINT stage)
{
    const DWORD* ss = m_state.m_aStage[stage];
    CSamplerParameters parameters;
    parameters.m_aWrap[0] = Address(ss[D3DTSS_ADDRESSU]);
    parameters.m_aWrap[1] = Address(ss[D3DTSS_ADDRESSV]);
    parameters.m_aWrap[2] = Address(ss[D3DTSS_ADDRESSW]);
    // The filter values rise from none and point to linear, anisotropic and beyond, so a
    // comparison with D3DTEXF_LINEAR treats the higher kinds as linear too.
    const bool minLinear = ss[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
    parameters.m_nMinFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    // GL keeps the minifying and mipmap filters in one value, so the two states are combined.
    // Linear minifying with point mipmaps gives GL_LINEAR_MIPMAP_NEAREST; with no mipmap filter
    // the plain value above stays and just the base level is sampled.
    if (ss[D3DTSS_MIPFILTER] == D3DTEXF_POINT)
        parameters.m_nMinFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (ss[D3DTSS_MIPFILTER] >= D3DTEXF_LINEAR)
        parameters.m_nMinFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    parameters.m_nMagFilter = ss[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    const bool anisotropic =
        ss[D3DTSS_MINFILTER] == D3DTEXF_ANISOTROPIC || ss[D3DTSS_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    // Held between 1 and 16 when either filter is anisotropic: 0 becomes 1 and 32 becomes 16.
    // Otherwise 1 turns the effect off.
    parameters.m_fAnisotropy =
        anisotropic ? static_cast<float>(std::min<DWORD>(std::max<DWORD>(ss[D3DTSS_MAXANISOTROPY], 1), 16))
                    : 1.0f;
    ColorOf(ss[D3DTSS_BORDERCOLOR], parameters.m_aBorder);
    // The bias is a float whose bits are stored in a DWORD state, so it is reinterpreted rather
    // than converted.
    parameters.m_fLodBias = Finite(FloatOf(ss[D3DTSS_MIPMAPLODBIAS]));
    // D3DTSS_MAXMIPLEVEL names the most detailed level that may be used, which in GL is the
    // smallest level of detail. A value of 2 keeps levels 0 and 1 from being sampled.
    parameters.m_fMinLod = static_cast<float>(ss[D3DTSS_MAXMIPLEVEL]);
    m_gl.SamplerParameters(stage, parameters);
}

// Null means that no shader is selected and the texture stage states define the pixel colour.
const CPixelShaderCode* CDirect3DDevice8::CurrentPixelShader() const
{
    return m_state.m_nPixelShader != 0 ? m_pixelShaders.Find(m_state.m_nPixelShader) : nullptr;
}

// Writes just the fields that apply to the current state, so the caller must pass a fresh key:
// values left from an earlier use would make equal states compare as different. A state that
// changes the key has to set kDirtyProgram, or PrepareDraw will keep the old program. State that
// only alters uniform values does not belong here.
void CDirect3DDevice8::BuildProgramKey(CProgramKey* key)
{
    const DWORD* rs = m_state.m_aRender;
    const CVertexLayout& layout = m_layout;
    const bool pretransformed = layout.m_bPretransformed;
    key->m_bPretransformed = pretransformed;
    key->m_bNormal = layout.m_nNormal >= 0;
    key->m_bDiffuse = layout.m_nDiffuse >= 0;
    key->m_bSpecular = layout.m_nSpecular >= 0;
    key->m_bPointSize = layout.m_nPointSize >= 0;

    // Pretransformed vertices are already in screen space and carry their final colours, so
    // lighting is off for them regardless of the render state.
    const bool lighting = rs[D3DRS_LIGHTING] != FALSE && !pretransformed;
    key->m_bLighting = lighting;
    // Cleared even when lighting is off, so UploadUniforms then sees no lights.
    m_listKeyLights.clear();
    if (lighting)
    {
        // Enabled lights are packed into consecutive slots in map order, and those past kMaxLights
        // are dropped. If the enabled lights come as indexes 2 and 5, they take slots 0 and 1.
        // Slot i of m_aLightType, m_listKeyLights and the uniform arrays must mean the same light.
        for (const auto& entry : m_state.m_mapLights)
            if (entry.second.m_bEnabled && m_listKeyLights.size() < kMaxLights)
            {
                key->m_aLightType[m_listKeyLights.size()] = static_cast<uint8_t>(entry.second.m_light.Type);
                m_listKeyLights.push_back(entry.first);
            }
        key->m_nLights = static_cast<uint8_t>(m_listKeyLights.size());
        const bool colorVertex = rs[D3DRS_COLORVERTEX] != FALSE;
        key->m_nDiffuseSource =
            MaterialSource(rs[D3DRS_DIFFUSEMATERIALSOURCE], colorVertex, key->m_bDiffuse, key->m_bSpecular);
        key->m_nAmbientSource =
            MaterialSource(rs[D3DRS_AMBIENTMATERIALSOURCE], colorVertex, key->m_bDiffuse, key->m_bSpecular);
        key->m_nSpecularSource =
            MaterialSource(rs[D3DRS_SPECULARMATERIALSOURCE], colorVertex, key->m_bDiffuse, key->m_bSpecular);
        key->m_nEmissiveSource =
            MaterialSource(rs[D3DRS_EMISSIVEMATERIALSOURCE], colorVertex, key->m_bDiffuse, key->m_bSpecular);
        key->m_bLocalViewer = rs[D3DRS_LOCALVIEWER] != FALSE;
        key->m_bNormalize = rs[D3DRS_NORMALIZENORMALS] != FALSE;
    }
    key->m_bSpecularEnable = rs[D3DRS_SPECULARENABLE] != FALSE;

    // Table fog wins over vertex fog, and vertex fog does not apply to pretransformed vertices.
    // Such vertices with a vertex mode and no table mode fall through to the last case, which
    // needs a specular colour from lighting or from the vertex; without one the fog kind is not
    // set.
    if (rs[D3DRS_FOGENABLE] != FALSE)
    {
        const DWORD table = rs[D3DRS_FOGTABLEMODE], vertex = rs[D3DRS_FOGVERTEXMODE];
        if (table >= D3DFOG_EXP && table <= D3DFOG_LINEAR)
        {
            key->m_nFog = kFogTable;
            key->m_nFogMode = static_cast<uint8_t>(table);
            // With _34 at zero the projection does not carry view depth into w, as in an
            // orthographic view, so the key asks for fog by depth. This makes the key depend on
            // the projection matrix as well as on render states.
            key->m_bFogDepth = m_state.m_aTransform[kTransformProjection]._34 == 0.0f;
        }
        else if (vertex >= D3DFOG_EXP && vertex <= D3DFOG_LINEAR && !pretransformed)
        {
            key->m_nFog = kFogVertex;
            key->m_nFogMode = static_cast<uint8_t>(vertex);
            key->m_bRangeFog = rs[D3DRS_RANGEFOGENABLE] != FALSE;
        }
        else if (lighting || key->m_bSpecular)
            key->m_nFog = kFogSpecular;
    }
    // Sprites count for point lists alone, which is why PrepareDraw marks the program dirty when
    // drawing switches to or from points.
    key->m_bPointSprite = rs[D3DRS_POINTSPRITEENABLE] != FALSE && m_bPointDraw;
    key->m_bPointScale = rs[D3DRS_POINTSCALEENABLE] != FALSE;
    key->m_bFlat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    const DWORD alphaFunc = rs[D3DRS_ALPHAFUNC];
    // A disabled test and a function outside the range from NEVER to below ALWAYS both become
    // ALWAYS, so states that reject no pixel share one program.
    key->m_nAlphaFunc =
        rs[D3DRS_ALPHATESTENABLE] != FALSE && alphaFunc >= D3DCMP_NEVER && alphaFunc < D3DCMP_ALWAYS
            ? static_cast<uint8_t>(alphaFunc)
            : static_cast<uint8_t>(D3DCMP_ALWAYS);

    // One bit per stage whose texture coordinates the program reads.
    uint32_t coordMask = 0;
    const CPixelShaderCode* shader = CurrentPixelShader();
    if (shader != nullptr)
    {
        // The serial identifies the shader in the key, not the handle; DeletePixelShader finds the
        // affected programs by the same number. Stage operations are left out because a pixel
        // shader replaces them.
        key->m_nPixelShader = shader->m_nSerial;
        for (UINT stage = 0; stage < kKeyStages; ++stage)
            key->m_aStage[stage].m_bTexture =
                (shader->m_nSampleMask & (1u << stage)) != 0 && m_state.m_apTexture[stage] != nullptr;
        coordMask = shader->m_nCoordMask;
    }
    else
    {
        UINT count = 0;
        for (; count < kKeyStages; ++count)
        {
            const DWORD* ss = m_state.m_aStage[count];
            // The chain ends at the first disabled or unknown colour operation, even if later
            // stages are set. With MODULATE, DISABLE, ADD in stages 0 to 2 the count is 1.
            if (ss[D3DTSS_COLOROP] == D3DTOP_DISABLE || ss[D3DTSS_COLOROP] > D3DTOP_LERP)
                break;
            CStageKey& stage = key->m_aStage[count];
            stage.m_nColorOp = static_cast<uint8_t>(ss[D3DTSS_COLOROP]);
            stage.m_aColorArg[0] = static_cast<uint8_t>(ss[D3DTSS_COLORARG0]);
            stage.m_aColorArg[1] = static_cast<uint8_t>(ss[D3DTSS_COLORARG1]);
            stage.m_aColorArg[2] = static_cast<uint8_t>(ss[D3DTSS_COLORARG2]);
            stage.m_nAlphaOp = ss[D3DTSS_ALPHAOP] <= D3DTOP_LERP ? static_cast<uint8_t>(ss[D3DTSS_ALPHAOP])
                                                                 : static_cast<uint8_t>(D3DTOP_DISABLE);
            stage.m_aAlphaArg[0] = static_cast<uint8_t>(ss[D3DTSS_ALPHAARG0]);
            stage.m_aAlphaArg[1] = static_cast<uint8_t>(ss[D3DTSS_ALPHAARG1]);
            stage.m_aAlphaArg[2] = static_cast<uint8_t>(ss[D3DTSS_ALPHAARG2]);
            stage.m_bResultTemp = (ss[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP;
            stage.m_bTexture = m_state.m_apTexture[count] != nullptr;
            // Comes last in the loop because StageSamplesTexture looks at the stage key filled in
            // above. A bound texture that the operations do not use needs no coordinates.
            if (stage.m_bTexture && StageSamplesTexture(stage))
                coordMask |= 1u << count;
        }
        key->m_nStages = static_cast<uint8_t>(count);
    }
    key->m_nCoordMask = static_cast<uint8_t>(coordMask);
    for (UINT stage = 0; stage < kKeyStages; ++stage)
    {
        // The low word is the coordinate set; the high word holds flags for generated coordinates
        // and is masked off.
        const DWORD set = m_state.m_aStage[stage][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        // Stages that read no coordinates get 0, so their index cannot split otherwise equal keys.
        // A set the vertex lacks is marked 0xFF: with two sets in the layout, index 1 stays 1 and
        // index 3 becomes 0xFF.
        key->m_aCoordSet[stage] = (coordMask & (1u << stage)) == 0 ? 0
                                  : set < layout.m_nTextureSets    ? static_cast<uint8_t>(set)
                                                                   : static_cast<uint8_t>(0xFF);
    }
}

// Rebuilds the combined matrices once per transform version. The results live in the device, so
// several programs that upload the same version share one calculation.
void CDirect3DDevice8::UpdateDerivedTransforms()
{
    if (m_nDerivedVersion == m_aVersion[kGroupTransform])
        return;
    m_nDerivedVersion = m_aVersion[kGroupTransform];
    m_worldView = Multiply(m_state.m_aTransform[kTransformWorld], m_state.m_aTransform[kTransformView]);
    m_worldViewProjection = Multiply(m_worldView, m_state.m_aTransform[kTransformProjection]);
    // Normals go through the inverse transpose of the 3 x 3 part.
    const float(*a)[4] = m_worldView.m;
    // Cofactors of the first row, used both for the determinant and as the first row of the
    // result.
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // A matrix that cannot be inverted, such as one that scales an axis to zero, falls back to its
    // own 3 x 3 part, avoiding a division by zero that would fill the normals with NaN or
    // infinity.
    if (det == 0.0f || !std::isfinite(det))
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m_aNormalMatrix[i * 3 + j] = a[i][j];
        return;
    }
    // For a scale of 2 along x the determinant is 2 and the diagonal cofactors are 1, 2, 2, giving
    // 0.5, 1, 1. That keeps normals perpendicular to the stretched surface.
    const float inverse = 1.0f / det;
    // Cofactor matrix over the determinant: the inverse transpose itself.
    const float cofactor[3][3] = {
        {c00, c01, c02},
        {a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0],
         a[0][1] * a[2][0] - a[0][0] * a[2][1]},
        {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
         a[0][0] * a[1][1] - a[0][1] * a[1][0]},
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_aNormalMatrix[i * 3 + j] = cofactor[i][j] * inverse;
}

// Sends the uniform groups that changed since this program last received them. Uniform values stay
// in the program object, so each program keeps its own versions and catches up when it is used
// again.
void CDirect3DDevice8::UploadUniforms(CProgram& program)
{
    const GLuint name = program.m_nName;
    const GLint* location = program.m_aLocation;
    const DWORD* rs = m_state.m_aRender;
    // Records the new version as it answers, so a group must be uploaded right after a true
    // result; a second query would return false.
    auto stale = [&](EUniformGroup group)
    {
        if (program.m_aVersion[group] == m_aVersion[group])
            return false;
        program.m_aVersion[group] = m_aVersion[group];
        return true;
    };
    if (stale(kGroupTransform))
    {
        UpdateDerivedTransforms();
        // Matrices are passed without transposing, so a Direct3D row becomes a GLSL column. A row
        // vector times matrix in Direct3D is thus matrix times column vector in GLSL.
        glProgramUniformMatrix4fv(name, location[kUWorldViewProj], 1, GL_FALSE,
                                  &m_worldViewProjection.m[0][0]);
        glProgramUniformMatrix4fv(name, location[kUWorldView], 1, GL_FALSE, &m_worldView.m[0][0]);
        glProgramUniformMatrix3fv(name, location[kUNormalMatrix], 1, GL_FALSE, m_aNormalMatrix);
    }
    if (stale(kGroupViewport))
    {
        const D3DVIEWPORT8& v = m_state.m_viewport;
        // Width and height are raised to at least 1, so a shader that divides by them does not
        // meet zero.
        glProgramUniform4f(name, location[kUViewport], static_cast<float>(v.X), static_cast<float>(v.Y),
                           static_cast<float>(std::max<DWORD>(v.Width, 1)),
                           static_cast<float>(std::max<DWORD>(v.Height, 1)));
    }
    if (stale(kGroupPoint))
    {
        // The viewport height travels with the point values, so a viewport change must advance
        // kGroupPoint as well as kGroupViewport.
        glProgramUniform4f(name, location[kUPoint], Finite(FloatOf(rs[D3DRS_POINTSIZE])),
                           Finite(FloatOf(rs[D3DRS_POINTSIZE_MIN])),
                           std::min(Finite(FloatOf(rs[D3DRS_POINTSIZE_MAX])), kMaxPointSize),
                           static_cast<float>(m_state.m_viewport.Height));
        glProgramUniform3f(name, location[kUPointScale], Finite(FloatOf(rs[D3DRS_POINTSCALE_A])),
                           Finite(FloatOf(rs[D3DRS_POINTSCALE_B])), Finite(FloatOf(rs[D3DRS_POINTSCALE_C])));
    }
    if (stale(kGroupFog))
    {
        glProgramUniform4f(name, location[kUFog], Finite(FloatOf(rs[D3DRS_FOGSTART])),
                           Finite(FloatOf(rs[D3DRS_FOGEND])), Finite(FloatOf(rs[D3DRS_FOGDENSITY])), 0.0f);
        float color[4];
        ColorOf(rs[D3DRS_FOGCOLOR], color);
        glProgramUniform4fv(name, location[kUFogColor], 1, color);
    }
    if (stale(kGroupMaterial))
    {
        const D3DMATERIAL8& m = m_state.m_material;
        // Four colours in a row, in the order diffuse, ambient, specular, emissive, uploaded as
        // one array of four vectors.
        float values[16];
        ColorValueOf(m.Diffuse, values);
        ColorValueOf(m.Ambient, values + 4);
        ColorValueOf(m.Specular, values + 8);
        ColorValueOf(m.Emissive, values + 12);
        glProgramUniform4fv(name, location[kUMaterial], 4, values);
        glProgramUniform1f(name, location[kUPower], Finite(m.Power));
    }
    // Lights are sent in view space, so a new view matrix must advance this version too, as must a
    // change in the lights listed by BuildProgramKey.
    if (stale(kGroupLights))
    {
        float ambient[4];
        ColorOf(rs[D3DRS_AMBIENT], ambient);
        glProgramUniform4fv(name, location[kUAmbient], 1, ambient);
        const D3DMATRIX& view = m_state.m_aTransform[kTransformView];
        const size_t count = m_listKeyLights.size();
        float diffuse[kMaxLights][4], specular[kMaxLights][4], lightAmbient[kMaxLights][4];
        float position[kMaxLights][3], direction[kMaxLights][3], attenuation[kMaxLights][4],
            spot[kMaxLights][4];
        for (size_t i = 0; i < count; ++i)
        {
            const D3DLIGHT8& light = m_state.m_mapLights[m_listKeyLights[i]].m_light;
            ColorValueOf(light.Diffuse, diffuse[i]);
            ColorValueOf(light.Specular, specular[i]);
            ColorValueOf(light.Ambient, lightAmbient[i]);
            const D3DVECTOR& p = light.Position;
            const D3DVECTOR& d = light.Direction;
            for (int k = 0; k < 3; ++k)
            {
                // A position takes the translation row of the view matrix; a direction below does
                // not, since moving the camera does not turn it.
                position[i][k] = p.x * view.m[0][k] + p.y * view.m[1][k] + p.z * view.m[2][k] + view.m[3][k];
                direction[i][k] = d.x * view.m[0][k] + d.y * view.m[1][k] + d.z * view.m[2][k];
            }
            const float length =
                std::sqrt(direction[i][0] * direction[i][0] + direction[i][1] * direction[i][1] +
                          direction[i][2] * direction[i][2]);
            // A zero direction stays zero instead of being divided by its length.
            for (int k = 0; k < 3; ++k)
                direction[i][k] = length > 0.0f ? direction[i][k] / length : 0.0f;
            attenuation[i][0] = Finite(light.Attenuation0);
            attenuation[i][1] = Finite(light.Attenuation1);
            attenuation[i][2] = Finite(light.Attenuation2);
            attenuation[i][3] = Finite(light.Range);
            // Theta and Phi are full cone angles in radians, so half of each is the angle from the
            // axis. A cone of 60 degrees gives cos 30, about 0.866, which can be compared with a
            // dot product directly.
            spot[i][0] = std::cos(Finite(light.Theta) * 0.5f);
            spot[i][1] = std::cos(Finite(light.Phi) * 0.5f);
            spot[i][2] = Finite(light.Falloff);
            spot[i][3] = 0.0f;
        }
        // The arrays are filled for the first count entries only, so no more than that is sent.
        if (count > 0)
        {
            const GLsizei n = static_cast<GLsizei>(count);
            glProgramUniform4fv(name, location[kULightDiffuse], n, &diffuse[0][0]);
            glProgramUniform4fv(name, location[kULightSpecular], n, &specular[0][0]);
            glProgramUniform4fv(name, location[kULightAmbient], n, &lightAmbient[0][0]);
            glProgramUniform3fv(name, location[kULightPosition], n, &position[0][0]);
            glProgramUniform3fv(name, location[kULightDirection], n, &direction[0][0]);
            glProgramUniform4fv(name, location[kULightAttenuation], n, &attenuation[0][0]);
            glProgramUniform4fv(name, location[kULightSpot], n, &spot[0][0]);
        }
    }
    if (stale(kGroupTFactor))
    {
        float factor[4];
        ColorOf(rs[D3DRS_TEXTUREFACTOR], factor);
        glProgramUniform4fv(name, location[kUTFactor], 1, factor);
    }
    // The reference stays on the 0 to 255 scale, unlike the colours, which are divided by 255.
    if (stale(kGroupAlphaRef))
        glProgramUniform1f(name, location[kUAlphaRef], static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF));
    if (stale(kGroupPixelConstants))
        glProgramUniform4fv(name, location[kUPsConst], static_cast<GLsizei>(kPixelShaderConstants),
                            &m_state.m_aPixelConstants[0][0]);
}

// Brings GL in line with the device state for one draw. False means nothing may be drawn: the
// device is not operational, there is no valid vertex layout, or the program has no GL name.
bool CDirect3DDevice8::PrepareDraw(D3DPRIMITIVETYPE type)
{
    if (m_eLost != kOperational || !m_bLayoutValid)
        return false;
    MakeCurrent();
    const bool points = type == D3DPT_POINTLIST;
    // Point lists and other primitives differ in the key only through sprites, so without sprites
    // the program is kept.
    if (points != m_bPointDraw)
    {
        m_bPointDraw = points;
        if (m_state.m_aRender[D3DRS_POINTSPRITEENABLE] != FALSE)
            m_nDirty |= kDirtyProgram;
    }
    // A copy is enough for the fixed state below. The program bit is read from m_nDirty itself,
    // because the texture step can still set it.
    const uint32_t dirty = m_nDirty;
    if ((dirty & kDirtyInput) != 0)
        BindVertexFormat();
    if ((dirty & kDirtyBlend) != 0)
        ApplyBlend();
    if ((dirty & kDirtyDepth) != 0)
        ApplyDepth();
    if ((dirty & kDirtyStencil) != 0)
        ApplyStencil();
    if ((dirty & kDirtyRaster) != 0)
        ApplyRaster();
    if ((dirty & kDirtyColorMask) != 0)
        m_gl.ColorMask(m_state.m_aRender[D3DRS_COLORWRITEENABLE] & 0xF);
    const D3DVIEWPORT8& v = m_state.m_viewport;
    // Direct3D measures Y from the top and GL from the bottom. With a back buffer 480 high, a
    // viewport at Y 0 with height 240 starts at GL row 240.
    if ((dirty & kDirtyViewport) != 0)
        m_gl.Viewport(static_cast<GLint>(v.X), static_cast<GLint>(m_backBuffer.Height() - v.Y - v.Height),
                      static_cast<GLsizei>(v.Width), static_cast<GLsizei>(v.Height));
    // Set without a dirty bit because it depends on the vertex layout as well as the viewport.
    // Pretransformed vertices bring their final depth, so MinZ and MaxZ must not scale it a second
    // time.
    if (m_layout.m_bPretransformed)
        m_gl.DepthRange(0.0f, 1.0f);
    else
        m_gl.DepthRange(v.MinZ, v.MaxZ);
    m_gl.Enable(GL_SCISSOR_TEST, false);
    m_gl.Enable(GL_POINT_SPRITE, m_bPointDraw && m_state.m_aRender[D3DRS_POINTSPRITEENABLE] != FALSE);
    m_gl.BindFramebuffer(m_backBuffer.Framebuffer());
    for (UINT stage = 0; m_nSamplerDirty != 0 && stage < kStageCount; ++stage)
        if ((m_nSamplerDirty & (1u << stage)) != 0)
            ApplySampler(stage);
    m_nSamplerDirty = 0;
    uint32_t textureMask = 0;
    for (UINT stage = 0; stage < kStageCount; ++stage)
    {
        CTexture* texture = m_state.m_apTexture[stage];
        // Upload supplies the GL name to bind, and 0 unbinds a stage without a texture.
        m_gl.BindTexture(stage, texture != nullptr ? texture->Upload() : 0);
        textureMask |= texture != nullptr ? 1u << stage : 0u;
    }
    // The key records whether a stage has a texture, not which one. Replacing one texture by
    // another keeps the mask and the program; adding or removing one forces a new key.
    if (textureMask != m_nKeyTextureMask)
    {
        m_nKeyTextureMask = textureMask;
        m_nDirty |= kDirtyProgram;
    }
    if ((m_nDirty & kDirtyProgram) != 0 || m_pProgram == nullptr)
    {
        CProgramKey key;
        BuildProgramKey(&key);
        // An equal key keeps the current program and saves the lookup. A null program, as
        // DeletePixelShader leaves it, forces the lookup even if the key did not change.
        if (m_pProgram == nullptr || key != m_key)
        {
            m_key = key;
            m_pProgram = m_programs.Get(key, CurrentPixelShader());
        }
    }
    // Cleared after the last reader of the bits, and before the name check. If the program has no
    // name, further draws with unchanged state return false without another lookup.
    m_nDirty = 0;
    if (m_pProgram->m_nName == 0)
        return false;
    m_gl.UseProgram(m_pProgram->m_nName);
    UploadUniforms(*m_pProgram);
    return true;
}
