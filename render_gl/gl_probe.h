#pragma once
// Reading what an OpenGL implementation reports.
#include "render_gl/engine_gl_data.h"

// The leading "major.minor.release" or "major.minor" of a version string; false when not even major and
// minor are there.
bool ParseOpenGLVersion(const char* version, int* major, int* minor);
// OpenGL 1.4 or later.
bool IsOpenGL14(const char* version);
// The extension string contains the name (as a substring, as the renderer has always tested it).
bool HasExtensionName(const char* extensions, const char* name);

// Initialises the extension library on the current context and fills the record; false when the
// library cannot be used at all.
bool InitOpenGLExtensions(C3DOpenGLExtensions* extensions);
