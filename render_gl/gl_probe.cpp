#include "render_gl/gl_probe.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

bool ParseOpenGLVersion(const char* version, int* major, int* minor)
{
    if (version == nullptr)
        return false;
    int a = 0;
    int b = 0;
    int c = 0;
    // "%d.%d.%d" first; when the release number is missing, the two leading numbers still count.
    if (std::sscanf(version, "%d.%d.%d", &a, &b, &c) < 2)
        return false;
    *major = a;
    *minor = b;
    return true;
}

bool IsOpenGL14(const char* version)
{
    int major = 0;
    int minor = 0;
    if (!ParseOpenGLVersion(version, &major, &minor))
        return false;
    return major > 1 || (major == 1 && minor >= 4);
}

bool HasExtensionName(const char* extensions, const char* name)
{
    return extensions != nullptr && name != nullptr && std::strstr(extensions, name) != nullptr;
}

bool InitOpenGLExtensions(C3DOpenGLExtensions* extensions)
{
    *extensions = C3DOpenGLExtensions{};
    const GLenum result = glewInit();
    // The library is built for GLX: on an EGL context it resolves everything and then misses its GLX
    // display, which does not concern a GL renderer.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY)
        return false;
    extensions->m_bReady = 1;
    extensions->m_bMultitexture =
        GLEW_ARB_multitexture && glActiveTextureARB != nullptr && glMultiTexCoord2fARB != nullptr;
    extensions->m_bPointParameters =
        GLEW_VERSION_1_4 && glPointParameterf != nullptr && glPointParameterfv != nullptr;
    extensions->m_bPointSprite = GLEW_VERSION_2_0 || GLEW_ARB_point_sprite || GLEW_NV_point_sprite;
    extensions->m_bCombine = GLEW_VERSION_1_3 || GLEW_ARB_texture_env_combine;
    extensions->m_bShaderObjects =
        GLEW_ARB_shader_objects && GLEW_ARB_fragment_shader && glCreateShaderObjectARB != nullptr &&
        glShaderSourceARB != nullptr && glCompileShaderARB != nullptr &&
        glCreateProgramObjectARB != nullptr && glAttachObjectARB != nullptr && glLinkProgramARB != nullptr &&
        glUseProgramObjectARB != nullptr && glGetUniformLocationARB != nullptr && glUniform1iARB != nullptr &&
        glDetachObjectARB != nullptr && glDeleteObjectARB != nullptr;
    return true;
}
