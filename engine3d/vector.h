#pragma once
// Small value types for vertex fields handed around by value.

struct C3DVector2
{
    float x, y;
};

struct C3DVector3
{
    float x, y, z;
};

static_assert(sizeof(C3DVector2) == 2 * sizeof(float), "C3DVector2 is two packed floats");
static_assert(sizeof(C3DVector3) == 3 * sizeof(float), "C3DVector3 is three packed floats");
