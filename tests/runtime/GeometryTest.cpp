/*
 * Checks the rectangle and matrix arithmetic on plain values, without a stage. Exact comparison is
 * used where the result must have no rounding error, and a small tolerance where square roots or
 * general angles come in.
 */
#include "runtime/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vellmoor {
namespace {

void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

TEST(Rect, EmptyRectsAddNothingAndContainNothing) {
    const Rect box{10, 20, 30, 40};
    // A rectangle with no width is ignored wherever it lies. Otherwise this union would stretch to
    // x 500.
    EXPECT_EQ(box.united(Rect{500, 500, 0, 10}), box);
    EXPECT_EQ((Rect{}).united(box), box);
    EXPECT_EQ(box.united(Rect{0, 0, 5, 5}), (Rect{0, 0, 40, 60}));
    EXPECT_FALSE((Rect{5, 5, 0, 10}).contains({5, 5}));
    EXPECT_TRUE(box.contains({10, 20}));
    EXPECT_FALSE(box.contains({40, 20})) << "the right edge belongs to the neighbour";
    EXPECT_EQ(box.intersected(Rect{30, 50, 100, 100}), (Rect{30, 50, 10, 10}));
    EXPECT_TRUE(box.intersected(Rect{100, 100, 5, 5}).empty());
}

TEST(Matrix, ComposesInnerFirstAndInvertsBack) {
    const Matrix outer = Matrix::translation(100, 50);
    const Matrix inner = Matrix::scaling(2, 3);
    // The right-hand factor applies first: (1, 1) scales to (2, 3) and then moves to (102, 53).
    // Swapped, it moves to (101, 51) and scales to (202, 153).
    EXPECT_EQ((outer * inner).map(Point{1, 1}), (Point{102, 53}));
    EXPECT_EQ((inner * outer).map(Point{1, 1}), (Point{202, 153}));

    const Matrix mixed = Matrix::translation(7, -3) * Matrix::rotation(30) * Matrix::scaling(2, 0.5);
    const Point back = mixed.inverted().map(mixed.map(Point{13, 29}));
    EXPECT_NEAR(back.x, 13, 1e-9);
    EXPECT_NEAR(back.y, 29, 1e-9);
}

TEST(Matrix, TurnsClockwiseOnScreenAndExactlyByQuarters) {
    EXPECT_EQ(Matrix::rotation(90).map(Point{10, 0}), (Point{0, 10})) << "x turns towards y, which points down";
    EXPECT_EQ(Matrix::rotation(-90).map(Point{10, 0}), (Point{0, -10}));
    EXPECT_EQ(Matrix::rotation(180).map(Point{10, 5}), (Point{-10, -5}));
    // A full turn of 360 drops out, and the results must match exactly.
    EXPECT_EQ(Matrix::rotation(450), Matrix::rotation(90));
    const Point turned = Matrix::rotation(45).map(Point{10, 0});
    EXPECT_NEAR(turned.x, 10 / std::sqrt(2), 1e-9);
    EXPECT_NEAR(turned.y, 10 / std::sqrt(2), 1e-9);
}

TEST(Matrix, MapsRectsToTheUprightBoxAroundTheCorners) {
    // The corners land at x -7.07 to 7.07 and y 0 to 14.14.
    expectNear(Matrix::rotation(45).map(Rect{0, 0, 10, 10}),
               {-10 / std::sqrt(2), 0, 20 / std::sqrt(2), 20 / std::sqrt(2)});
    // Mirroring turns x 1 to 11 into -2 to -22, and the box is put in order again so that its
    // width stays positive.
    EXPECT_EQ(Matrix::scaling(-2, 1).map(Rect{1, 1, 10, 10}), (Rect{-22, 1, 20, 10}));
    EXPECT_TRUE(Matrix::rotation(30).map(Rect{5, 5, 0, 10}).empty());
}

TEST(Matrix, AFlatMapSendsEverythingOutOfReach) {
    // Scaling x by 0 cannot be undone, so the inverse has to give a point that even an enormous
    // rectangle does not contain.
    const Point far = Matrix::scaling(0, 1).inverted().map(Point{1, 1});
    EXPECT_FALSE((Rect{-1e300, -1e300, 2e300, 2e300}).contains(far));
}

} // namespace
} // namespace vellmoor
