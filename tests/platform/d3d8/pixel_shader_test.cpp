// Pixel shaders: assembly (and its failures), the device's handles, and
// what the shaders draw.
#include "tests/platform/d3d8/device_fixture.h"

#include "tests/support/temp_dir.h"

#include <string>

namespace
{
// The result of one assembly, copied out of the library's buffers so that tests need not release
// anything. It starts as a failure with no tokens and no errors.
struct CAssembled
{
    HRESULT m_nResult = E_FAIL;
    std::vector<DWORD> m_listTokens;
    std::string m_szErrors;
};

CAssembled Assemble(const std::string& text)
{
    CAssembled out;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    out.m_nResult =
        D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), 0, nullptr, &code, &errors);
    // Either buffer may be absent, so each is checked separately. Its contents are copied before
    // the release that may free them.
    if (code != nullptr)
    {
        const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
        // The buffer size is in bytes, hence the division to get the number of tokens.
        out.m_listTokens.assign(tokens, tokens + code->GetBufferSize() / sizeof(DWORD));
        code->Release();
    }
    if (errors != nullptr)
    {
        // The message is read as a C string, so it must end with a zero byte.
        out.m_szErrors = static_cast<const char*>(errors->GetBufferPointer());
        errors->Release();
    }
    return out;
}

TEST(ShaderAssemblerTest, AcceptsTheInstructionsOfEachVersion)
{
    // Besides the instructions, the listings cover an upper-case version line, both comment
    // styles, stacked modifiers such as _x2_sat, a co-issued pair joined by + and the two phases
    // of ps.1.4.
    const char* const valid[] = {
        "ps.1.1\ntex t0\nmul r0, t0, v0\n",
        "ps.1.0\ntex t0\ntex t1\nmad r0, t0, t1, v0 ; comment\n",
        "PS.1.1\n// comment\ndef c0, 1.0, 0.5, 0, 1\nmov_x2_sat r0.rgb, c0\n+mov r0.a, 1-v0.a\n",
        "ps.1.2\ntex t0\ndp4 r1, t0_bx2, c0\ncmp r0, r1, t0, -v0\n",
        "ps.1.3\ntex t0\nlrp r0, v0.a, t0, c1_bias\ncnd r0, r0.a, t0, v1\n",
        "ps.1.4\ntexld r0, t0\ntexcrd r1.rgb, t1.xyz\nphase\ntexld r2, r1\nmul_x8 r0, r0, r2.b\n",
        "ps.1.4\ndef c7, -1, 0, 0, 1\ntexld r5, t5\nsub_d8 r0.rg, r5, c7\nnop\n",
    };
    for (const char* text : valid)
    {
        const CAssembled result = Assemble(text);
        // The listing and the assembler's message are printed on failure, because the loop alone
        // would not say which text was refused.
        EXPECT_EQ(result.m_nResult, D3D_OK) << text << result.m_szErrors;
        EXPECT_TRUE(result.m_szErrors.empty()) << text;
        EXPECT_FALSE(result.m_listTokens.empty()) << text;
    }
}

TEST(ShaderAssemblerTest, RefusesWhatTheVersionDoesNotHaveWithTheLine)
{
    struct CCase
    {
        const char* m_szText;
        const char* m_szMessage;
    };
    const CCase cases[] = {
        {"", "(line 1): error: missing version line"},
        {"vs.1.1\nmov r0, v0\n", "(line 1): error: expected a version line"},
        {"ps.2.0\nmov r0, v0\n", "(line 1): error: expected a version line"},
        {"ps.1.1\nmov r0, v0\ntexkill t0\n", "(line 3): error: unknown or unsupported instruction 'texkill'"},
        {"ps.1.1\nmov r2, v0\n", "(line 2): error: register 'r2' does not exist in ps.1.1"},
        {"ps.1.1\nmov r0, v0\ntex t0\n", "(line 3): error: texture instructions must come before"},
        {"ps.1.1\ntexld r0, t0\n", "(line 2): error: 'texld' needs ps.1.4"},
        {"ps.1.1\ncmp r0, v0, v0, v0\n", "(line 2): error: 'cmp' needs ps.1.2"},
        {"ps.1.4\ntex t0\n", "(line 2): error: 'tex' does not exist in ps.1.4"},
        {"ps.1.4\nmov r0, t0\n", "(line 2): error: in ps.1.4 texture coordinates are read"},
        {"ps.1.4\ntexld r0, r1\n", "(line 2): error: 'texld' reads a texture coordinate register"},
        {"ps.1.1\nmul r0, v0\n", "(line 2): error: 'mul' takes 3 operands"},
        {"ps.1.1\nmov r0.rg, v0\n", "(line 2): error: write mask '.rg' needs ps.1.4"},
        {"ps.1.4\nmov r0., r1\n", "(line 2): error: empty write mask"},
        {"ps.1.1\nmov_x8 r0, v0\n", "(line 2): error: unknown instruction modifier '_x8'"},
        {"ps.1.1\nmov r0, v0.g\n", "(line 2): error: source swizzle '.g' is not allowed here"},
        {"ps.1.1\ndef c0, 1, x, 0, 0\n", "(line 2): error: 'x' is not a number"},
        {"ps.1.1\n+mov r0.a, v0\n", "(line 2): error: '+' must join two arithmetic instructions"},
        {"ps.1.4\nphase\nphase\n", "(line 3): error: only one 'phase' is allowed"},
    };
    for (const CCase& c : cases)
    {
        const CAssembled result = Assemble(c.m_szText);
        EXPECT_EQ(result.m_nResult, D3DXERR_INVALIDDATA) << c.m_szText;
        EXPECT_TRUE(result.m_listTokens.empty()) << c.m_szText;
        // Only part of the message is compared, so its wording may continue after the expected
        // text, as it does where an entry stops in mid-sentence.
        EXPECT_NE(result.m_szErrors.find(c.m_szMessage), std::string::npos)
            << c.m_szText << "\ngot: " << result.m_szErrors;
    }
    // The device reads at most 4096 tokens: the version, the instructions and the end.
    std::string longest = "ps.1.1\n";
    // Each nop takes one token: 1 for the version, 4094 for the instructions and 1 for the end
    // make 4096. One more nop is refused.
    for (int i = 0; i < 4094; ++i)
        longest += "nop\n";
    EXPECT_EQ(Assemble(longest).m_listTokens.size(), 4096u);
    const CAssembled tooLong = Assemble(longest + "nop\n");
    EXPECT_EQ(tooLong.m_nResult, D3DXERR_INVALIDDATA);
    EXPECT_NE(tooLong.m_szErrors.find("longer than 4096 tokens"), std::string::npos) << tooLong.m_szErrors;
}

TEST(ShaderAssemblerTest, AssemblesFromAFileWithAWideName)
{
    TempDir folder;
    folder.Write("shader.psh", "ps.1.1\nmov r0, v0\n");
    const std::u16string wide = folder.WideFile("shader.psh");
    ID3DXBuffer* code = nullptr;
    // The errors argument may be null when the caller does not want the message.
    ASSERT_EQ(D3DXAssembleShaderFromFileW(wide.c_str(), 0, nullptr, &code, nullptr), D3D_OK);
    ASSERT_NE(code, nullptr);
    EXPECT_GT(code->GetBufferSize(), 0u);
    code->Release();
    const std::u16string missing = wide + u"-missing";
    ID3DXBuffer* errors = nullptr;
    // code still holds the pointer released above. The null checked next therefore shows that a
    // failed call clears its output.
    EXPECT_EQ(D3DXAssembleShaderFromFileW(missing.c_str(), 0, nullptr, &code, &errors), D3DXERR_INVALIDDATA);
    EXPECT_EQ(code, nullptr);
    ASSERT_NE(errors, nullptr);
    errors->Release();
}

class PixelShaderTest : public CDeviceFixture
{
protected:
    // Assembles the text and creates the shader on the device. A failure is recorded and gives 0,
    // the value that also means no shader. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    DWORD Create(const std::string& text)
    {
        const CAssembled assembled = Assemble(text);
        EXPECT_EQ(assembled.m_nResult, D3D_OK) << assembled.m_szErrors;
        DWORD handle = 0;
        if (SUCCEEDED(assembled.m_nResult))
        {
            EXPECT_EQ(m_pDevice->CreatePixelShader(assembled.m_listTokens.data(), &handle), D3D_OK);
        }
        return handle;
    }
    // Draws a small quad on black and gives back one pixel of it without its alpha. The shader
    // stays set afterwards, so the next call has to replace it.
    DWORD DrawWith(DWORD shader, D3DCOLOR diffuse)
    {
        ClearAll(0xFF000000);
        EXPECT_EQ(m_pDevice->SetPixelShader(shader), D3D_OK);
        DrawRect(0, 0, 8, 8, diffuse);
        return Pixel(4, 4) & 0xFFFFFF;
    }
};

TEST_F(PixelShaderTest, ShadersOfVersionOneOneAndOneFourChangeTheColour)
{
    // Grey is about one half in every channel, which makes the products below easy to follow.
    const DWORD grey = 0xFF808080;
    IDirect3DTexture8* texture = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &grey);
    m_pDevice->SetTexture(0, texture);

    const DWORD modulate = Create("ps.1.1\ntex t0\nmul r0, t0, v0\n");
    // Each diffuse channel is halved by the grey texel: 0x40, 0xC0 and 0xFF become 0x20, 0x60 and
    // 0x80.
    EXPECT_COLOR_NEAR(DrawWith(modulate, 0xFF40C0FF), 0x206080u, 2);

    // Constants from def and from the device; the phase; a dependent read.
    const DWORD fourteen = Create("ps.1.4\ndef c0, 0.25, 0.5, 0.0, 1.0\ntexld r0, t0\nphase\n"
                                  "mad r0, r0, c1, c0\n");
    const float constant[4] = {1.0f, 0.0f, 0.5f, 1.0f};
    // This sets register 1 only. Register 0 gets its value from the def in the shader text.
    ASSERT_EQ(m_pDevice->SetPixelShaderConstant(1, constant, 1), D3D_OK);
    // The result is texel * c1 + c0: red 0.5 * 1 + 0.25 = 0.75, green 0.5 * 0 + 0.5 = 0.5, blue
    // 0.5 * 0.5 + 0 = 0.25, which is 0xC08040.
    EXPECT_COLOR_NEAR(DrawWith(fourteen, 0xFFFFFFFF), 0xC08040u, 2);

    // Modifiers: complement, bias and a shift.
    const DWORD modifiers = Create("ps.1.1\nadd_d2 r0, 1-v0, v0_bias\n");
    // For any v the sum is ((1 - v) + (v - 0.5)) / 2 = 0.25, or 0x40. The red channel is 0, where
    // the bias gives -0.5. If that were clamped to 0, red would come out as 0x80.
    EXPECT_COLOR_NEAR(DrawWith(modifiers, 0xFF00FF80), 0x404040u, 2);

    // Co-issued instructions read their sources before either writes.
    const DWORD coissue = Create("ps.1.1\nmov r0, v0\nmov r0.rgb, c2\n+mov r0.a, r0.b\n");
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    m_pDevice->SetPixelShaderConstant(2, blue, 1);
    // The alpha of the shader is masked off by DrawWith, so blending over black is used to make it
    // visible in the colour.
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The old blue is 0x80, so alpha is about 0.5 and full blue over black gives 0x80. Had the
    // colour been written first, alpha would be 1 and the pixel 0x0000FF.
    EXPECT_COLOR_NEAR(DrawWith(coissue, 0xFF000080), 0x000080u, 2) << "alpha from the old blue: 0x80";
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);

    // Shader 0 gives the stages back.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    EXPECT_EQ(DrawWith(0, 0xFF112233), 0x112233u);
    for (DWORD handle : {modulate, fourteen, modifiers, coissue})
        EXPECT_EQ(m_pDevice->DeletePixelShader(handle), D3D_OK);
    m_pDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(PixelShaderTest, HandlesAndTokensAreChecked)
{
    const DWORD shader = Create("ps.1.1\nmov r0, v0\n");
    ASSERT_NE(shader, 0u);
    ASSERT_EQ(m_pDevice->SetPixelShader(shader), D3D_OK);
    // The handle is read twice, before and after the deletion, because the shader is still in use
    // when it is deleted.
    DWORD current = 0;
    m_pDevice->GetPixelShader(&current);
    EXPECT_EQ(current, shader);
    EXPECT_EQ(m_pDevice->DeletePixelShader(shader), D3D_OK);
    m_pDevice->GetPixelShader(&current);
    EXPECT_EQ(current, 0u) << "deleting the current shader unsets it";
    // A deleted handle is refused both for setting and for a second deletion.
    EXPECT_EQ(m_pDevice->SetPixelShader(shader), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->DeletePixelShader(shader), D3DERR_INVALIDCALL);

    DWORD handle = 0;
    // The vector is twice the 4096 tokens that the device reads at most, so the search for the end
    // gives up inside it.
    std::vector<DWORD> unterminated(8192, 0);
    unterminated[0] = 0xFFFF0101;
    const DWORD badRegister[] = {0xFFFF0101, 0x00020001, 0x800F0009, 0x80E40000, 0x0000FFFF};
    EXPECT_EQ(m_pDevice->CreatePixelShader(nullptr, &handle), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->CreatePixelShader(unterminated.data(), &handle), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->CreatePixelShader(badRegister, &handle), D3DERR_INVALIDCALL);
    // The handle shared by the three refused calls must still be 0.
    EXPECT_EQ(handle, 0u);
    const float value[4] = {};
    // Two registers starting at 7 would reach register 8, while version 1 pixel shaders have c0 to
    // c7. The start alone is valid, so the check has to include the count.
    EXPECT_EQ(m_pDevice->SetPixelShaderConstant(7, value, 2), D3DERR_INVALIDCALL);
}
} // namespace
