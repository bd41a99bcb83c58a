/*
 * Keeps a shadow copy of the context's state and sends a GL call only where the copy differs or is
 * unknown. Setters such as BindTexture2D ask Known, which compares and stores the value, and call
 * GL at once when it returns false. The switches in CAPABILITIES, the depth function, the depth
 * mask and the projection are only noted as wanted, and Flush sends them before a draw. A state
 * changed directly in GL leaves the copy stale, so such changes have to go through this class or
 * be followed by Forget.
 */
#include "render_gl/gl_states.h"

#include "render_gl/engine_gl_data.h"

#include <cstring>

namespace
{
// Lies outside the 0 and 1 of the switches and the GL enums stored here, so the first value set
// after Forget differs from it and is sent.
constexpr int32_t kUnknown = -1;

// An entry's position is its index in m_aCapabilities and m_aWantCapabilities, and Flush sends in
// this order. The length has to equal kCapabilities, because Flush walks that many entries.
const GLenum CAPABILITIES[] = {
    GL_FOG,    GL_ALPHA_TEST, GL_BLEND,      GL_POINT_SPRITE, GL_COLOR_MATERIAL, GL_LIGHT0,
    GL_LIGHT1, GL_LIGHTING,   GL_DEPTH_TEST, GL_CULL_FACE,    GL_STENCIL_TEST,   GL_SCISSOR_TEST};
const GLenum UNIT_CAPABILITIES[] = {GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                    GL_TEXTURE_GEN_Q};
const GLenum ARRAYS[] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY};
const GLenum ENVIRONMENT[] = {GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB_ARB, GL_SOURCE0_RGB_ARB,
                              GL_SOURCE1_RGB_ARB,  GL_SOURCE2_RGB_ARB, GL_OPERAND0_RGB_ARB,
                              GL_OPERAND1_RGB_ARB, GL_OPERAND2_RGB_ARB};
const GLenum FOG[] = {GL_FOG_COLOR, GL_FOG_START, GL_FOG_END, GL_FOG_DENSITY};
const GLenum LIGHT[] = {GL_AMBIENT,
                        GL_DIFFUSE,
                        GL_SPECULAR,
                        GL_POSITION,
                        GL_CONSTANT_ATTENUATION,
                        GL_LINEAR_ATTENUATION,
                        GL_QUADRATIC_ATTENUATION};
const GLenum MATERIAL[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_SHININESS, GL_EMISSION};

// Gives -1 for a name that is not in the table. The setters turn that into a null slot, so an
// unlisted state is sent on every call instead of being remembered under a wrong index.
template <size_t N> int IndexOf(const GLenum (&table)[N], GLenum name)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == name)
            return static_cast<int>(i);
    return -1;
}

template <class T, size_t N> void FillUnknown(T (&table)[N])
{
    for (T& entry : table)
        entry = kUnknown;
}
} // namespace

CGLStates::CGLStates(bool remember)
    : m_bRemember(remember), m_nWantDepthFunc(kUnknown), m_nWantDepthMask(kUnknown), m_bFrameViewKnown(false),
      m_bWantProjection(false)
{
    // The wanted values are cleared here and not in Forget, which has to keep requests that are
    // still waiting for a Flush.
    FillUnknown(m_aWantCapabilities);
    Forget();
}

// The frame view survives too, so RestoreFrameView can load it again afterwards. m_aafLightView
// needs no reset: a light position with m_nCount 0 is sent whatever matrix is stored beside it.
void CGLStates::Forget()
{
    m_nUnit = kUnknown;
    FillUnknown(m_aCapabilities);
    for (auto& row : m_aUnitCapabilities)
        FillUnknown(row);
    FillUnknown(m_aArrays);
    for (auto& row : m_aBindings)
        FillUnknown(row);
    for (auto& row : m_aEnvironment)
        FillUnknown(row);
    m_nBlendSource = m_nBlendDestination = kUnknown;
    m_nDepthFunc = m_nDepthMask = m_nFrontFace = m_nCullFace = m_nPolygonMode = m_nMatrixMode = kUnknown;
    m_nLightColorControl = kUnknown;
    m_bProjectionKnown = false;
    m_bModelViewKnown = false;
    // What was asked and not yet flushed stays asked.
    m_Colour.m_nCount = 0;
    m_ClearColour.m_nCount = 0;
    for (CValues& value : m_aFog)
        value.m_nCount = 0;
    for (auto& light : m_aLights)
        for (CValues& value : light)
            value.m_nCount = 0;
    for (CValues& value : m_aMaterial)
        value.m_nCount = 0;
}

// On false the new value is already stored, so the caller must send it to GL or the copy and the
// context drift apart. Without remembering nothing is stored and the answer stays false.
bool CGLStates::Known(int32_t* slot, int32_t value)
{
    if (!m_bRemember || slot == nullptr)
        return false;
    if (*slot == value)
        return true;
    *slot = value;
    return false;
}

bool CGLStates::Known(CValues* slot, const float* values, int count)
{
    if (!m_bRemember || slot == nullptr)
        return false;
    // The comparison is bytewise: 0.0 and -0.0 count as different, which costs one extra call and
    // no wrong state.
    if (slot->m_nCount == count && std::memcmp(slot->m_af, values, count * sizeof(float)) == 0)
        return true;
    slot->m_nCount = count;
    std::memcpy(slot->m_af, values, count * sizeof(float));
    return false;
}

// Null while the active unit is unknown or is not 0 or 1. A bind made after Forget and before
// ActiveTexture is therefore sent but not remembered, since nobody knows which unit took it.
int32_t* CGLStates::UnitSlot(int32_t (*table)[kUnits], int index)
{
    if (index < 0 || m_nUnit < 0 || m_nUnit >= kUnits)
        return nullptr;
    return &table[index][m_nUnit];
}

void CGLStates::FlushCapability(int index)
{
    const int32_t want = m_aWantCapabilities[index];
    if (want == kUnknown)
        return;
    // The request is used up even when nothing needs sending. With blending on, a Disable followed
    // by an Enable leaves 1 wanted, Known finds 1 stored, and no GL call is made.
    m_aWantCapabilities[index] = kUnknown;
    if (Known(&m_aCapabilities[index], want))
        return;
    if (want != 0)
        glEnable(CAPABILITIES[index]);
    else
        glDisable(CAPABILITIES[index]);
    // Switched on, the colour material takes the current colour at once.
    if (CAPABILITIES[index] == GL_COLOR_MATERIAL)
        ColourReachesMaterial(false);
}

// Relies on the switch already being stored in m_aCapabilities. At 0 the material keeps the
// colours it last took, so the slots stay valid. An unknown switch may be on, so it makes ambient
// and diffuse unknown.
void CGLStates::ColourReachesMaterial(bool unknown)
{
    const int32_t followed = m_aCapabilities[IndexOf(CAPABILITIES, GL_COLOR_MATERIAL)];
    if (followed == 0)
        return;
    for (GLenum name : {GLenum(GL_AMBIENT), GLenum(GL_DIFFUSE)})
    {
        CValues& slot = m_aMaterial[IndexOf(MATERIAL, name)];
        if (followed == 1 && !unknown && m_Colour.m_nCount == 4)
            slot = m_Colour;
        else
            slot.m_nCount = 0;
    }
}

void CGLStates::FlushProjection()
{
    if (!m_bWantProjection)
        return;
    m_bWantProjection = false;
    // m_afProjection holds nothing meaningful before the first load, so the flag has to be tested
    // before the comparison.
    if (m_bProjectionKnown && std::memcmp(m_afProjection, m_afWantProjection, sizeof(m_afProjection)) == 0)
        return;
    MatrixMode(GL_PROJECTION);
    glLoadMatrixf(m_afWantProjection);
    std::memcpy(m_afProjection, m_afWantProjection, sizeof(m_afProjection));
    m_bProjectionKnown = true;
}

void CGLStates::FlushDepthMask()
{
    if (m_nWantDepthMask != kUnknown && !Known(&m_nDepthMask, m_nWantDepthMask))
        glDepthMask(m_nWantDepthMask != 0 ? GL_TRUE : GL_FALSE);
    // Back to unknown, so a later Flush or Clear without a new DepthMask call leaves the mask
    // alone.
    m_nWantDepthMask = kUnknown;
}

void CGLStates::Flush()
{
    for (int index = 0; index < kCapabilities; ++index)
        FlushCapability(index);
    // The test for a wanted value must come first: Known would otherwise store kUnknown over the
    // remembered function.
    if (m_nWantDepthFunc != kUnknown && !Known(&m_nDepthFunc, m_nWantDepthFunc))
        glDepthFunc(static_cast<GLenum>(m_nWantDepthFunc));
    m_nWantDepthFunc = kUnknown;
    FlushDepthMask();
    FlushProjection();
    // A draw follows: the colours of an enabled colour array leave the current colour undefined, and reach
    // the material through the colour material.
    if (m_aArrays[IndexOf(ARRAYS, GL_COLOR_ARRAY)] != 0)
    {
        // Reached for an unknown colour array as well as an enabled one, because either may have
        // fed the draw.
        m_Colour.m_nCount = 0;
        ColourReachesMaterial(true);
    }
}

void CGLStates::Clear(GLbitfield buffers)
{
    // A clear is bound by the scissor test and the depth mask alone: the rest waits for the next draw.
    FlushCapability(IndexOf(CAPABILITIES, GL_SCISSOR_TEST));
    // With depth writes off, glClear leaves the depth buffer untouched, so a mask asked for since
    // the last draw has to be sent before the clear.
    FlushDepthMask();
    glClear(buffers);
}

void CGLStates::ClearColour(const float* rgba)
{
    if (!Known(&m_ClearColour, rgba, 4))
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void CGLStates::CallList(GLuint list, bool specular)
{
    Flush();
    glCallList(list);
    // A list holds the colour of every vertex, and the specular material of the kinds that have one.
    m_Colour.m_nCount = 0;
    // The list sets the material inside GL without passing through Material, so the remembered
    // specular colour can't be relied on afterwards.
    if (specular)
        m_aMaterial[IndexOf(MATERIAL, GL_SPECULAR)].m_nCount = 0;
    ColourReachesMaterial(true);
}

void CGLStates::Colour(const float* rgba)
{
    // Under the colour material the colour reaches the material: the switch asked must hold first.
    FlushCapability(IndexOf(CAPABILITIES, GL_COLOR_MATERIAL));
    if (Known(&m_Colour, rgba, 4))
        return;
    glColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
    ColourReachesMaterial(false);
}

void CGLStates::Fog(GLenum name, const float* values)
{
    // Only the fog colour has four components; for the others just values[0] is read.
    const int count = name == GL_FOG_COLOR ? 4 : 1;
    const int index = IndexOf(FOG, name);
    if (Known(index >= 0 ? &m_aFog[index] : nullptr, values, count))
        return;
    if (count == 4)
        glFogfv(name, values);
    else
        glFogf(name, values[0]);
}

void CGLStates::Light(uint32_t light, GLenum name, const float* values)
{
    const GLenum lightName = GL_LIGHT0 + light;
    const int index = IndexOf(LIGHT, name);
    // Lights from 2 upwards have no slot, so their values are sent on every call.
    CValues* slot = light < kLights && index >= 0 ? &m_aLights[light][index] : nullptr;
    const int count =
        name == GL_AMBIENT || name == GL_DIFFUSE || name == GL_SPECULAR || name == GL_POSITION ? 4 : 1;
    // GL transforms a position by the model-view matrix at the time of the call. A position sent
    // under view A is skipped when repeated under A, but under view B its count drops to 0, so it
    // is sent again and B is stored. If the model-view matrix is unknown, the null slot forces the
    // call and nothing is remembered.
    if (name == GL_POSITION && slot != nullptr)
    {
        // The position is kept in eye space: the same one under the same model-view matrix.
        const bool sameView = m_bModelViewKnown &&
                              std::memcmp(m_aafLightView[light], m_afModelView, sizeof(m_afModelView)) == 0;
        if (!sameView)
            slot->m_nCount = 0;
        if (m_bModelViewKnown)
            std::memcpy(m_aafLightView[light], m_afModelView, sizeof(m_afModelView));
        else
            slot = nullptr;
    }
    if (Known(slot, values, count))
        return;
    if (count == 4)
        glLightfv(lightName, name, values);
    else
        glLightf(lightName, name, values[0]);
}

void CGLStates::Material(GLenum name, const float* values)
{
    // While the colour material is on the colours that it follows may not take the call's values.
    FlushCapability(IndexOf(CAPABILITIES, GL_COLOR_MATERIAL));
    const int index = IndexOf(MATERIAL, name);
    const int count = name == GL_SHININESS ? 1 : 4;
    CValues* slot = index >= 0 ? &m_aMaterial[index] : nullptr;
    if (Known(slot, values, count))
        return;
    if (count == 4)
        glMaterialfv(GL_FRONT_AND_BACK, name, values);
    else
        glMaterialf(GL_FRONT_AND_BACK, name, values[0]);
    // Known has just stored the value, but GL may have ignored it in favour of the current colour,
    // so the slot is made unknown again.
    if (slot != nullptr && (name == GL_AMBIENT || name == GL_DIFFUSE) &&
        m_aCapabilities[IndexOf(CAPABILITIES, GL_COLOR_MATERIAL)] != 0)
        slot->m_nCount = 0;
}

void CGLStates::Set(GLenum capability, bool on)
{
    const int index = IndexOf(CAPABILITIES, capability);
    // A global switch is only noted, and the last request before the Flush wins. Switches of a
    // texture unit go on to GL at once, because they belong to the unit active now and it may have
    // changed by the next Flush.
    if (index >= 0 && m_bRemember)
    {
        m_aWantCapabilities[index] = on ? 1 : 0;
        return;
    }
    int32_t* slot =
        index >= 0 ? nullptr : UnitSlot(m_aUnitCapabilities, IndexOf(UNIT_CAPABILITIES, capability));
    if (Known(slot, on ? 1 : 0))
        return;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// When a call is needed, the unit stays active afterwards, and later binds and environment
// settings go to it. When the state is already known, the active unit does not change.
void CGLStates::SetUnit(uint32_t unit, GLenum capability, bool on)
{
    const int index = IndexOf(UNIT_CAPABILITIES, capability);
    if (m_bRemember && index >= 0 && unit < kUnits && m_aUnitCapabilities[index][unit] == (on ? 1 : 0))
        return;
    ActiveTexture(unit);
    Set(capability, on);
}

void CGLStates::LoadProjection(const float* matrix)
{
    // Copied, because the caller's matrix may be gone by the time Flush loads it.
    std::memcpy(m_afWantProjection, matrix, sizeof(m_afWantProjection));
    m_bWantProjection = true;
    if (!m_bRemember)
    {
        // Forces the load: without remembering, an equal matrix must still reach GL.
        m_bProjectionKnown = false;
        FlushProjection();
    }
}

// Compares with the matrix last loaded here. One multiplied onto it directly in GL goes unnoticed,
// so it has to be popped before the next call.
void CGLStates::LoadModelView(const float* matrix)
{
    if (m_bRemember && m_bModelViewKnown && std::memcmp(m_afModelView, matrix, sizeof(m_afModelView)) == 0)
        return;
    MatrixMode(GL_MODELVIEW);
    glLoadMatrixf(matrix);
    std::memcpy(m_afModelView, matrix, sizeof(m_afModelView));
    m_bModelViewKnown = true;
}

void CGLStates::SetFrameView(const float* matrix)
{
    std::memcpy(m_afFrameView, matrix, sizeof(m_afFrameView));
    m_bFrameViewKnown = true;
    LoadModelView(matrix);
}

// Does nothing until SetFrameView has supplied a matrix.
void CGLStates::RestoreFrameView()
{
    if (m_bFrameViewKnown)
        LoadModelView(m_afFrameView);
}

// Sent at once rather than at Flush, which reads the entry of GL_COLOR_ARRAY to decide whether a
// draw spoils the current colour.
void CGLStates::SetClientArray(GLenum array, bool on)
{
    const int index = IndexOf(ARRAYS, array);
    if (Known(index >= 0 ? &m_aArrays[index] : nullptr, on ? 1 : 0))
        return;
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

// m_nUnit selects the column that UnitSlot returns, so a unit activated elsewhere would file
// bindings and environment values under the wrong unit.
void CGLStates::ActiveTexture(uint32_t unit)
{
    if (Known(&m_nUnit, static_cast<int32_t>(unit)))
        return;
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
}

void CGLStates::BindTexture2D(GLuint name)
{
    if (Known(UnitSlot(m_aBindings, 0), static_cast<int32_t>(name)))
        return;
    glBindTexture(GL_TEXTURE_2D, name);
}

// GL may hand out a deleted name again. If 7 were still remembered as bound, binding a new texture
// 7 would be skipped and the unit would sample texture 0.
void CGLStates::TextureDeleted(GLuint name)
{
    // Deleting a bound texture binds 0 in its place.
    for (int32_t& binding : m_aBindings[0])
        if (binding == static_cast<int32_t>(name))
            binding = 0;
}

void CGLStates::TexEnv(GLenum name, GLint value)
{
    if (Known(UnitSlot(m_aEnvironment, IndexOf(ENVIRONMENT, name)), value))
        return;
    glTexEnvi(GL_TEXTURE_ENV, name, value);
}

void CGLStates::BlendFunc(GLenum source, GLenum destination)
{
    // Both calls run before the test, because a short-circuit would leave the destination unstored
    // whenever the source had changed.
    const bool knownSource = Known(&m_nBlendSource, static_cast<int32_t>(source));
    const bool knownDestination = Known(&m_nBlendDestination, static_cast<int32_t>(destination));
    if (knownSource && knownDestination)
        return;
    glBlendFunc(source, destination);
}

void CGLStates::DepthFunc(GLenum function)
{
    if (m_bRemember)
        m_nWantDepthFunc = static_cast<int32_t>(function);
    else
        glDepthFunc(function);
}

void CGLStates::DepthMask(GLboolean write)
{
    if (m_bRemember)
        m_nWantDepthMask = write ? 1 : 0;
    else
        glDepthMask(write);
}

void CGLStates::FrontFace(GLenum mode)
{
    if (!Known(&m_nFrontFace, static_cast<int32_t>(mode)))
        glFrontFace(mode);
}

void CGLStates::CullFace(GLenum mode)
{
    if (!Known(&m_nCullFace, static_cast<int32_t>(mode)))
        glCullFace(mode);
}

void CGLStates::PolygonMode(GLenum mode)
{
    if (!Known(&m_nPolygonMode, static_cast<int32_t>(mode)))
        glPolygonMode(GL_FRONT_AND_BACK, mode);
}

// FlushProjection and LoadModelView rely on the remembered mode. A mode changed past this method
// could send a matrix to the wrong stack.
void CGLStates::MatrixMode(GLenum mode)
{
    if (!Known(&m_nMatrixMode, static_cast<int32_t>(mode)))
        glMatrixMode(mode);
}

void CGLStates::LightColorControl(GLint control)
{
    if (!Known(&m_nLightColorControl, control))
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, control);
}

CGLStates& GLStates(const C3DEngineOpenGL12Data* data)
{
    // Shared by all callers without a block. It remembers no state, so it holds nothing that could
    // be stale for whichever context is current.
    static CGLStates passThrough(false);
    return data != nullptr ? data->m_States : passThrough;
}
