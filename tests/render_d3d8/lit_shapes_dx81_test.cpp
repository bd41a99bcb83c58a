// A lit sphere and box made as procedural shapes, drawn through Direct3D and read back from the back buffer.
#include "platform/win32/windows.h"
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/lit_shapes_scene.h"

#include <cstring>
#include <vector>

namespace
{
using namespace lit_shapes;

// The whole back buffer read back once.
Frame ReadFrame(IDirect3DDevice8* device)
{
    std::vector<uint32_t> pixels(DX_TEST_SIZE * DX_TEST_SIZE, 0xDEADBEEFu);
    IDirect3DSurface8* surface = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface)))
    {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        {
            for (int y = 0; y < DX_TEST_SIZE; ++y)
                std::memcpy(&pixels[static_cast<size_t>(y) * DX_TEST_SIZE],
                            static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                            DX_TEST_SIZE * sizeof(uint32_t));
            surface->UnlockRect();
        }
        surface->Release();
    }
    return Frame(std::move(pixels), DX_TEST_SIZE);
}

class LitShapesDX81Test : public CDX81Fixture
{
protected:
    void SetUp() override
    {
        CDX81Fixture::SetUp();
        ASSERT_EQ(LoadEngine(false), RESULT_OK);
    }

    // Both shapes drawn in one frame with the light set before.
    Frame Draw(uint32_t flags)
    {
        C3DObject* sphere = MakeSphere(Engine(), flags);
        C3DObject* box = MakeBox(Engine(), &m_Math, flags);
        EXPECT_NE(sphere, nullptr);
        EXPECT_NE(box, nullptr);
        BeginFrame(0xFF000000u | BACKGROUND);
        EXPECT_EQ(Engine()->LightingInit(1), RESULT_OK);
        if (sphere != nullptr)
            sphere->Draw();
        if (box != nullptr)
            box->Draw();
        Frame frame = ReadFrame(Device());
        Engine()->EndFrame();
        Engine()->ReleaseObject(sphere);
        Engine()->ReleaseObject(box);
        return frame;
    }

    DrawFunction Drawer()
    {
        return [this](uint32_t flags) { return Draw(flags); };
    }
};

TEST_F(LitShapesDX81Test, ShapesCoverTheirRegionsAndAreLitFromTheLightsSide)
{
    ExpectCoverageAndLightSide(P(), Drawer());
}

TEST_F(LitShapesDX81Test, FacesTurnedAwayAreCulledWithOrWithoutDepth)
{
    ExpectFarFacesCulled(P(), Drawer());
}
} // namespace
