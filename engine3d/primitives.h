#pragma once
// The procedural shapes an object can rebuild itself as (C3DObject::CreatePrimitive) and their parameter
// records. Colours are ARGB words. Kinds 1 to 3 write their clamped segment count back into the record; the
// tube writes its segment minimum and its flag field.
#include <cstdint>

enum C3DPrimitiveKind : uint32_t
{
    PRIMITIVE_KIND_SPHERE = 1,
    PRIMITIVE_KIND_HALF_SPHERE = 2,
    PRIMITIVE_KIND_DISC = 3,
    PRIMITIVE_KIND_PLANE = 4,
    PRIMITIVE_KIND_BOX = 5,
    PRIMITIVE_KIND_AXES = 6,
    PRIMITIVE_KIND_PYRAMID = 7,
    PRIMITIVE_KIND_TERRAIN = 8,
    PRIMITIVE_KIND_TUBE = 9,
    PRIMITIVE_KIND_DISH = 10
};

// Axis of the flat shapes: 0 the x-y plane facing (0, 0, -1), 1 the y-z plane facing (1, 0, 0), 2 the x-z
// plane facing (0, 1, 0).
enum C3DPrimitiveAxis : uint32_t
{
    PRIMITIVE_AXIS_XY = 0,
    PRIMITIVE_AXIS_YZ = 1,
    PRIMITIVE_AXIS_XZ = 2
};

// Kinds 1 and 2; segments are clamped to 3 ... 255.
struct C3DPrimitiveSphere
{
    float m_fRadius;
    uint32_t m_nSegments;
    uint32_t m_nDiffuse;
    uint32_t m_nSpecular;
};

// Kind 3: a fan around (0, height / 2, 0); a cone for axis 2 and a height; segments at least 3. Texture
// modes 0 and 1 map the texture, others give u = v = 0.
struct C3DPrimitiveDisc
{
    float m_fDiameter;
    uint32_t m_nSegments;
    float m_fHeight;
    uint32_t m_nAxis;
    uint32_t m_nTextureMode;
    uint32_t m_nDiffuse;
    uint32_t m_nSpecular;
    float m_fUScale;
    float m_fVScale;
};

// Kind 4: a grid of columns x rows cells; v runs by the row divided by the column count.
struct C3DPrimitivePlane
{
    float m_fWidth;
    float m_fHeight;
    uint32_t m_nColumns;
    uint32_t m_nRows;
    uint32_t m_nAxis;
    uint32_t m_nDiffuse;
    uint32_t m_nSpecular;
    float m_fUScale;
    float m_fVScale;
};

// Kind 5: mode 0 seen from outside, 1 the same with other texture coordinates, 2 seen from inside; any
// other mode writes the batches but no vertex.
struct C3DPrimitiveBox
{
    float m_fHalfWidth;
    float m_fHalfHeight;
    float m_fHalfDepth;
    uint32_t m_nMode;
    uint32_t m_nDiffuse;
    uint32_t m_nSpecular;
    float m_fLow;
    float m_fHigh;
};

// Kind 6: three lines from the origin along x, y and z.
struct C3DPrimitiveAxes
{
    float m_fLength;
    uint32_t m_nColorX;
    uint32_t m_nColorY;
    uint32_t m_nColorZ;
};

// Kind 7: a fan from the apex (0, 0, -offset) to a base at z = length - offset: for 4 sides a rectangle
// in the window's proportions (spread = half angle of view), else a circle (spread = diameter per length).
struct C3DPrimitivePyramid
{
    uint32_t m_nSides;
    float m_fApexOffset;
    float m_fLength;
    float m_fSpread;
    uint32_t m_nApexColor;
    uint32_t m_nBaseColor;
};

// Kind 8: a tileable random terrain of cells x cells squares.
struct C3DPrimitiveTerrain
{
    float m_fSize;
    uint32_t m_nCells;
    float m_fLowHeight;
    float m_fHighHeight;
    uint8_t m_bKeepEdges;
    uint32_t m_nUnused1;
    uint32_t m_nUnused2;
    float m_fUScale;
    float m_fVScale;
};

// Kind 9: an open tube or cone side; axis 0 or 1 along y, 2 along z; texture mode 0 or 1.
struct C3DPrimitiveTube
{
    float m_fTopDiameter;
    float m_fBottomDiameter;
    float m_fHeight;
    uint32_t m_nFlag; // set to 1 by the shape
    uint32_t m_nSegments;
    uint32_t m_nAxis;
    uint32_t m_nTextureMode;
    uint32_t m_nDiffuse;
    uint32_t m_nSpecular;
    float m_fUScale;
    float m_fBottomV;
};

// Kind 10: a dish of rings growing towards the diameter by the growth factor.
struct C3DPrimitiveDish
{
    float m_fDiameter;
    uint32_t m_nSegments;
    float m_fDepth;
    float m_fGrowth;
    uint32_t m_nRings;
    uint32_t m_nAxis;
    uint32_t m_nDiffuse;
    uint32_t m_nSpecular;
};
