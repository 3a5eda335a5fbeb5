// Rectangle and polygon outlines drawn as renderer lines.

#include "tests/support/GfxFixture.h"
#include "engine/app/DefaultGfxServices.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Polygon.h"
#include "engine/core/math/Rect.h"
#include "engine/render/GlRenderDevice.h"

TEST(Outline, RectAndPolygonEdgesBecomeLines)
{
    Gfx::SetServices(TestServices::Make());
    // Static, so that the lambda can reach it without a capture. Ownership goes out with the
    // unique_ptr; this pointer only watches, and is used only before Gfx::Destroy.
    static RecordingDevice* device = nullptr;
    Gfx_DX8::SetDeviceMaker([]() -> std::unique_ptr<RenderDevice> {
        auto made = std::make_unique<RecordingDevice>();
        device = made.get();
        return made;
    });
    Gfx* gfx = Gfx::Instance();
    // The usual maker returns before Init, so the test relies on Instance having made the device
    // already.
    Gfx_DX8::SetDeviceMaker(&MakeGlRenderDevice);
    ASSERT_TRUE(gfx->Init(800, 600, true, 32, false, true));

    math::rect r;
    r.Set(1, 2, 30, 40);
    gfx->DrawOutline(r, 0xFF00FF00);
    math::polygon triangle;
    triangle.SetCount(3);
    triangle.SetPoint(0, math::vector2(0, 0));
    triangle.SetPoint(1, math::vector2(10, 0));
    triangle.SetPoint(2, math::vector2(0, 10));
    math::matrix3 moved(true);
    moved.SetTranslation(math::vector2(100, 200));
    triangle.Transform(moved);
    gfx->DrawOutline(triangle, 0xFFFF0000);

    // The rectangle gives top, bottom, left and right. The triangle follows its points, shifted by
    // (100, 200), and the last line closes it back to the first point.
    const float expected[][4] = {{1, 2, 30, 2},       {1, 40, 30, 40},      {1, 2, 1, 40},       {30, 2, 30, 40},
                                 {100, 200, 110, 200}, {110, 200, 100, 210}, {100, 210, 100, 200}};
    for (int i = 0; i < 7; ++i) {
        // Vertices lie in pairs: line i owns entries 2i and 2i + 1.
        const LineVertex& a = device->lines[std::size_t(2 * i)];
        const LineVertex& b = device->lines[std::size_t(2 * i + 1)];
        EXPECT_EQ((std::vector<float>{a.x, a.y, b.x, b.y}),
                  (std::vector<float>{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}))
            << "line " << i;
        EXPECT_EQ(a.color, i < 4 ? 0xFF00FF00u : 0xFFFF0000u);
    }
    // Both outlines must go out as one draw of 7 lines, despite their different colours.
    gfx->FlushQueue();
    EXPECT_EQ(device->Calls("lines"), (std::vector<std::string>{"lines 7"}));
    Gfx::Destroy();
    Gfx::SetServices(DefaultGfxServices());
}
