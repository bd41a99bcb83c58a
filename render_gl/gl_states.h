#pragma once
// The states that the renderer sets on its context, remembered so that a call setting what is already set
// is left out; the depth states wait for the next draw (Flush before every draw and clear). A state is
// unknown after Forget (a new context, the start of a frame) and after anything that the renderer did not set
// through here; an unknown state is always set.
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
    // The projection matrix (16 floats) loaded unless it is the one loaded last; leaves the matrix mode
    // at GL_PROJECTION when it loads.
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
    // The depth test, function and mask take effect at the next Flush: the settings of a screen element and
    // the defaults restored after it then cost nothing between two such draws.
    void Flush();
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

    // Whether the value is known to be set; remembers it when not.
    bool Known(int32_t* slot, int32_t value);
    int32_t* UnitSlot(int32_t (*table)[kUnits], int index);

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
    int32_t m_nWantDepthTest, m_nWantDepthFunc, m_nWantDepthMask;
    bool m_bModelViewKnown;
    bool m_bFrameViewKnown;
    float m_afModelView[16];
    float m_afFrameView[16];
    bool m_bProjectionKnown;
    float m_afProjection[16];
};

struct C3DEngineOpenGL12Data;
// The engine block's states, or a stand-in that remembers nothing when there is no block.
CGLStates& GLStates(const C3DEngineOpenGL12Data* data);
