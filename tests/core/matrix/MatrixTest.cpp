#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/matrix/Matrix4.h"
#include "core/util/SharedPointer.h"

using core::matrix::GPVector3;
using core::matrix::Matrix4;

namespace {

constexpr float quarterTurn = 1.57079633f;

void expectNear(const GPVector3& v, float x, float y, float z, float tolerance = 1e-6f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

bool aligned16(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

}  // namespace

TEST(GPVector3, ArithmeticUsesAllLanesButLengthAndDotOnlyThree) {
    const GPVector3 a(1.0f, 2.0f, 3.0f, 100.0f);
    const GPVector3 b(4.0f, -5.0f, 6.0f, 1.0f);
    const GPVector3 sum = a + b;
    EXPECT_EQ(sum.w, 101.0f);
    EXPECT_EQ((a * 2.0f).w, 200.0f);
    EXPECT_EQ((a * b).y, -10.0f);
    EXPECT_EQ(a.dot(b), 4.0f - 10.0f + 18.0f);
    EXPECT_EQ(a.lengthSquared(), 14.0f);
    EXPECT_FLOAT_EQ(GPVector3(3.0f, 4.0f, 12.0f, 50.0f).length(), 13.0f);
    expectNear(GPVector3(1.0f, 0.0f, 0.0f).cross(GPVector3(0.0f, 1.0f, 0.0f)), 0.0f, 0.0f, 1.0f);
}

TEST(GPVector3, NormalizeScalesAllFourLanesToUnitLength) {
    GPVector3 v(3.0f, 0.0f, 4.0f, 10.0f);
    v.normalize();
    // One Newton step on the SSE estimate leaves a few units in the last place.
    expectNear(v, 0.6f, 0.0f, 0.8f, 1e-6f);
    EXPECT_NEAR(v.w, 2.0f, 4e-6f);
}

TEST(Matrix4, RotationsFollowTheRowVectorConvention) {
    Matrix4 m;
    m.setRotationZ(quarterTurn);
    expectNear(m.transformPoint(GPVector3(1.0f, 0.0f, 0.0f)), 0.0f, 1.0f, 0.0f);
    m.setRotationY(quarterTurn);
    expectNear(m.transformPoint(GPVector3(1.0f, 0.0f, 0.0f)), 0.0f, 0.0f, -1.0f);
    expectNear(m.transformPoint(GPVector3(0.0f, 0.0f, 1.0f)), 1.0f, 0.0f, 0.0f);
    m.setRotationX(quarterTurn);
    expectNear(m.transformPoint(GPVector3(0.0f, 1.0f, 0.0f)), 0.0f, 0.0f, 1.0f);

    // A small angle: (1, 0, 0) turns by 0.3 rad about z.
    m.setRotationZ(0.3f);
    expectNear(m.transformPoint(GPVector3(1.0f, 0.0f, 0.0f)), std::cos(0.3f), std::sin(0.3f), 0.0f);
}

TEST(Matrix4, ProductAppliesTheLeftFactorFirst) {
    Matrix4 rz;
    Matrix4 rx;
    rz.setRotationZ(quarterTurn);
    rx.setRotationX(quarterTurn);
    // x -> y under rz, then y -> z under rx.
    expectNear((rz * rx).transformPoint(GPVector3(1.0f, 0.0f, 0.0f)), 0.0f, 0.0f, 1.0f);
    // The other order: x stays x under rx, then goes to y.
    expectNear((rx * rz).transformPoint(GPVector3(1.0f, 0.0f, 0.0f)), 0.0f, 1.0f, 0.0f);
}

TEST(Matrix4, TransformPointDividesByW) {
    Matrix4 m;
    m.setIdentity();
    m.rows[3] = GPVector3(2.0f, 4.0f, 6.0f, 2.0f);
    const GPVector3 p = m.transformPoint(GPVector3(2.0f, 0.0f, 0.0f));
    expectNear(p, 2.0f, 2.0f, 3.0f, 1e-6f);
    EXPECT_NEAR(p.w, 1.0f, 1e-6f);
}

TEST(Matrix4, InverseOfARotationIsItsTranspose) {
    Matrix4 a;
    Matrix4 b;
    Matrix4 c;
    a.setRotationZ(0.7f);
    b.setRotationX(-1.2f);
    c.setRotationY(2.5f);
    const Matrix4 r = a * b * c;
    Matrix4 inverse;
    inverse.copy(r);
    EXPECT_NEAR(inverse.invert(), 1.0f, 1e-5f);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(inverse.get(row, column), r.get(column, row), 1e-6f) << row << "," << column;
        }
    }
}

TEST(Matrix4, InverseAndDeterminantOfAGeneralMatrix) {
    Matrix4 m(GPVector3(2.0f, 0.0f, 0.0f, 0.0f), GPVector3(1.0f, 3.0f, 0.0f, 0.0f), GPVector3(0.0f, 2.0f, 4.0f, 0.0f),
              GPVector3(1.0f, 1.0f, 1.0f, 5.0f));
    EXPECT_FLOAT_EQ(m.determinant(), 120.0f);  // triangular: the product of the diagonal
    Matrix4 inverse;
    inverse.copy(m);
    EXPECT_FLOAT_EQ(inverse.invert(), 120.0f);
    const Matrix4 product = m * inverse;
    Matrix4 identity;
    identity.setIdentity();
    const Matrix4 difference = Matrix4::subtract(product, identity);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(difference.get(row, column), 0.0f, 1e-6f);
        }
    }
}

TEST(Matrix4, SingularInverseIsNotFinite) {
    Matrix4 zero;
    EXPECT_EQ(zero.invert(), 0.0f);
    EXPECT_FALSE(std::isfinite(zero.get(0, 0)));
}

namespace {
struct Holder : core::matrix::AlignedObject {
    virtual ~Holder() = default;
    char tag = 0;
    GPVector3 value;
};
}  // namespace

TEST(AlignedObject, HeapObjectsHoldingVectorsAreAligned) {
    std::vector<Holder*> objects;
    for (int i = 0; i < 64; ++i) {
        objects.push_back(new Holder);
        EXPECT_TRUE(aligned16(objects.back()));
        EXPECT_TRUE(aligned16(&objects.back()->value));
    }
    for (Holder* h : objects) {
        delete h;
    }
    Holder* array = new Holder[5];
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(aligned16(&array[i].value));
    }
    delete[] array;
    // Owning pointers delete with plain delete, which must reach the aligned release.
    core::util::SharedPointer<Holder> shared(new Holder);
    EXPECT_TRUE(aligned16(shared.get()));
    core::util::SharedPointer<Matrix4> matrix(new Matrix4);
    EXPECT_TRUE(aligned16(matrix.get()));
}
