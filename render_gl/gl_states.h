#pragma once
// The states that the renderer sets on its context, remembered so that a call setting what is already set
// is left out. The switches of glEnable (but the texture unit's own), the depth function and mask and the
// projection take effect at the next Flush, which runs before every draw (a clear takes only what it obeys):
// a state set and set back between two draws costs nothing. The memory lasts as long as the context: a state
// is unknown after Forget (a context made current) and after anything that the renderer did not set through
// here; an unknown state is always set. What a draw or a display list changes by itself (the current colour,
// and the material colours while the colour material is on) becomes unknown with it.
#include <GL/glew.h>

#include <cstdint>

class CGLStates
{
public:
    // Remembering is off for the stand-in used without an engine block: every call goes through.
    CGLStates() : CGLStates(true) {}
    explicit CGLStates(bool remember);
    void Forget();

    // glEnable / glDisable; GL_TEXTURE_2D and the texture-coordinate generation are the active unit's.
    void Set(GLenum capability, bool on);
    void Enable(GLenum capability) { Set(capability, true); }
    void Disable(GLenum capability) { Set(capability, false); }
    // Texturing (or generation) of the unit on or off; the unit is made active only when the state is not
    // known to be so already.
    void SetUnit(uint32_t unit, GLenum capability, bool on);
    // The projection matrix (16 floats), loaded at the next Flush unless it is the one loaded last; the
    // matrix mode is GL_PROJECTION after a load (every model-view call sets its mode first).
    void LoadProjection(const float* matrix);
    // The model-view matrix loaded unless it is the one loaded last (leaves the matrix mode at
    // GL_MODELVIEW). The frame's view is loaded at the start of a frame and kept for the objects that
    // multiply their matrix onto it; RestoreFrameView brings it back after a matrix of a screen element.
    void LoadModelView(const float* matrix);
    void SetFrameView(const float* matrix);
    void RestoreFrameView();
    // glEnableClientState / glDisableClientState.
    void SetClientArray(GLenum array, bool on);
    // glActiveTextureARB with GL_TEXTURE0_ARB + unit.
    void ActiveTexture(uint32_t unit);
    // glBindTexture of GL_TEXTURE_2D on the active unit; a deleted name is bound nowhere any more.
    void BindTexture2D(GLuint name);
    void TextureDeleted(GLuint name);
    // glTexEnvi of GL_TEXTURE_ENV on the active unit.
    void TexEnv(GLenum name, GLint value);
    // Sends the switches, the depth states and the projection asked since the last Flush; run before every
    // draw.
    void Flush();
    // glClear, after the states that it obeys (the scissor test, the depth mask).
    void Clear(GLbitfield buffers);
    // glClearColor.
    void ClearColour(const float* rgba);
    // Flush, then glCallList of a list made by the objects' Unlock (specular: its vertices carry a specular
    // colour, which sets the material).
    void CallList(GLuint list, bool specular);
    // glColor4f.
    void Colour(const float* rgba);
    // glFogfv of GL_FOG_COLOR, glFogf of GL_FOG_START, GL_FOG_END and GL_FOG_DENSITY.
    void Fog(GLenum name, const float* values);
    // glLightfv or glLightf of GL_LIGHT0 + light (0 or 1): the colours, the attenuations and the position;
    // a position goes through the model-view matrix loaded (never inside an object's pushed matrix), and is
    // sent again under another one.
    void Light(uint32_t light, GLenum name, const float* values);
    // glMaterialfv or glMaterialf for front and back faces: the colours and the shininess.
    void Material(GLenum name, const float* values);
    void BlendFunc(GLenum source, GLenum destination);
    void DepthFunc(GLenum function);
    void DepthMask(GLboolean write);
    void FrontFace(GLenum mode);
    void CullFace(GLenum mode);
    // glPolygonMode for GL_FRONT_AND_BACK.
    void PolygonMode(GLenum mode);
    void MatrixMode(GLenum mode);
    // glLightModeli of GL_LIGHT_MODEL_COLOR_CONTROL.
    void LightColorControl(GLint control);

private:
    static constexpr int kUnits = 2;
    static constexpr int kCapabilities = 12;
    static constexpr int kUnitCapabilities = 5;
    static constexpr int kArrays = 4;
    static constexpr int kEnvironment = 8;

    static constexpr int kLights = 2;
    static constexpr int kLightValues = 7;
    static constexpr int kMaterialValues = 5;
    static constexpr int kFogValues = 4;

    // Up to four floats of a state; not known when m_nCount is 0.
    struct CValues
    {
        int m_nCount;
        float m_af[4];
    };

    // Whether the value is known to be set; remembers it when not.
    bool Known(int32_t* slot, int32_t value);
    bool Known(CValues* slot, const float* values, int count);
    int32_t* UnitSlot(int32_t (*table)[kUnits], int index);
    // Sends the asked switch of m_aCapabilities[index], if any.
    void FlushCapability(int index);
    void FlushDepthMask();
    void FlushProjection();
    // The current colour was set or switched on as the material's (unknown: it may have changed): under the
    // colour material the material's ambient and diffuse colours are the current colour.
    void ColourReachesMaterial(bool unknown);

    bool m_bRemember;
    int32_t m_nUnit;
    int32_t m_aCapabilities[kCapabilities];
    int32_t m_aUnitCapabilities[kUnitCapabilities][kUnits];
    int32_t m_aArrays[kArrays];
    int32_t m_aBindings[1][kUnits];
    int32_t m_aEnvironment[kEnvironment][kUnits];
    int32_t m_nBlendSource, m_nBlendDestination;
    int32_t m_nDepthFunc, m_nDepthMask, m_nFrontFace, m_nCullFace, m_nPolygonMode, m_nMatrixMode;
    int32_t m_nLightColorControl;
    int32_t m_aWantCapabilities[kCapabilities];
    int32_t m_nWantDepthFunc, m_nWantDepthMask;
    CValues m_Colour;
    CValues m_ClearColour;
    CValues m_aFog[kFogValues];
    CValues m_aLights[kLights][kLightValues];
    float m_aafLightView[kLights][16];
    CValues m_aMaterial[kMaterialValues];
    bool m_bModelViewKnown;
    bool m_bFrameViewKnown;
    float m_afModelView[16];
    float m_afFrameView[16];
    bool m_bProjectionKnown;
    float m_afProjection[16];
    bool m_bWantProjection;
    float m_afWantProjection[16];
};

struct C3DEngineOpenGL12Data;
// The engine block's states, or a stand-in that remembers nothing when there is no block.
CGLStates& GLStates(const C3DEngineOpenGL12Data* data);
