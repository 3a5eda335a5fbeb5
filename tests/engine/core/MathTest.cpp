/*
 * Exercises the vector, matrix, rectangle and polygon maths with small hand-computed cases. Points
 * pass through matrices as row vectors, so in a product the left matrix acts first, and polygons
 * and rectangles are then moved with the same matrices. Several tests pin border rules that differ
 * by shape: rectangle borders and clockwise polygon edges count as inside for points, a circle's
 * rim does not, and polygon overlap needs more than a shared edge.
 */
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Polygon.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace math {
// Readable failures for EXPECT_EQ on vectors.
inline bool operator==(const vector2& a, const vector2& b) { return a.Equals(b); }
} // namespace math

namespace {

using math::matrix3;
using math::matrix4;
using math::polygon;
using math::rect;
using math::vector2;
using math::vector3;

constexpr float kPi = 3.14159265f;

// The tolerance of 1e-5 absorbs the rounding that comes from sine, cosine and the shortened value
// of pi.
void ExpectNear(const vector2& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
}

TEST(VectorTest, NormalizeLeavesTinyVectorsAlone)
{
    struct Case {
        vector2 in;
        vector2 out;
    };
    // (3, 4) has length 5 and becomes (0.6, 0.8). The vector of length 1e-8 must come back as it
    // went in; scaling it to length 1 would give x = 1 and fail.
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{1e-8f, 0.0f}, {1e-8f, 0.0f}},
        {{3.0f, 4.0f}, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        vector2 v = c.in;
        v.Normalize();
        ExpectNear(v, c.out.x, c.out.y);
    }
    vector3 w(0.0f, 3.0f, 4.0f);
    w.Normalize();
    EXPECT_NEAR(w.z, 0.8f, 1e-6f);
    // Dividing by a zero length would give NaN, which never compares equal to 0, so this also
    // proves that the division is skipped.
    vector3 zero;
    EXPECT_EQ(zero.Normalize().Length(), 0.0f);
}

TEST(VectorTest, RotateTurnsTowardPositiveY)
{
    vector2 v(1.0f, 0.0f);
    ExpectNear(v.Rotate(kPi / 2.0f), 0.0f, 1.0f);
}

TEST(MatrixTest, ProductAppliesLeftMatrixFirst)
{
    // Rotation and translation do not commute, which is what makes the order visible: moving first
    // would take (1, 0) to (6, 7) and then turn it to (-7, 6).
    matrix3 a(true);
    a.SetRotation(kPi / 2.0f);
    matrix3 b(true);
    b.SetTranslation(vector2(5.0f, 7.0f));
    matrix3 ab;
    math::Multiply(ab, a, b);

    vector2 out;
    // (1, 0) rotated to (0, 1), then moved.
    ExpectNear(math::TransformPoint(out, vector2(1.0f, 0.0f), ab), 5.0f, 8.0f);

    // Scale leaves the translation already stored in the matrix alone. The point (1, 1) gives 1 *
    // 2 + 3 = 5 and 1 * 3 + 4 = 7; had the translation been scaled too, the result would be (8,
    // 15).
    matrix3 scaled(true);
    scaled.SetTranslation(vector2(3.0f, 4.0f));
    scaled.Scale(vector2(2.0f, 3.0f));
    ExpectNear(math::TransformPoint(out, vector2(1.0f, 1.0f), scaled), 5.0f, 7.0f);
}

TEST(MatrixTest, InvertUndoesTransformAndRefusesSingular)
{
    // Rotation, uneven scale and translation are combined so that an inverse which is right for
    // just one of them cannot bring the point back.
    matrix3 m(true);
    m.SetRotation(0.7f);
    m.Scale(vector2(2.0f, 0.5f));
    m.SetTranslation(vector2(-3.0f, 9.0f));
    matrix3 inverse = m;
    ASSERT_TRUE(inverse.Invert());
    vector2 there, back;
    math::TransformPoint(there, vector2(4.0f, -2.0f), m);
    ExpectNear(math::TransformPoint(back, there, inverse), 4.0f, -2.0f);

    matrix3 translation(true);
    translation.SetTranslation(vector2(5.0f, 7.0f));
    ASSERT_TRUE(translation.Invert());
    ExpectNear(translation.GetTranslation(), -5.0f, -7.0f);

    // A zero x scale makes the determinant zero. Invert must then answer false and keep all nine
    // elements, so a caller that ignores the answer still holds the old matrix.
    matrix3 singular(true);
    singular.SetTranslation(vector2(1.0f, 2.0f));
    singular.Scale(vector2(0.0f, 1.0f));
    const matrix3 before = singular;
    EXPECT_FALSE(singular.Invert());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(singular.m[i], before.m[i]) << i;
}

TEST(MatrixTest, Matrix4EulerTransposeAndPerspective)
{
    matrix4 rx, ry, rz, yx, product, euler;
    rx.SetRotationX(0.3f);
    ry.SetRotationY(-1.1f);
    rz.SetRotationZ(2.0f);
    // FromEuler takes its angles in the order x, y, z, but the equal product is Y times X times Z.
    // Changing the multiplication order here would give a different rotation.
    math::Multiply4(product, math::Multiply4(yx, ry, rx), rz);
    euler.FromEuler(0.3f, -1.1f, 2.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(euler.m[i], product.m[i], 1e-6f) << i;

    matrix4 t(true);
    t.SetTranslation(vector3(1.0f, 2.0f, 3.0f));
    matrix4 tt;
    t.Transpose(tt);
    // The x translation sits in element 12 of the matrix, the first of the last row, and
    // transposing moves it to element 3.
    EXPECT_EQ(tt.m[3], 1.0f);
    EXPECT_EQ(tt.m[12], 0.0f);
    vector3 out;
    math::TransformCoord(out, vector3(1.0f, 1.0f, 1.0f), t);
    EXPECT_EQ(out.z, 4.0f);

    // Depth runs from 0 at the near plane to the far distance at the far plane.
    matrix4 p;
    p.SetPerspective(kPi / 2.0f, 1.0f, 1.0f, 100.0f);
    EXPECT_NEAR(math::TransformCoord(out, vector3(0.0f, 0.0f, 1.0f), p).z, 0.0f, 1e-4f);
    EXPECT_NEAR(math::TransformCoord(out, vector3(0.0f, 0.0f, 100.0f), p).z, 100.0f, 1e-3f);
}

TEST(RectTest, AccumulatesFromEmptyState)
{
    rect r;
    // The empty state has min above max, so the first point added replaces both corners. Width is
    // negative until then and must not be taken for a size.
    r.Reset();
    EXPECT_GT(r.min.x, r.max.x);
    EXPECT_FLOAT_EQ(r.Width(), -2e37f);
    r.Extend(3.0f, -4.0f);
    EXPECT_EQ(r.min, r.max);
    EXPECT_EQ(r.min.x, 3.0f);
    EXPECT_EQ(r.min.y, -4.0f);
    // The box grows from the single point (3, -4) to x from -1 to 3 and y from -4 to 6, which
    // gives 4 by 10.
    r.ExtendInts(-1, 6);
    EXPECT_EQ(r.Width(), 4.0f);
    EXPECT_EQ(r.Height(), 10.0f);
}

TEST(RectTest, BordersCountAsInside)
{
    rect r;
    r.Set(0.0f, 0.0f, 10.0f, 20.0f);
    for (const vector2& v : {vector2(0, 0), vector2(10, 20), vector2(0, 20), vector2(10, 5), vector2(5, 0)})
        EXPECT_TRUE(r.Contains(v)) << v.x << "," << v.y;
    EXPECT_FALSE(r.Contains(vector2(10.01f, 5.0f)));
    EXPECT_FALSE(r.Contains(vector2(5.0f, -0.01f)));

    // One rectangle starts exactly at the right border, x = 10, and still meets; the other starts
    // half a unit further and does not.
    rect touching, apart;
    touching.Set(10.0f, 5.0f, 30.0f, 8.0f);
    apart.Set(10.5f, 5.0f, 30.0f, 8.0f);
    EXPECT_TRUE(r.Intersects(touching));
    EXPECT_FALSE(r.Intersects(apart));
}

TEST(RectTest, TransformedBoundsRotatedCorners)
{
    rect r;
    r.Set(0.0f, 0.0f, 10.0f, 20.0f);
    matrix3 m(true);
    m.SetRotation(kPi / 2.0f);
    m.SetTranslation(vector2(100.0f, 0.0f));
    // The quarter turn maps (x, y) to (-y, x), so the corner (10, 20) goes to (-20, 10). The
    // turned box spans x from -20 to 0 and y from 0 to 10, and the move by 100 gives 80 to 100.
    const rect bounds = r.Transformed(m);
    ExpectNear(bounds.min, 80.0f, 0.0f);
    ExpectNear(bounds.max, 100.0f, 10.0f);
    ExpectNear(r.OffsetXY(1.0f, 2.0f).Center(), 6.0f, 12.0f);
}

// Builds a polygon in the order used throughout these tests: count, points, Finish, then
// Transform. The default matrix leaves the points where they are.
polygon MakePolygon(const std::vector<vector2>& points, const matrix3& m = matrix3(true))
{
    polygon p;
    p.SetCount(static_cast<uint32_t>(points.size()));
    for (uint32_t i = 0; i < points.size(); ++i)
        p.SetPoint(i, points[i]);
    p.Finish();
    p.Transform(m);
    return p;
}

// The corners run clockwise when y points down. The order matters, since a polygon wound the other
// way contains no point.
polygon Square(float x, float y, float size)
{
    return MakePolygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
}

TEST(PolygonTest, ClockwiseSquareContainsItsEdges)
{
    const polygon square = Square(0.0f, 0.0f, 10.0f);
    // The same four corners in the opposite order: even the centre (5, 5) must be refused.
    const polygon reversed = MakePolygon({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    struct Case {
        vector2 point;
        bool inside;
    };
    const Case cases[] = {{{5, 5}, true}, {{0, 5}, true}, {{10, 10}, true}, {{11, 5}, false}, {{5, -1}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(square.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
        EXPECT_FALSE(reversed.Contains(c.point)) << c.point.x << "," << c.point.y;
    }

    matrix3 moved(true);
    moved.SetTranslation(vector2(100.0f, 0.0f));
    const polygon shifted = MakePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, moved);
    // Points are tested against the transformed shape, so the place where the square was defined
    // is now outside.
    EXPECT_TRUE(shifted.ContainsXY(105.0f, 5.0f));
    EXPECT_FALSE(shifted.ContainsXY(5.0f, 5.0f));
}

TEST(PolygonTest, CircleKeepsLocalRadius)
{
    // Two points describe a circle: the first is the centre and the second lies on the rim, here
    // at radius 5. (3, 3.9) has squared distance 24.21, below 25, and is inside; (3, 4) has
    // exactly 25 and is outside.
    const polygon circle = MakePolygon({{0, 0}, {3, 4}});
    EXPECT_TRUE(circle.ContainsXY(3.0f, 3.9f));
    EXPECT_FALSE(circle.ContainsXY(3.0f, 4.0f));

    // The centre moves to (10, 0) but the radius stays 5 despite the scale of 2. A scaled radius
    // of 10 would contain (15, 0) as well.
    matrix3 m(true);
    m.Scale(vector2(2.0f, 2.0f));
    m.SetTranslation(vector2(10.0f, 0.0f));
    const polygon moved = MakePolygon({{0, 0}, {3, 4}}, m);
    EXPECT_TRUE(moved.ContainsXY(14.9f, 0.0f));
    EXPECT_FALSE(moved.ContainsXY(15.0f, 0.0f));
}

TEST(PolygonTest, FewerThanTwoPointsContainAndMeetNothing)
{
    const polygon empty;
    const polygon single = MakePolygon({{5, 5}});
    const polygon square = Square(0.0f, 0.0f, 10.0f);
    rect everywhere;
    everywhere.Set(-100.0f, -100.0f, 100.0f, 100.0f);
    // Zero points and one point are both degenerate, and the answer must be false in either
    // direction, even against itself or a rectangle that surrounds the point.
    for (const polygon* p : {&empty, &single}) {
        EXPECT_FALSE(p->ContainsXY(5.0f, 5.0f));
        EXPECT_FALSE(p->Intersects(square));
        EXPECT_FALSE(square.Intersects(*p));
        EXPECT_FALSE(p->Intersects(*p));
        EXPECT_FALSE(p->IntersectsRect(everywhere));
    }
}

TEST(PolygonTest, CopyKeepsPointsAndTransform)
{
    const polygon square = Square(0.0f, 0.0f, 10.0f);
    polygon copy(square);
    polygon assigned;
    assigned.Assign(square);
    for (const polygon* p : {&copy, &assigned}) {
        ASSERT_EQ(p->GetCount(), 4u);
        EXPECT_EQ(p->GetPoint(2), vector2(10.0f, 10.0f));
        EXPECT_TRUE(p->ContainsXY(5.0f, 5.0f));
    }
    // Writing through the copy must not reach the source, so the two cannot share their point
    // storage.
    copy.GetPoint(0).Set(-50.0f, -50.0f);
    EXPECT_EQ(square.GetPoint(0), vector2(0.0f, 0.0f));
}

TEST(PolygonTest, IntersectionNeedsPositiveOverlap)
{
    const polygon square = Square(0.0f, 0.0f, 10.0f);
    struct Case {
        polygon other;
        bool meets;
    };
    const Case cases[] = {
        {Square(10.0f, 0.0f, 10.0f), false},  // shares an edge
        {Square(10.0f, 10.0f, 5.0f), false},  // shares a corner
        {Square(9.0f, 9.0f, 5.0f), true},     // overlaps a corner
        {Square(2.0f, 2.0f, 2.0f), true},     // lies inside
        {Square(30.0f, 0.0f, 10.0f), false},  // apart
        {MakePolygon({{12, 5}, {20, -5}, {20, 15}}), false},
    };
    // Each pair is asked both ways round, because the answer must not depend on which polygon is
    // the caller.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(square.Intersects(cases[i].other), cases[i].meets) << i;
        EXPECT_EQ(cases[i].other.Intersects(square), cases[i].meets) << i;
    }
}

TEST(PolygonTest, IntersectsRect)
{
    // A diamond whose bounding box touches the rectangle's corner area but not the rectangle.
    const polygon diamond = MakePolygon({{10, 0}, {20, 10}, {10, 20}, {0, 10}});
    struct Case {
        rect r;
        bool meets;
    };
    Case cases[4];
    cases[0].r.Set(8.0f, 8.0f, 12.0f, 12.0f), cases[0].meets = true;   // inside
    cases[1].r.Set(-10.0f, -10.0f, 30.0f, 30.0f), cases[1].meets = true; // around
    cases[2].r.Set(0.0f, 0.0f, 3.0f, 3.0f), cases[2].meets = false;     // corner outside the edge
    cases[3].r.Set(25.0f, 0.0f, 30.0f, 20.0f), cases[3].meets = false;  // to the right
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(diamond.IntersectsRect(cases[i].r), cases[i].meets) << i;
}

} // namespace
