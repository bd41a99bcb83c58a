// The camera's projections, orientation and rotation, and the view matrix.
#include "core/math3d.h"
#include "engine3d/camera.h"
#include "tools/engine3d_recording/recording_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Sets screen sizes or the camera matrix directly in the private world state, calls the camera,
// and checks the matrices and sizes it writes back there along with the events in the engine's
// log. The sizes have to be in place before an orientation or rotation is set, because that call
// derives the projections from them. Orientation and rotation share one swapped flag, so the
// result of a call depends on the calls before it.
class CameraTest : public ::testing::Test
{
protected:
    CWorldPrivate* P() { return m_World.Private(); }
    C3DCamera* Camera() { return m_World.Engine()->GetCamera(); }

    // Device coordinates of a virtual pixel through the 2D projection.
    void Project2D(float x, float y, float* out)
    {
        // With w at 1 the translation part of the matrix applies. The result has four components,
        // so the caller's array must hold four floats, and it is not divided by w.
        const float point[4] = {x, y, 0, 1};
        m_World.Math()->Vec4Transform(out, point, P()->m_m2DProjection);
    }

    CRecordingWorld m_World;
};

TEST_F(CameraTest, TwoDProjectionMapsTheVirtualScreenOntoTheDeviceSquare)
{
    P()->m_nVirtualWidth = 1024;
    P()->m_nVirtualHeight = 768;
    // Setting 1 leaves the picture unturned; the call is needed here to rebuild the aspect and
    // both projections from the new virtual size.
    ASSERT_EQ(Camera()->SetRotation(1), RESULT_OK);
    EXPECT_FLOAT_EQ(P()->m_fViewAspect, 1024.0f / 768.0f);
    float corner[4];
    Project2D(0, 0, corner);
    EXPECT_NEAR(corner[0], -1.0f, 1e-5);
    EXPECT_NEAR(corner[1], 1.0f, 1e-5); // y grows downwards
    // The far corner maps to (1, -1), so the centre pixel (512, 384) falls on (0, 0).
    Project2D(1024, 768, corner);
    EXPECT_NEAR(corner[0], 1.0f, 1e-5);
    EXPECT_NEAR(corner[1], -1.0f, 1e-5);

    float perspective[16];
    m_World.Math()->MatrixIdentity(perspective);
    // The factor turns degrees into radians, so the expected field of view is 45 degrees, about
    // 0.785.
    m_World.Math()->MatrixPerspectiveLH(perspective, 45.0f * 0.017453292522222223f, 1024.0f / 768.0f, 1.0f,
                                        20000.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(P()->m_mPerspective[i], perspective[i], 1e-6) << i;
    // The log has not been cleared, so this also shows that the fixture's set-up leaves no such
    // event.
    EXPECT_EQ(m_World.Engine()->m_Log.Count(C3DRecordKind::Set3DProjection), 1u);
}

TEST_F(CameraTest, RotationTurnsBothProjectionsWithoutSwapping)
{
    ASSERT_EQ(Camera()->SetRotation(2), RESULT_OK);
    EXPECT_FLOAT_EQ(Camera()->GetRotation(), 3.1415927f);
    EXPECT_FALSE(Camera()->IsSwapped());
    EXPECT_EQ(P()->m_nRealWidth, 800);
    float corner[4];
    // A half turn negates both axes: the corner that unturned maps to (-1, 1) lands on (1, -1).
    Project2D(0, 0, corner);
    EXPECT_NEAR(corner[0], 1.0f, 1e-5);
    EXPECT_NEAR(corner[1], -1.0f, 1e-5);
    float unturned[16];
    m_World.Math()->MatrixIdentity(unturned);
    m_World.Math()->MatrixPerspectiveLH(unturned, 45.0f * 0.017453292522222223f, 800.0f / 600.0f, 1.0f,
                                        20000.0f);
    // Elements 0 and 5 scale x and y, and the cosine of a half turn is -1, so both change sign but
    // keep their size.
    EXPECT_NEAR(P()->m_mPerspective[0], -unturned[0], 1e-5);
    EXPECT_NEAR(P()->m_mPerspective[5], -unturned[5], 1e-5);
}

TEST_F(CameraTest, PortraitSettingsSwapOnceAndShareOneFlag)
{
    struct Step
    {
        bool m_bOrientation; // SetOrientation, else SetRotation
        uint32_t m_nValue;
        uint16_t m_nVirtualWidth;
        uint16_t m_nRealWidth;
    };
    // The real size differs from the virtual 800 x 600, so the widths show which of the two pairs
    // was swapped.
    P()->m_nRealWidth = 1280;
    P()->m_nRealHeight = 720;
    // The steps run on one camera and build on each other, so their order matters. SetRotation(4)
    // turns the real size into 720 x 1280 and sets the flag; SetOrientation(4) then finds it set
    // and leaves the virtual width at 800.
    const Step steps[] = {
        {true, 3, 600, 1280},  // portrait: the virtual size swaps
        {true, 3, 600, 1280},  // already swapped
        {true, 1, 800, 1280},  // back
        {false, 4, 800, 720},  // the rotation form swaps the real size
        {true, 4, 800, 720},   // the shared flag says swapped already
        {false, 1, 800, 1280}, // back
        {false, 7, 800, 1280}, // unknown: only the orientation changes
    };
    for (const Step& step : steps)
    {
        if (step.m_bOrientation)
            Camera()->SetOrientation(step.m_nValue);
        else
            Camera()->SetRotation(step.m_nValue);
        EXPECT_EQ(Camera()->GetOrientation(), step.m_nValue);
        EXPECT_EQ(P()->m_nVirtualWidth, step.m_nVirtualWidth) << step.m_nValue;
        EXPECT_EQ(P()->m_nRealWidth, step.m_nRealWidth) << step.m_nValue;
    }
    const std::vector<C3DRecordEvent> viewports = m_World.Engine()->m_Log.OfKind(C3DRecordKind::SetViewport);
    ASSERT_FALSE(viewports.empty());
    // The first viewport event belongs to the first step, when 800 x 600 had become 600 x 800;
    // elements 2 and 3 are width and height.
    EXPECT_EQ(viewports[0].m_anViewport[2], 600); // SetOrientation sets the viewport to the virtual size
    EXPECT_EQ(viewports[0].m_anViewport[3], 800);
}

TEST_F(CameraTest, ViewIsTheInverseOfTheCameraMatrix)
{
    C3DMath* math = m_World.Math();
    // A rotation together with a translation makes this a real inversion: transposing the matrix
    // alone would not undo the movement.
    math->MatrixRotateZ(P()->m_mCamera, 0.5f);
    math->MatrixTranslate(P()->m_mCamera, 1, 2, 3);
    ASSERT_EQ(Camera()->UpdateView(), RESULT_OK);
    float product[16];
    // Elements 0, 5, 10 and 15 form the diagonal, so the check below expects the identity matrix
    // within rounding.
    math->MatrixMultiply(product, P()->m_mCamera, P()->m_mView);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5) << i;

    math->MatrixIdentity(P()->m_mCamera);
    // The view still holds the inverse from above, so the identity found afterwards must come from
    // this call.
    ASSERT_EQ(Camera()->ResetView(), RESULT_OK);
    EXPECT_TRUE(math->MatrixIsIdentity(P()->m_mView));

    m_World.Engine()->m_Log.Clear();
    Camera()->SetFullViewport();
    const std::vector<C3DRecordEvent> viewports = m_World.Engine()->m_Log.OfKind(C3DRecordKind::SetViewport);
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(viewports[0].m_anViewport[2], 800);
}
} // namespace
