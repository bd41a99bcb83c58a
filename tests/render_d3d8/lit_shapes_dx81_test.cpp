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

    DrawFunction Drawer()
    {
        return ShapeDrawer(Engine(), Math(), P(), [this] { return ReadFrame(); });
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
