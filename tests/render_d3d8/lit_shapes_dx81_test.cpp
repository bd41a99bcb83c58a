// A lit sphere and box made as procedural shapes, drawn through Direct3D and read back from the back buffer.
#include "platform/win32/windows.h"
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/lit_shapes_scene.h"

namespace
{
using namespace lit_shapes;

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
        C3DObject* box = MakeBox(Engine(), Math(), flags);
        EXPECT_NE(sphere, nullptr);
        EXPECT_NE(box, nullptr);
        BeginFrame(0xFF000000u | BACKGROUND);
        EXPECT_EQ(Engine()->LightingInit(1), RESULT_OK);
        if (sphere != nullptr)
            sphere->Draw();
        if (box != nullptr)
            box->Draw();
        Frame frame = ReadFrame();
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
