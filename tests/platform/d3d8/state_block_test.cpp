// State blocks: recording instead of applying, applying, capturing, and the
// handles of deleted blocks.
#include "tests/platform/d3d8/device_fixture.h"

namespace
{
class StateBlockTest : public CDeviceFixture
{
protected:
    // Ignores the result of the get: if the call fails without writing, the marker value comes
    // back and the caller's comparison fails.
    DWORD RenderState(D3DRENDERSTATETYPE state)
    {
        DWORD value = 0xDEADBEEF;
        m_pDevice->GetRenderState(state, &value);
        return value;
    }
};

// Reads a sample of states before the test sets anything, so a fixture that changed one of them
// during its set-up would break this test.
TEST_F(StateBlockTest, DefaultsAreThoseOfANewDevice)
{
    EXPECT_EQ(RenderState(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_LESSEQUAL));
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
    EXPECT_EQ(RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(RenderState(D3DRS_TEXTUREFACTOR), 0xFFFFFFFFu);
    DWORD value = 0;
    m_pDevice->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
    m_pDevice->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_DISABLE));
    // By default a stage reads the texture coordinate set with its own number, so stage 3 is asked
    // rather than stage 0, where a default of zero for all would go unnoticed.
    m_pDevice->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &value);
    EXPECT_EQ(value, 3u);
    m_pDevice->GetTextureStageState(0, D3DTSS_MAXANISOTROPY, &value);
    EXPECT_EQ(value, 1u);
    // The value 3 is not a Direct3D 8 render state, and stages run from 0 to 7, so 8 is the first
    // one out of range.
    EXPECT_EQ(m_pDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(3), 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->SetTextureStageState(8, D3DTSS_COLOROP, 0), D3DERR_INVALIDCALL);
}

// Follows one block through its life: record, apply, capture, apply again, delete.
TEST_F(StateBlockTest, RecordedStatesApplyOnlyWhenTheBlockIsApplied)
{
    ASSERT_EQ(m_pDevice->BeginStateBlock(), D3D_OK);
    // A second begin is refused but does not end the recording, since the states set below still
    // land in the block.
    EXPECT_EQ(m_pDevice->BeginStateBlock(), D3DERR_INVALIDCALL);
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF00FF00);
    m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF0000FF); // the last value counts
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    m_pDevice->LightEnable(2, FALSE);
    m_pDevice->SetTexture(0, nullptr);
    DWORD block = 0;
    ASSERT_EQ(m_pDevice->EndStateBlock(&block), D3D_OK);
    // Zero is kept free as "no block"; applying it is refused in the test of deleted handles.
    ASSERT_NE(block, 0u);
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW)) << "recorded, not applied";
    EXPECT_EQ(RenderState(D3DRS_TEXTUREFACTOR), 0xFFFFFFFFu);
    BOOL enabled = TRUE;
    // Enabling or disabling a light that was never set creates it. The recorded call must not do
    // so yet, so the query fails here and succeeds after the block is applied.
    EXPECT_EQ(m_pDevice->GetLightEnable(2, &enabled), D3DERR_INVALIDCALL) << "light 2 not made yet";

    ClearAll(0xFF000000);
    ASSERT_EQ(m_pDevice->ApplyStateBlock(block), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    ASSERT_EQ(m_pDevice->GetLightEnable(2, &enabled), D3D_OK);
    EXPECT_EQ(enabled, FALSE);
    // The vertices are white, so blue can come only from the recorded factor, selected through
    // argument 1.
    DrawRect(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(4, 4), 0xFF0000FFu) << "drawn with the block's combiner";

    // Capture takes the device's values of the recorded states only.
    m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFF0000);
    // The depth function is not in the block. It gets one value before the capture and another
    // after it, so the last check would see ALWAYS if the capture or the apply touched it.
    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    ASSERT_EQ(m_pDevice->CaptureStateBlock(block), D3D_OK);
    // Overwrites the captured factor, so the red read back below must come from the block and not
    // from what the device still held.
    m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF123456);
    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    m_pDevice->ApplyStateBlock(block);
    EXPECT_EQ(RenderState(D3DRS_TEXTUREFACTOR), 0xFFFF0000u);
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_LESS));
    EXPECT_EQ(m_pDevice->DeleteStateBlock(block), D3D_OK);
}

// Deletes a block and then makes another, to show that the dead handle fails in every call that
// takes one and does not come to mean the new block.
TEST_F(StateBlockTest, HandlesOfDeletedBlocksAreRefused)
{
    DWORD first = 0, second = 0;
    m_pDevice->BeginStateBlock();
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    m_pDevice->EndStateBlock(&first);
    ASSERT_EQ(m_pDevice->DeleteStateBlock(first), D3D_OK);
    EXPECT_EQ(m_pDevice->ApplyStateBlock(first), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->CaptureStateBlock(first), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->DeleteStateBlock(first), D3DERR_INVALIDCALL);
    // A new block may take the slot; the old handle still means nothing.
    m_pDevice->BeginStateBlock();
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDevice->EndStateBlock(&second);
    // The handles have to differ even if the storage is reused; otherwise the stale handle would
    // apply someone else's states.
    EXPECT_NE(second, first);
    EXPECT_EQ(m_pDevice->ApplyStateBlock(first), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->ApplyStateBlock(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->ApplyStateBlock(second), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    m_pDevice->DeleteStateBlock(second);
}

// The block holds the texture after the caller has released it, so applying the block can still
// bind it and draw with it.
TEST_F(StateBlockTest, ABlockKeepsItsTextureUntilDeleted)
{
    const DWORD red = 0xFFFF0000;
    IDirect3DTexture8* texture = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &red);
    m_pDevice->BeginStateBlock();
    m_pDevice->SetTexture(0, texture);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    DWORD block = 0;
    m_pDevice->EndStateBlock(&block);
    // The count returned is zero although the block still uses the texture: the block's hold does
    // not show in it. The test must not touch the pointer from here on.
    EXPECT_EQ(texture->Release(), 0u) << "the caller's reference is gone";
    ClearAll(0xFF000000);
    m_pDevice->ApplyStateBlock(block);
    DrawRect(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    // Applying bound the texture to the device as well, so both holds are dropped, the stage's
    // first and then the block's.
    m_pDevice->SetTexture(0, nullptr);
    EXPECT_EQ(m_pDevice->DeleteStateBlock(block), D3D_OK);
}
} // namespace
