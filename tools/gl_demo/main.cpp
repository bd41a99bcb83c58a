// Opens a window and draws with the OpenGL renderer: a lit, textured cube turning over a floor and
// casting a stencil shadow on it, a background picture and alpha-blended, additive and tinted screen
// quads. Pictures named on the command line (.png, .jpg, .tga) are shown along the bottom.
//
//   gl_demo [seconds] [picture...]     seconds 0: until the window is closed (default 10)
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/camera.h"
#include "engine3d/object.h"
#include "engine3d/stencil_shadow.h"
#include "engine3d/texture.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows.h"
#include "render_gl/engine_gl.h"
#include "tools/render_kit/render_shapes.h"
#include "tools/render_kit/render_world.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Closing the window makes DefWindowProcW destroy it; the quit message posted then is what ends
// the loop in main.
LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

void SetUpLight(CWorldPrivate* p)
{
    p->m_nClearColor = 0xFF102040;
    LightRecord& light = p->m_aLights[0];
    light.m_bEnable = 1;
    light.m_nType = 0;
    // At y 800 the light is above the cube (y 20) and the floor (y -170), so the shadow falls
    // downward onto the floor.
    light.m_fPosX = -500.0f;
    light.m_fPosY = 800.0f;
    light.m_fPosZ = -300.0f;
    light.m_fDiffuse = 0.9f;
    light.m_fAmbient = 0.35f;
}

// Pictures are made bottom row first, as decoded images are kept.
C3DTexture* MakePicture(C3DEngine* engine, uint32_t format, uint32_t bits, uint32_t size,
                        uint32_t (*texel)(uint32_t x, uint32_t y, uint32_t size))
{
    // texel returns red in the highest byte and alpha in the lowest. Bytes are taken from the top,
    // so 24 bits drop the alpha and 8 bits keep only the highest byte.
    const uint32_t bytes = bits / 8;
    std::vector<uint8_t> pixels(size * size * bytes);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            // With size 64, stored row 0 asks for y 63, the bottom of the picture.
            const uint32_t rgba = texel(x, size - 1 - y, size); // y from the top
            for (uint32_t b = 0; b < bytes; ++b)
                pixels[(y * size + x) * bytes + b] = static_cast<uint8_t>(rgba >> (24 - 8 * b));
        }
    return MakeTexture(engine, format, bits, size, size, pixels, TEXTURE_REPEAT_U | TEXTURE_REPEAT_V);
}

uint32_t Checker(uint32_t x, uint32_t y, uint32_t)
{
    // Squares of 16 texels: (0, 0) gives an even sum and the second colour, (16, 0) an odd sum and
    // the first.
    return ((x / 16 + y / 16) % 2) != 0 ? 0xF0C040FFu : 0x8040C0FFu;
}

uint32_t Gradient(uint32_t x, uint32_t y, uint32_t size)
{
    // Multiplied before dividing, to keep the integer steps: at size 64 red runs from 40 at the
    // top to 40 + 3780 / 64 = 99 at the bottom.
    const uint32_t r = 40 + 60 * y / size;
    const uint32_t g = 30 + 50 * x / size;
    return r << 24 | g << 16 | 90u << 8 | 0xFF;
}

uint32_t Ring(uint32_t x, uint32_t y, uint32_t size)
{
    const float c = size / 2.0f;
    // Distance from the middle, 1 at the edge's midpoint; the 0.5 measures from the texel's
    // centre.
    const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
    // Full at 0.7 and gone 0.2 to either side, so the band lies between 0.5 and 0.9 and fades out
    // before the edge. The colour is white throughout; only the alpha varies.
    const float a = std::fmax(0.0f, 1.0f - std::fabs(d - 0.7f) * 5.0f);
    return 0xFFFFFF00u | static_cast<uint32_t>(a * 255.0f);
}

uint32_t Star(uint32_t x, uint32_t y, uint32_t size)
{
    const float c = size / 2.0f;
    const float dx = x + 0.5f - c;
    const float dy = y + 0.5f - c;
    const float r = std::hypot(dx, dy) / c;
    // The cosine peaks five times around the circle, giving five arms: 1 along an arm, 0 midway
    // between two.
    const float arms = 0.5f + 0.5f * std::cos(5.0f * std::atan2(dy, dx));
    // The coverage falls to 0 at radius 0.95 along an arm and at 0.35 between arms, so the star
    // stays inside the picture.
    const float a = std::fmax(0.0f, 1.0f - r / (0.35f + 0.6f * arms));
    return static_cast<uint32_t>(a * 255.0f) << 24; // one byte: the coverage
}

// A cube of half-size h, faces wound clockwise seen from outside, one batch of 12 triangles.
C3DObject* MakeCube(C3DEngine* engine, float h)
{
    C3DObject* cube = engine->CreateObject(0x2, 0x1 | 0x2 | 0x20 | 0x400 | 0x800 | 0x8000 | 0x10000);
    // One batch, 6 x 4 vertices and 6 x 6 indices. Faces do not share corners, because each vertex
    // carries its own face's normal.
    if (cube == nullptr || Failed(cube->Create(1, 24, 36)))
        return nullptr;
    // Per face: the outward normal and two edge directions spanning it.
    static const float FACES[6][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0, 0, 0, 0, 1, 0, 1, 0},
                                      {0, 1, 0, 0, 0, 1, 1, 0, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 1},
                                      {0, 0, 1, 1, 0, 0, 0, 1, 0}, {0, 0, -1, 0, 1, 0, 1, 0, 0}};
    static const float CORNERS[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    cube->Lock();
    for (uint32_t f = 0; f < 6; ++f)
    {
        const float* n = FACES[f];
        for (uint32_t k = 0; k < 4; ++k)
        {
            float p[3];
            // Centre of the face plus or minus both edges: face 0, corner 0 with h 110 gives (110,
            // -110, -110).
            for (int i = 0; i < 3; ++i)
                p[i] = h * (n[i] + CORNERS[k][0] * n[3 + i] + CORNERS[k][1] * n[6 + i]);
            // Corners from -1 to 1 map to texture coordinates 0 to 1 with v turned over, so corner
            // (-1, -1) gets (0, 1).
            cube->SetVertex(4 * f + k, p[0], p[1], p[2], 0xFFFFFFFF, (CORNERS[k][0] + 1) / 2,
                            (1 - CORNERS[k][1]) / 2, n[0], n[1], n[2], 0xFF000000);
        }
        // (u x v) is the outward normal: 0, 1, 2 runs counter-clockwise around it, as the shadow
        // volumes expect of faces that look out.
        const uint32_t b = 4 * f;
        const uint32_t indices[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        for (uint32_t i = 0; i < 6; ++i)
            cube->SetIndex(6 * f + i, indices[i]);
    }
    cube->SetBatch(0, 0, 24, 0, 36, 12, PRIMITIVE_TRIANGLE_LIST, CULL_CCW, -1);
    cube->Unlock(1);
    return cube;
}

C3DObject* MakeFloor(C3DEngine* engine)
{
    C3DObject* floor = engine->CreateObject(0x2, 0x1 | 0x2 | 0x20 | 0x400 | 0x800 | 0x8000 | 0x10000);
    if (floor == nullptr || Failed(floor->Create(1, 4, 6)))
        return nullptr;
    floor->Lock();
    const float y = -170.0f;
    // Texture coordinates up to 6 tile the picture six times each way, which relies on the repeat
    // flags MakePicture sets.
    floor->SetVertex(0, -900, y, 200, 0xFFC0C0C0, 0, 0, 0, 1, 0, 0xFF000000);
    floor->SetVertex(1, 900, y, 200, 0xFFC0C0C0, 6, 0, 0, 1, 0, 0xFF000000);
    floor->SetVertex(2, 900, y, 2200, 0xFFC0C0C0, 6, 6, 0, 1, 0, 0xFF000000);
    floor->SetVertex(3, -900, y, 2200, 0xFFC0C0C0, 0, 6, 0, 1, 0, 0xFF000000);
    static const uint32_t INDICES[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t i = 0; i < 6; ++i)
        floor->SetIndex(i, INDICES[i]);
    // These indices wind the opposite way to the cube's relative to the normal: +x cross +z points
    // down while the normal points up. Without culling the floor is drawn either way.
    floor->SetBatch(0, 0, 4, 0, 6, 2, PRIMITIVE_TRIANGLE_LIST, CULL_NONE, -1);
    floor->Unlock(1);
    return floor;
}
} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0, which means no time limit. Picture names count only from
    // the second argument on.
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DemoWindowProc;
    windowClass.lpszClassName = u"GLDemo";
    RegisterClassW(&windowClass);
    RECT frame = {0, 0, kWidth, kHeight};
    // Grows the rectangle by border and title so that the client area is 800 by 600. Left and top
    // can become negative, hence the differences in the call below.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExW(0, u"GLDemo", u"OpenGL 1.2 renderer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                  0, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  nullptr, nullptr);
    if (window == nullptr)
    {
        std::fprintf(stderr, "gl_demo: no window\n");
        return 1;
    }

    // The engine is built on this object's private data, so the world is declared first and, as a
    // local, destroyed after it.
    CRenderWorld world(kWidth, kHeight);
    SetUpLight(world.Private());
    C3DEngineOpenGL12 engine(world.Private());
    if (Failed(engine.Load(window)))
    {
        std::fprintf(stderr, "gl_demo: the renderer did not load\n");
        return 1;
    }
    PrepareCamera(&engine);

    // The bit depths fit the generators: Gradient needs no alpha and Star fills one byte. ring and
    // glow hold the same pixels and differ only in the format they are made with.
    C3DTexture* checker = MakePicture(&engine, 0x4, 32, 128, Checker);
    C3DTexture* gradient = MakePicture(&engine, 0x2, 24, 64, Gradient);
    C3DTexture* ring = MakePicture(&engine, 0x42, 32, 128, Ring);
    C3DTexture* glow = MakePicture(&engine, 0xD2, 32, 128, Ring);
    C3DTexture* star = MakePicture(&engine, 0x52, 8, 128, Star);

    C3DObject* background = MakeScreenQuad(&engine, 0, 0, kWidth, kHeight, 0xFFFFFFFF);
    background->SetTextureAll(gradient, 0);
    C3DObject* floor = MakeFloor(&engine);
    floor->SetTextureAll(checker, 0);
    C3DObject* cube = MakeCube(&engine, 110.0f);
    cube->SetTextureAll(checker, 0);
    C3DObject* halo = MakeScreenQuad(&engine, 20, 20, 160, 160, 0xC0FFFFFF);
    halo->SetTextureAll(ring, 0);
    C3DObject* additive = MakeScreenQuad(&engine, 620, 20, 160, 160, 0xFFFF8040);
    additive->SetTextureAll(glow, 0);
    C3DObject* tinted = MakeScreenQuad(&engine, 640, 200, 120, 120, 0xFF40FF80);
    tinted->SetTextureAll(star, 0);

    std::vector<C3DObject*> pictures;
    // The limit counts pictures that loaded, so a failed one leaves no gap. The sixth starts at x
    // 20 + 130 x 5 = 670 and ends at 790, just inside the 800 pixels.
    for (int i = 2; i < argc && pictures.size() < 6; ++i)
    {
        const std::u16string path = Utf8ToUtf16(argv[i]);
        C3DTexture* texture = engine.LoadTextureFromFile(0, 0x52, path.c_str());
        if (texture == nullptr)
        {
            std::fprintf(stderr, "gl_demo: cannot show %s\n", argv[i]);
            continue;
        }
        C3DObject* quad =
            MakeScreenQuad(&engine, 20.0f + 130.0f * pictures.size(), kHeight - 140.0f, 120, 120, 0xFFFFFFFF);
        quad->SetTextureAll(texture, 0);
        pictures.push_back(quad);
    }

    C3DStencilShadow* shadow = MakeShadow(&engine, cube, 0x60000000, false);

    const DWORD start = GetTickCount();
    bool running = true;
    while (running)
    {
        MSG msg;
        // Empties the queue before each frame. A quit message does not leave at once: the current
        // frame is still drawn, then the outer loop ends.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
                running = false;
            DispatchMessageW(&msg);
        }
        // Unsigned subtraction gives the right elapsed time even if the tick count wraps in
        // between.
        const float t = (GetTickCount() - start) / 1000.0f;
        if (seconds > 0 && t > seconds)
            break;

        float* m = cube->GetOwnMatrix();
        // Rebuilt from identity with the total angle for time t, so the turning speed does not
        // depend on the frame rate and rounding errors do not pile up.
        world.Math()->MatrixIdentity(m);
        world.Math()->MatrixRotateX(m, 0.45f);
        world.Math()->MatrixRotateY(m, 0.6f * t + 0.5f);
        // The position is set after the rotations, so they cannot move the cube away from (0, 20,
        // 700).
        m[12] = 0.0f;
        m[13] = 20.0f;
        m[14] = 700.0f;
        // Swings between 70 and 250, within the range of a byte.
        halo->SetAlpha(static_cast<uint8_t>(160 + 90 * std::sin(2.0f * t)));

        // The order matters: the shadow goes over the floor and cube already drawn, and the screen
        // quads come after it so that it does not darken them. The volume is rebuilt each frame,
        // before it is rendered, because the cube has turned.
        engine.BeginFrame();
        background->Draw();
        floor->Draw();
        cube->Draw();
        shadow->BuildVolume(0);
        shadow->Render(0);
        halo->Draw();
        additive->Draw();
        tinted->Draw();
        for (C3DObject* picture : pictures)
            picture->Draw();
        engine.EndFrame();
        // Gives up the processor between frames instead of running flat out.
        Sleep(15);
    }

    // When the time limit ends the loop the window still exists, so the renderer loaded on it is
    // released first.
    engine.Release();
    DestroyWindow(window);
    return 0;
}
