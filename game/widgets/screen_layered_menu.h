#pragma once
// The title and ending screens: a painted scene cut into layers, each drawn at its own depth (the
// picture zooms in with depth) and shifted by its own parallax factors when the view tilts, with plain
// parts drawn over them. The meshes are in memory only while the screen is shown.
#include "present/managed_object3d.h"

#include <cstdint>
#include <vector>

// One layer as the construction file holds it (20 bytes).
struct LayeredMenuLayer
{
    uint32_t m_nPart;
    // Left out of the zoom and slide, and of the parallax when its first argument is set.
    uint8_t m_bSkipA;
    // Left out of the parallax when its second argument is set.
    uint8_t m_bSkipB;
    uint8_t m_abReserved[2];
    float m_fDepth;
    float m_fParallaxX;
    float m_fParallaxY;
};
static_assert(sizeof(LayeredMenuLayer) == 20, "LayeredMenuLayer is 20 bytes in the file");

// Bytes of one plain part in the construction file: the part record, of which the first word, the
// subset, is used.
constexpr uint32_t LAYERED_PART_RECORD_SIZE = 68;

class CScreenLayeredMenu : public CManagedObject3D
{
public:
    // id 0 the intro screen, 1 the outro screen.
    CScreenLayeredMenu(CWorldPrivate* privateBlock, uint16_t id);
    ~CScreenLayeredMenu() override;

    ResultCode Load() override;
    ResultCode Release() override;
    // Loads both meshes of the archive, then shows; RESULT_FAIL when either is missing.
    ResultCode Show() override;
    ResultCode Hide() override;
    // The element's record, the layers, the plain parts, the origin and the spare value.
    ResultCode LoadFromRaw(CStream* stream) override;

    void ResetProgress();
    // About 100 frames; true in the frame that passes 1, the progress restarting at 0.
    bool AdvanceSlow();
    // About 2 frames.
    bool AdvanceFast();
    void RenderZoomIn();
    void RenderZoomOut();
    void RenderSlide();
    void RenderParallax(bool skipA, bool skipB);
    // Each layer at the camera view translated by its parallax share of the offset plus the origin
    // and scaled by 1 + zoom x depth; then the plain parts at the origin.
    void RenderLayers(const float* offset, float zoom, bool skipA, bool skipB);

    float m_fProgress;
    float m_fProgressCompanion;
    std::vector<LayeredMenuLayer> m_aLayers;
    // The subset of each plain part.
    std::vector<uint32_t> m_aParts;
    float m_vSlide[3];
    float m_vOrigin[2];
    uint32_t m_nSpare;
    // One bit per layer (by its place in m_aLayers) drawn by the last RenderLayers.
    uint32_t m_nLayersDrawn = 0;

private:
    bool Advance(float speed);
    // The scene object at the camera view translated by (x, y) and scaled, drawing that subset; a
    // subset the mesh does not have is not drawn.
    void DrawPart(uint32_t subset, float x, float y, float scale);
};
