#pragma once
// The Direct3D renderer's block, published in the world's m_pRendererData: window, device, its
// presentation parameters and capabilities, the engine state block, the lights and the fog capabilities.
#include "platform/d3d8/d3d8.h"

#include <cstdint>

class C3DEngineDX81;

struct C3DEngineDX81Data
{
    HWND m_hWnd;
    uint32_t m_nVertexProcessing;
    uint32_t m_nCreationFlags;
    uint8_t m_bReferenceDevice;
    IDirect3D8* m_pDirect3D;
    D3DDISPLAYMODE m_DesktopMode;
    D3DPRESENT_PARAMETERS m_PresentParameters;
    D3DCAPS8 m_Caps;
    IDirect3DDevice8* m_pDevice;
    DWORD m_nStateBlock;
    D3DLIGHT8 m_aLights[2];
    uint8_t m_bTableFog;
    uint8_t m_bVertexFog;
    uint8_t m_bWFog;
    uint8_t m_bZFog;
    // The engine that published the block: its camera serves the shadows.
    C3DEngineDX81* m_pEngine;
};

struct CWorldPrivate;
// The renderer block of the world (null when none is published).
C3DEngineDX81Data* DX81Data(const CWorldPrivate* privateBlock);
// The device of the world's renderer block, or null.
IDirect3DDevice8* DX81Device(const CWorldPrivate* privateBlock);
