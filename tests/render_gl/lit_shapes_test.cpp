// A lit sphere and box made as procedural shapes, drawn through OpenGL and read back.
#include "tests/render_gl/gl_fixture.h"
#include "tests/support/lit_shapes_scene.h"

namespace
{
using namespace lit_shapes;

class LitShapesGLTest : public CGLFixture
{
protected:
    DrawFunction Drawer()
    {
        return ShapeDrawer(Engine(), Math(), P(), [this] { return ReadFrame(); });
    }
};

TEST_F(LitShapesGLTest, ShapesCoverTheirRegionsAndAreLitFromTheLightsSide)
{
    ExpectCoverageAndLightSide(P(), Drawer());
}

TEST_F(LitShapesGLTest, FacesTurnedAwayAreCulledWithOrWithoutDepth)
{
    ExpectFarFacesCulled(P(), Drawer());
}
} // namespace
