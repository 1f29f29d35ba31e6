// Tests the bone passes and keyframe animation of Model.cpp. Parentless
// bones read the current modelview matrix, so these run with a GL context.
#include "models/Model.h"
#include "platform/OpenGL.h"
#include "tests/support/TestWindow.h"
#include "tests/support/VectorCheck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::ExpectVector;

// Absolute tolerance for values that went through float trigonometry and matrix products, which do
// not come out exact.
const float tolerance = 1e-4f;

// Pi / 2, because rotations here are in radians. A quarter turn about z takes (1, 0, 0) to (0, 1,
// 0), which keeps the expected values whole numbers.
const float quarterTurn = 1.5707963f;

class BoneTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the GL calls below need a current context.
        GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        // A matrix left on the stack top would end up in the absolute matrix of each root bone and
        // shift the expected values.
        glLoadIdentity();
    }

    // A bone owned by model, parented to parent (or a root).
    Bone* AddBone(Model& model, Bone* parent, Vector4 bindPosition, Vector4 bindRotation = Vector4(0, 0, 0, 1))
    {
        Bone* bone = new Bone;
        // Taken before push_back, so the index equals the slot the bone is about to fill: the
        // first bone gets 0.
        bone->index = static_cast<int>(model.bones.size());
        bone->parent = parent;
        // The current pose starts equal to the bind pose, so a test that wants a posed bone has to
        // change it afterwards.
        bone->bindPosition = bone->position = bindPosition;
        bone->bindRotation = bone->rotation = bindRotation;
        model.bones.push_back(bone);
        // The two links differ in kind: children are stored as indices into model.bones, roots as
        // pointers.
        if (parent)
            parent->children.push_back(bone->index);
        else
            model.roots.push_back(bone);
        return bone;
    }

    // Stores the vertex at the same index in the live and the bind list, so a pass can start from
    // an undeformed copy. The bone must have been added before, because its slot is accessed
    // unchecked.
    void AddVertex(Model& model, int bone, Vector4 position)
    {
        Vertex v;
        v.position = position;
        v.bone = bone;
        model.vertices.push_back(v);
        model.bindVertices.push_back(v);
        model.bones[bone]->vertices.push_back(static_cast<int>(model.vertices.size()) - 1);
    }
};

} // namespace

TEST_F(BoneTest, PositionKeysInterpolateBetweenTheLastEarlierKeyAndTheNext)
{
    // Key values are offsets and only x is checked. Outside the keyed range the nearest key holds:
    // time -4 gives 2 from the first key and time 12 gives 10 from the last. With three keys, time
    // 15 lies halfway between 10 and 30, giving 20.
    const struct {
        const char* what;
        std::vector<Keyframe> keys;
        float time, offset;
    } cases[] = {
        {"between", {{0, Vector4(0)}, {10, Vector4(10)}}, 5, 5},
        {"at the last key", {{0, Vector4(0)}, {10, Vector4(10)}}, 10, 10},
        {"at the first key", {{0, Vector4(2)}, {10, Vector4(10)}}, 0, 2},
        {"before the first", {{0, Vector4(2)}, {10, Vector4(10)}}, -4, 2},
        {"after the last", {{0, Vector4(0)}, {10, Vector4(10)}}, 12, 10},
        {"three keys", {{0, Vector4(0)}, {10, Vector4(10)}, {20, Vector4(30)}}, 15, 20},
        {"single key, before", {{3, Vector4(4)}}, 0, 4},
        {"single key, after", {{3, Vector4(4)}}, 9, 4},
    };
    for (const auto& c : cases) {
        Model model;
        // The bind x is 1 rather than 0, so a result that lost the bind position would show: the
        // "between" case must give 1 + 5 = 6.
        Bone* bone = AddBone(model, nullptr, Vector4(1, 0, 0, 1));
        bone->positionKeys = c.keys;
        model.AnimateBone(0, c.time);
        EXPECT_NEAR(bone->position.x, 1 + c.offset, 1e-5f) << c.what;
        EXPECT_EQ(bone->position.w, 1) << c.what;
        // The local matrix translates by the keyed position.
        ExpectVector(bone->absolute * Vector4(0, 0, 0, 1), {1 + c.offset, 0, 0}, tolerance);
    }
}

TEST_F(BoneTest, ABoneWithoutKeysReturnsToItsBindPoseAndKeepsTheParentMatrix)
{
    Model model;
    Bone* bone = AddBone(model, nullptr, Vector4(1, 2, 3, 1), Vector4(0.1f, 0.2f, 0.3f, 1));
    // A stale pose, so that the return to the bind values can be seen.
    bone->position = Vector4(9, 9, 9, 1);
    bone->rotation = Vector4(1, 1, 1, 1);
    glTranslatef(0, 0, -5);
    // Only the pose fields take the bind values again; these do not enter the matrix. The origin
    // therefore lands at (0, 0, -5) and not at (1, 2, -2).
    model.AnimateBone(0, 4);
    ExpectVector(bone->position, {1, 2, 3}, tolerance);
    ExpectVector(bone->rotation, {0.1f, 0.2f, 0.3f}, tolerance);
    // Identity local matrix: the modelview alone.
    ExpectVector(bone->absolute * Vector4(0, 0, 0, 1), {0, 0, -5}, tolerance);
}

TEST_F(BoneTest, RotationKeysAreOffsetsToTheBindRotation)
{
    Model model;
    Bone* bone = AddBone(model, nullptr, Vector4(0, 0, 0, 1), Vector4(0, 0, 0.5f, 1));
    bone->rotationKeys = {{0, Vector4(0, 0, 0)}, {10, Vector4(0, 0, 1)}};
    // Time 5 is halfway between the keys, giving an offset of 0.5. Added to the bind angle of 0.5,
    // that makes a turn of 1 radian about z.
    model.AnimateBone(0, 5);
    EXPECT_NEAR(bone->rotation.z, 1.0f, 1e-5f);
    Vector4 x = bone->absolute * Vector4(1, 0, 0, 1);
    EXPECT_NEAR(x.x, cosf(1.0f), 1e-5f);
    EXPECT_NEAR(x.y, sinf(1.0f), 1e-5f);
}

TEST_F(BoneTest, AChildsMatrixIsItsLocalMatrixTimesItsParents)
{
    Model model;
    Bone* root = AddBone(model, nullptr, Vector4(0, 0, 0, 1));
    Bone* child = AddBone(model, root, Vector4(0, 0, 0, 1));
    root->rotationKeys = {{0, Vector4(0, 0, quarterTurn)}};
    child->positionKeys = {{0, Vector4(1, 0, 0)}};
    // Animates the whole hierarchy, because the child's matrix needs the root's matrix of the same
    // frame.
    model.Animate(0);
    // L x P: the child's translation is applied after the parent's rotation,
    // so the child's origin stays on x; P x L would carry it to y.
    ExpectVector(child->absolute * Vector4(0, 0, 0, 1), {1, 0, 0}, tolerance);
    // The point is first turned to (0, 1, 0) by the root, then moved one unit along x by the
    // child.
    ExpectVector(child->absolute * Vector4(1, 0, 0, 1), {1, 1, 0}, tolerance);
}

TEST_F(BoneTest, AnimateWrapsTheTimeIntoTheFrameCount)
{
    // Keys far apart make the offset equal to the animated time.
    const struct {
        // A positive time wraps into the range above 0 up to and including the frame count, so 20
        // gives 10 and not 0. A negative time wraps upwards: -3 gives 7 and -10 gives 0. With a
        // frame count of zero or less the time is used unchanged.
        int frames;
        float time, animated;
    } cases[] = {
        // clang-format off
        {10, 5, 5},    {10, 25, 5},  {10, -3, 7},  {10, 10, 10}, {10, 20, 10},
        {10, -10, 0},  {10, 0, 0},   {0, 25, 25},  {-5, -3, -3}, {0, -7, -7},
    };
    // clang-format on
    for (const auto& c : cases) {
        Model model;
        model.frames = c.frames;
        Bone* bone = AddBone(model, nullptr, Vector4(0, 0, 0, 1));
        bone->positionKeys = {{-1000, Vector4(-1000)}, {1000, Vector4(1000)}};
        EXPECT_EQ(model.Animate(c.time), 0);
        // Looser than the other checks, since interpolating across a span of 2000 costs float
        // precision.
        EXPECT_NEAR(bone->position.x, c.animated, 1e-3f) << c.frames << " frames, time " << c.time;
    }
}

TEST_F(BoneTest, HugeTimesWrapWithoutLooping)
{
    // Neighbouring floats are 256 apart near 3e9, and far more near 1e30, so subtracting 10 gives
    // back the same number. Wrapping by repeated subtraction would not end.
    const float times[] = {1e30f, -1e30f, 3e9f};
    for (float time : times) {
        Model model;
        model.frames = 10;
        Bone* bone = AddBone(model, nullptr, Vector4(0, 0, 0, 1));
        bone->positionKeys = {{-1000, Vector4(-1000)}, {1000, Vector4(1000)}};
        model.Animate(time);
        // At this size the wrapped value depends on rounding, so only its range is checked.
        EXPECT_GE(bone->position.x, -1e-3f) << time;
        EXPECT_LE(bone->position.x, 10 + 1e-3f) << time;
    }
}

TEST_F(BoneTest, BindPoseKeepsTranslatedVerticesAndLaterPassesMoveThem)
{
    Model model;
    Bone* root = AddBone(model, nullptr, Vector4(1, 0, 0, 1));
    Bone* child = AddBone(model, root, Vector4(0, 2, 0, 1));
    AddVertex(model, 0, Vector4(1, 0, 0, 1));
    AddVertex(model, 1, Vector4(1, 2, 0, 1));
    AddVertex(model, 1, Vector4(1, 3, 0, 1));
    // The bind pass adds up the bone positions: the child's (0, 2, 0) relative to the root at (1,
    // 0, 0) puts its joint at (1, 2, 0).
    model.Prepare(0);
    ExpectVector(root->jointPosition, {1, 0, 0}, tolerance);
    ExpectVector(child->jointPosition, {1, 2, 0}, tolerance);
    ExpectVector(model.vertices[1].position, {1, 2, 0}, tolerance);
    ExpectVector(model.vertices[2].position, {1, 3, 0}, tolerance);

    root->rotation = Vector4(0, 0, quarterTurn, 1);
    model.ApplyBoneTransform(root, Matrix4(), false);
    // Joints stay as stored by the bind pass; the child's vertices swing round the root.
    ExpectVector(child->jointPosition, {1, 2, 0}, tolerance);
    ExpectVector(model.vertices[0].position, {1, 0, 0}, tolerance);
    // Seen from the root joint at (1, 0, 0), this vertex is at (0, 2, 0). The quarter turn makes
    // that (-2, 0, 0), and adding the joint back gives (-1, 0, 0).
    ExpectVector(model.vertices[1].position, {-1, 0, 0}, tolerance);
    ExpectVector(model.vertices[2].position, {-2, 0, 0}, tolerance);
}

TEST_F(BoneTest, RotatedBindPoseMovesItsVertices)
{
    Model model;
    // Unlike a bind translation, which leaves the vertices in place, a bind rotation does turn
    // them.
    AddBone(model, nullptr, Vector4(0, 0, 0, 1), Vector4(0, 0, quarterTurn, 1));
    AddVertex(model, 0, Vector4(1, 0, 0, 1));
    model.Prepare(0);
    ExpectVector(model.vertices[0].position, {0, 1, 0}, tolerance);
}

TEST_F(BoneTest, BoneVertexIndicesOutsideTheMeshAreIgnored)
{
    Model model;
    Bone* root = AddBone(model, nullptr, Vector4(1, 0, 0, 1));
    AddVertex(model, 0, Vector4(1, 0, 0, 1));
    model.bindVertices.clear(); // a hand-made model without bind copies
    // The mesh has one vertex, so only index 0 is valid; 5 lies past the end and -1 before the
    // start.
    root->vertices.push_back(5);
    root->vertices.push_back(-1);
    model.Prepare(0);
    ExpectVector(model.vertices[0].position, {1, 0, 0}, tolerance);
}
