/*
 * Fills the rendering settings of the world's private block from the engine's parameter text, with
 * a built-in default for each key. ReadEngineSettings picks the reader, then goes section by
 * section through small helpers that read a colour, a switch or a whole light. Fog and lights are
 * also copied to a saved record, and switches get the same value as current state and as setting.
 * Calling it again therefore overwrites both the values in use and the ones kept for restoring.
 */
#include "core/world.h"

#include "core/param_text.h"

namespace
{
// (A << 24) | (R << 16) | (G << 8) | B from the four integers.
uint32_t ReadColor(const CParam& reader, const WCHAR* section, const WCHAR* a, const WCHAR* r, const WCHAR* g,
                   const WCHAR* b, int32_t da, int32_t dr, int32_t dg, int32_t db)
{
    // The fog defaults 255, 212, 221, 238 give 0xFFD4DDEE. Nothing is masked, so each integer has
    // to lie in 0 to 255 or it spills into its neighbours. The casts come before the shifts
    // because shifting an alpha of 255 by 24 does not fit a signed int.
    return (static_cast<uint32_t>(reader.GetInt(section, a, da)) << 24) |
           (static_cast<uint32_t>(reader.GetInt(section, r, dr)) << 16) |
           (static_cast<uint32_t>(reader.GetInt(section, g, dg)) << 8) |
           static_cast<uint32_t>(reader.GetInt(section, b, db));
}

void ReadSwitch(const CParam& reader, const WCHAR* section, const WCHAR* key, uint8_t defaultValue,
                SwitchPair* out)
{
    // Any non-zero answer is stored as exactly 1. Both halves start equal, so the current value
    // can change later while the setting remembers what the text asked for.
    const uint8_t value = reader.GetBool(section, key, defaultValue) ? 1 : 0;
    out->m_bCurrent = value;
    out->m_bSetting = value;
}

// Key names of one light. ReadLight works for either light because the numbered names are passed
// in; the tables below fill the fields by position, so the order here must match theirs.
struct LightKeys
{
    const WCHAR* enable;
    const WCHAR* type;
    const WCHAR* posX;
    const WCHAR* posY;
    const WCHAR* posZ;
    const WCHAR* diffuse;
    const WCHAR* specular;
    const WCHAR* ambient;
    const WCHAR* materialDiffuse;
    const WCHAR* materialSpecular;
    const WCHAR* materialAmbient;
};

// Fallback values of one light, also filled by position: the eighth number, 12.0 for light 1 and
// 1.0 for light 2, is materialSpecular. Enable and type are not listed because ReadLight uses 1
// for both.
struct LightDefaults
{
    float posX, posY, posZ;
    float diffuse, specular, ambient;
    float materialDiffuse, materialSpecular, materialAmbient;
};

void ReadLight(const CParam& reader, const LightKeys& keys, const LightDefaults& d, LightRecord* light)
{
    // Material keys are read from this section too, although their names begin with MATERIAL.
    const WCHAR* section = u"LIGHT";
    const uint8_t enable = reader.GetBool(section, keys.enable, 1) ? 1 : 0;
    light->m_bEnable = enable;
    light->m_bEnableSetting = enable;
    // The default 1 is a point light.
    light->m_nType = static_cast<uint32_t>(reader.GetInt(section, keys.type, 1));
    light->m_fPosX = reader.GetFloat(section, keys.posX, d.posX);
    light->m_fPosY = reader.GetFloat(section, keys.posY, d.posY);
    light->m_fPosZ = reader.GetFloat(section, keys.posZ, d.posZ);
    light->m_fDiffuse = reader.GetFloat(section, keys.diffuse, d.diffuse);
    light->m_fSpecular = reader.GetFloat(section, keys.specular, d.specular);
    light->m_fAmbient = reader.GetFloat(section, keys.ambient, d.ambient);
    light->m_fMaterialDiffuse = reader.GetFloat(section, keys.materialDiffuse, d.materialDiffuse);
    light->m_fMaterialSpecular = reader.GetFloat(section, keys.materialSpecular, d.materialSpecular);
    light->m_fMaterialAmbient = reader.GetFloat(section, keys.materialAmbient, d.materialAmbient);
}

const LightKeys LIGHT_1_KEYS = {u"LIGHT_1_ENABLE",      u"LIGHT_1_TYPE",      u"LIGHT_1_POS_X",
                                u"LIGHT_1_POS_Y",       u"LIGHT_1_POS_Z",     u"LIGHT_1_DIFFUSE",
                                u"LIGHT_1_SPECULAR",    u"LIGHT_1_AMBIENT",   u"MATERIAL_1_DIFFUSE",
                                u"MATERIAL_1_SPECULAR", u"MATERIAL_1_AMBIENT"};
const LightKeys LIGHT_2_KEYS = {u"LIGHT_2_ENABLE",      u"LIGHT_2_TYPE",      u"LIGHT_2_POS_X",
                                u"LIGHT_2_POS_Y",       u"LIGHT_2_POS_Z",     u"LIGHT_2_DIFFUSE",
                                u"LIGHT_2_SPECULAR",    u"LIGHT_2_AMBIENT",   u"MATERIAL_2_DIFFUSE",
                                u"MATERIAL_2_SPECULAR", u"MATERIAL_2_AMBIENT"};
const LightDefaults LIGHT_1_DEFAULTS = {-5000.0f, 0.0f, -2000.0f, 1.0f, 0.6f, 0.3f, 1.0f, 12.0f, 1.0f};
const LightDefaults LIGHT_2_DEFAULTS = {-10000.0f, 8000.0f, -10000.0f, 1.0f, 0.6f, 0.3f, 1.0f, 1.0f, 1.0f};
} // namespace

void CWorld::ReadEngineSettings()
{
    CWorldPrivate* p = m_pPrivate;
    // Without an engine reader every setting takes its default.
    const CParamText noText(nullptr, 0);
    // The cast gives both branches the type const CParam, so the reference binds to the chosen
    // object itself and no copy is made. noText is declared at function level because the reader
    // may refer to it until the last setting is read.
    const CParam& reader =
        p->m_pParamWorld != nullptr ? *p->m_pParamWorld : static_cast<const CParam&>(noText);

    const WCHAR* fog = u"FOG";
    const uint8_t fogEnable = reader.GetBool(fog, u"FOG_ENABLE", 1) ? 1 : 0;
    p->m_Fog.m_bEnable = fogEnable;
    p->m_Fog.m_bEnableSetting = fogEnable;
    p->m_Fog.m_fStart = reader.GetFloat(fog, u"FOG_START", 1000.0f);
    p->m_Fog.m_fEnd = reader.GetFloat(fog, u"FOG_END", 2000.0f);
    p->m_Fog.m_fDensity = reader.GetFloat(fog, u"FOG_DENSITY", 1.0f);
    p->m_Fog.m_nColor = ReadColor(reader, fog, u"FOG_COLOR_A", u"FOG_COLOR_R", u"FOG_COLOR_G", u"FOG_COLOR_B",
                                  255, 212, 221, 238);
    // These three words are fixed and have no key in the text.
    p->m_Fog.m_nRenderer[0] = 1;
    p->m_Fog.m_nRenderer[1] = 0;
    p->m_Fog.m_nRenderer[2] = 1;
    // The copy takes the whole record, so it must come after the last fog field is set; a field
    // assigned later would be missing from the saved one.
    p->m_FogSaved = p->m_Fog;

    const WCHAR* camera = u"CAMERA";
    p->m_fViewNear = reader.GetFloat(camera, u"VIEW_NEAR_DISTANCE", 1.0f);
    p->m_fViewFar = reader.GetFloat(camera, u"VIEW_FAR_DISTANCE", 20000.0f);
    p->m_fViewNear2D = reader.GetFloat(camera, u"VIEW_NEAR_DISTANCE_SCREEN", -1000.0f);
    p->m_fViewFar2D = reader.GetFloat(camera, u"VIEW_FAR_DISTANCE_SCREEN", 1000.0f);
    // The angle stays in degrees here; the camera converts it to radians when it builds the
    // perspective matrix. The aspect ratio is not read at all, since the camera derives it from
    // the virtual size.
    p->m_fViewFieldDeg = reader.GetFloat(camera, u"VIEW_DEG_FIELD", 45.0f);

    ReadLight(reader, LIGHT_1_KEYS, LIGHT_1_DEFAULTS, &p->m_aLights[0]);
    // Each light is saved only once ReadLight has filled it, for the same reason as the fog.
    p->m_aLightsSaved[0] = p->m_aLights[0];
    ReadLight(reader, LIGHT_2_KEYS, LIGHT_2_DEFAULTS, &p->m_aLights[1]);
    p->m_aLightsSaved[1] = p->m_aLights[1];

    const WCHAR* light = u"LIGHT";
    ReadSwitch(reader, light, u"LIGHTING_ENABLE", 1, &p->m_Lighting);
    // The default is 0x00969696, a mid grey with alpha 0. The ambient, wireframe and text colours
    // below also default to alpha 0, unlike the fog colour.
    p->m_nClearColor = ReadColor(reader, light, u"COLOR_CLEAR_A", u"COLOR_CLEAR_R", u"COLOR_CLEAR_G",
                                 u"COLOR_CLEAR_B", 0, 150, 150, 150);
    p->m_nAmbientColor = ReadColor(reader, light, u"AMBIENT_COLOR_A", u"AMBIENT_COLOR_R", u"AMBIENT_COLOR_G",
                                   u"AMBIENT_COLOR_B", 0, 127, 127, 127);
    ReadSwitch(reader, light, u"SPECULAR_ENABLE", 1, &p->m_Specular);
    ReadSwitch(reader, light, u"ALPHA_ENABLE", 1, &p->m_AlphaBlending);

    const WCHAR* wireframe = u"WIREFRAME";
    p->m_bWireframe = reader.GetBool(wireframe, u"RENDER_WIREFRAME_ENABLE", 0) ? 1 : 0;
    p->m_nWireframeColor = ReadColor(reader, wireframe, u"WIREFRAME_COLOR_A", u"WIREFRAME_COLOR_R",
                                     u"WIREFRAME_COLOR_G", u"WIREFRAME_COLOR_B", 0, 0, 150, 0);

    const WCHAR* text = u"TEXT";
    p->m_bText = reader.GetBool(text, u"TEXT_ENABLE", 0) ? 1 : 0;
    p->m_nTextColor = ReadColor(reader, text, u"COLOR_TEXT_A", u"COLOR_TEXT_R", u"COLOR_TEXT_G",
                                u"COLOR_TEXT_B", 0, 0, 255, 255);

    const WCHAR* gamma = u"GAMMA_CORRECTION";
    // The gamma values are stored unsigned, so a negative number in the text turns into a very
    // large one: -1 becomes 0xFFFFFFFF.
    p->m_nGammaInitial = static_cast<uint32_t>(reader.GetInt(gamma, u"GAMMA_INITIAL", 128));
    p->m_nGammaCorrectRed = static_cast<uint32_t>(reader.GetInt(gamma, u"GAMMA_CORRECT_RED", 0));
    p->m_nGammaCorrectGreen = static_cast<uint32_t>(reader.GetInt(gamma, u"GAMMA_CORRECT_GREEN", 0));
    p->m_nGammaCorrectBlue = static_cast<uint32_t>(reader.GetInt(gamma, u"GAMMA_CORRECT_BLUE", 0));

    const WCHAR* sprite = u"POINT_SPRITE";
    p->m_fPointSpriteMinSize = reader.GetFloat(sprite, u"MIN_SIZE", 0.0f);
    p->m_fPointSpriteMaxSize = reader.GetFloat(sprite, u"MAX_SIZE", 100.0f);
    p->m_fPointSpriteAttenuation0 = reader.GetFloat(sprite, u"ATTENUATION_0", 1.0f);
    p->m_fPointSpriteAttenuation1 = reader.GetFloat(sprite, u"ATTENUATION_1", 0.0f);
    p->m_fPointSpriteAttenuation2 = reader.GetFloat(sprite, u"ATTENUATION_2", 0.00001f);

    // Section and key have the same name here.
    ReadSwitch(reader, u"STENCIL_SHADOW", u"STENCIL_SHADOW", 1, &p->m_StencilShadows);

    // These two switches have no key and start on whatever the text says.
    p->m_Switch5.m_bCurrent = 1;
    p->m_Switch5.m_bSetting = 1;
    p->m_Switch6.m_bCurrent = 1;
    p->m_Switch6.m_bSetting = 1;
}
