// The node's ten matrix operations and the matrix they work on.
#include "core/math3d.h"
#include "engine3d/container.h"
#include "tools/engine3d_recording/recording_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
// The tests run a C3DContainer's matrix operations and compare the results with C3DMath working on
// plain arrays of 16 floats. The first test pairs each node operation with its math counterpart
// and starts both from the same matrix. The second follows which matrix the node works on:
// SetMatrixPointer directs it to the caller's array, and UseOwnMatrix leads it back to its own.
// Expected values come from the math object, so the node is tested for doing the same and not for
// correct matrix arithmetic.
void ExpectMatrix(const float* actual, const float* expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "element " << i;
}

TEST(NodeTest, EachOperationDoesWhatTheMathObjectDoes)
{
    CRecordingWorld world;
    C3DMath* math = world.Math();
    const float v[3] = {2.0f, -3.0f, 0.5f};
    // Both functions of a case must perform the same operation with the same arguments, one
    // through the node and one on a bare matrix.
    struct Case
    {
        const char* m_szName;
        std::function<float*(C3DNode&)> m_fnNode;
        std::function<float*(float*)> m_fnMath;
    };
    const Case cases[] = {
        {"LoadIdentity", [](C3DNode& n) { return n.LoadIdentity(); },
         [&](float* m) { return math->MatrixIdentity(m); }},
        {"SetPosition", [&](C3DNode& n) { return n.SetPosition(v); },
         [&](float* m) { return math->SetTranslation(m, v); }},
        {"Translate", [&](C3DNode& n) { return n.Translate(v); },
         [&](float* m) { return math->MatrixTranslateVector(m, v); }},
        {"RotateZ", [](C3DNode& n) { return n.RotateZ(0.7f); },
         [&](float* m) { return math->MatrixRotateZ(m, 0.7f); }},
        {"Scale", [](C3DNode& n) { return n.Scale(3.0f); },
         [&](float* m) { return math->MatrixScaleUniform(m, 3.0f); }},
        {"ScaleVector", [&](C3DNode& n) { return n.ScaleVector(v); },
         [&](float* m) { return math->MatrixScaleVector(m, v); }},
        {"ScaleXYZ", [](C3DNode& n) { return n.ScaleXYZ(1.0f, 2.0f, 4.0f); },
         [&](float* m) { return math->MatrixScale(m, 1.0f, 2.0f, 4.0f); }},
    };
    // A start that is neither identity nor symmetric, so that order mistakes show.
    float start[16];
    // The start is built in two steps, a turn about z and then a move by (5, 6, 7).
    math->MatrixIdentity(start);
    math->MatrixRotateZ(start, 0.3f);
    math->MatrixTranslate(start, 5.0f, 6.0f, 7.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        // A new node for each case keeps one operation's result out of the next.
        C3DContainer node(world.Private(), 0, 0);
        node.SetMatrix(start);
        float expected[16];
        // The math object changes its matrix in place, so it gets a copy and the start stays good
        // for the next case.
        std::memcpy(expected, start, sizeof(expected));
        c.m_fnMath(expected);
        // An operation returns the matrix it changed, which must be the very pointer that
        // GetMatrix gives.
        EXPECT_EQ(c.m_fnNode(node), node.GetMatrix());
        ExpectMatrix(node.GetMatrix(), expected);
    }
}

TEST(NodeTest, OperationsChangeTheCallersMatrixUntilTheOwnOneIsUsedAgain)
{
    CRecordingWorld world;
    C3DMath* math = world.Math();
    C3DContainer node(world.Private(), 0, 0);
    const float step[3] = {1.0f, 2.0f, 3.0f};
    float caller[16];
    math->MatrixIdentity(caller);

    EXPECT_EQ(node.SetMatrixPointer(caller), caller);
    node.Translate(step);
    // Elements 12 to 14 hold the translation, so the step's x of 1 arrives in element 12.
    EXPECT_EQ(caller[12], 1.0f);
    // The own matrix starts as the identity and must not follow changes made to the caller's.
    EXPECT_TRUE(math->MatrixIsIdentity(node.GetOwnMatrix()));

    float other[16];
    math->MatrixIdentity(other);
    math->MatrixScaleUniform(other, 2.0f);
    node.SetMatrix(other); // copies into the caller's matrix
    ExpectMatrix(caller, other);

    // From here the caller's array must stay at the scaled matrix, although the node is moved
    // again.
    node.UseOwnMatrix();
    node.Translate(step);
    ExpectMatrix(caller, other);
    // A z of 3 is one step from the identity. Had the first Translate also reached the own matrix,
    // this would be 6.
    EXPECT_EQ(node.GetOwnMatrix()[14], 3.0f);
}
} // namespace
