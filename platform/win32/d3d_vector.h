#pragma once
// The 3D value and vector types that the Direct3D and the DirectSound layers share.

typedef float D3DVALUE;

struct D3DVECTOR
{
    float x;
    float y;
    float z;
};
