// Tests the drawing and the vertex buffers of Model.cpp.
#include "models/Model.h"
#include "platform/OpenGL.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One feedback record. The second vertex starts at float 7, and the red of the first is float 3.
struct Primitive {
    GLenum token;                // GL_POLYGON_TOKEN, GL_LINE_TOKEN, ...
    std::vector<float> vertices; // 7 floats each: x, y, z, r, g, b, a
};

class DrawTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Eight by six units on an 800 by 600 viewport, so a unit is 100 pixels both ways and the
        // origin falls at (400, 300).
        glOrtho(-4, 4, -3, 3, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a context
        // without vertex buffers.
        ASSERT_TRUE(Model::BuffersSupported());
    }

    // What drawing sends through the pipeline, recorded in feedback mode.
    std::vector<Primitive> Record(const std::function<void()>& draw)
    {
        std::vector<float> buffer(1 << 18);
        // The buffer has to be set before feedback mode is entered; GL rejects the call once
        // inside. GL_3D_COLOR yields x, y, z and four colour values per vertex.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // Leaving feedback mode returns the number of floats written, or a negative value if they
        // did not fit. In that case the loop below does not run and the result is empty.
        int used = glRenderMode(GL_RENDER);
        EXPECT_GE(used, 0) << "feedback buffer too small";
        std::vector<Primitive> primitives;
        for (int i = 0; i < used;) {
            GLenum token = static_cast<GLenum>(buffer[i++]);
            int count = 0;
            // Only polygons carry a vertex count after the token; for the other kinds it follows
            // from the token. A triangle thus takes 2 + 3 * 7 = 23 floats.
            if (token == GL_POLYGON_TOKEN)
                count = static_cast<int>(buffer[i++]);
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
                count = 2;
            else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                     token == GL_COPY_PIXEL_TOKEN)
                count = 1;
            else if (token == GL_PASS_THROUGH_TOKEN) {
                // A pass-through marker has one value and no vertices; stepping over it keeps the
                // reader aligned with the next token.
                ++i;
                continue;
            }
            // GL reports a line as a reset when the stipple pattern restarts. Folding both tokens
            // into one lets Count find every line under GL_LINE_TOKEN.
            Primitive p{token == GL_LINE_RESET_TOKEN ? static_cast<GLenum>(GL_LINE_TOKEN) : token,
                        std::vector<float>(buffer.begin() + i, buffer.begin() + i + 7 * count)};
            i += 7 * count;
            primitives.push_back(p);
        }
        return primitives;
    }

    static size_t Count(const std::vector<Primitive>& primitives, GLenum token)
    {
        size_t n = 0;
        for (const Primitive& p : primitives)
            n += p.token == token;
        return n;
    }

    static int BufferSize(unsigned buffer)
    {
        // Keeps -1 if the query fails, which no expected size can match.
        GLint size = -1;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        return size;
    }

    static std::vector<float> BufferData(unsigned buffer)
    {
        // BufferSize leaves the buffer bound, and the read below depends on that binding.
        std::vector<float> data(BufferSize(buffer) / sizeof(float));
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, data.size() * sizeof(float), data.data());
        return data;
    }
};

} // namespace

TEST_F(DrawTest, BuffersHoldThreeCornersPerTriangle)
{
    Model cube;
    cube.BuildCube();
    for (Vertex& v : cube.vertices) {
        v.u = 0.25f;
        v.v = 0.5f;
    }
    EXPECT_EQ(cube.SetRenderMode(RenderBuffers, false, false), 0);
    EXPECT_EQ(cube.renderMode, RenderBuffers);
    // 12 triangles * 3 corners * 3 floats = 108, at 4 bytes each. Colours also take three floats,
    // so alpha is not stored; texture coordinates take two, giving 72.
    EXPECT_EQ(BufferSize(cube.positionBuffer), 108 * 4);
    EXPECT_EQ(BufferSize(cube.colourBuffer), 108 * 4);
    EXPECT_EQ(BufferSize(cube.normalBuffer), 108 * 4);
    EXPECT_EQ(BufferSize(cube.texCoordBuffer), 72 * 4);
    // A triangle fills nine floats, so triangle 1 starts at 9 and its corner 1 at 9 + 3.
    std::vector<float> positions = BufferData(cube.positionBuffer);
    // Corner 1 of triangle 1 is vertex 3.
    EXPECT_FLOAT_EQ(positions[9 + 3], 1);
    EXPECT_FLOAT_EQ(positions[9 + 4], -1);
    // Float 5 is the v of the first triangle's third corner, after two pairs of u and v.
    EXPECT_FLOAT_EQ(BufferData(cube.texCoordBuffer)[5], 0.5f);
}

TEST_F(DrawTest, UpdatesReuploadAllButTheTextureCoordinates)
{
    Model cube;
    cube.BuildCube();
    cube.SetRenderMode(RenderBuffers, false, false);
    unsigned names[4] = {cube.positionBuffer, cube.colourBuffer, cube.normalBuffer, cube.texCoordBuffer};
    // Three edits that go to different buffers, so the checks below can tell which of them was
    // filled again.
    cube.vertices[0].position.x = 7;
    cube.vertices[0].u = 3;
    cube.triangles[0].faceNormal = Vector4(0, 0, 9, 1);

    // Same mode, no update: only the flat flag is stored.
    cube.SetRenderMode(RenderBuffers, true, false);
    EXPECT_EQ(cube.flatNormals, 1);
    EXPECT_FLOAT_EQ(BufferData(cube.positionBuffer)[0], -1);

    // The last argument forces the upload even though the mode is unchanged. Position and normal
    // now show the edits, while u stays 0 although the vertex holds 3.
    cube.SetRenderMode(RenderBuffers, true, true);
    EXPECT_FLOAT_EQ(BufferData(cube.positionBuffer)[0], 7);
    EXPECT_FLOAT_EQ(BufferData(cube.normalBuffer)[2], 9); // face normals when flat
    EXPECT_FLOAT_EQ(BufferData(cube.texCoordBuffer)[0], 0);
    EXPECT_EQ(BufferSize(cube.texCoordBuffer), 72 * 4);
    unsigned after[4] = {cube.positionBuffer, cube.colourBuffer, cube.normalBuffer, cube.texCoordBuffer};
    // The names are unchanged, so an update refills the existing buffers instead of creating new
    // ones.
    EXPECT_TRUE(std::equal(names, names + 4, after));
}

TEST_F(DrawTest, TwoModelsGetTheirOwnBuffers)
{
    Model a, b;
    a.BuildCube();
    b.BuildCube();
    // No mode is set beforehand: the first Draw itself switches to buffers and creates them.
    a.Draw(false);
    b.Draw(false);
    EXPECT_EQ(a.renderMode, RenderBuffers);
    EXPECT_NE(a.positionBuffer, 0u);
    EXPECT_NE(a.positionBuffer, b.positionBuffer);
    EXPECT_NE(a.texCoordBuffer, b.texCoordBuffer);
}

TEST_F(DrawTest, BufferDrawingPutsTheTriangleColoursOnScreen)
{
    Model cube;
    cube.BuildCube();
    cube.Prepare(0);
    for (Triangle& t : cube.triangles)
        t.colour = Vector4(1, 0, 0, 1);
    // Blue background against red triangles. The cube spans -1 to 1, so seen from the front it
    // covers pixels 300 to 500 by 200 to 400: the centre is inside, (10, 10) outside.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    cube.Draw(false);
    testsupport::Pixel centre = testsupport::ReadPixel(400, 300);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.b, 0);
    testsupport::Pixel corner = testsupport::ReadPixel(10, 10);
    EXPECT_EQ(corner.b, 255);
}

TEST_F(DrawTest, ImmediateModeDrawsOneGreenLinePerNormal)
{
    // Flat shading has one normal per triangle, 12 in all; smooth shading has one per corner, 12 *
    // 3 = 36.
    const struct {
        bool flat;
        size_t lines;
    } cases[] = {{true, 12}, {false, 36}};
    for (const auto& c : cases) {
        Model cube;
        cube.BuildCube();
        cube.ComputeNormals(false);
        // Chosen before drawing, because Draw would otherwise pick buffers by itself where they
        // are supported.
        cube.SetRenderMode(RenderImmediate, false, false);
        // Draw leaves the model's placement on the matrix, so each round starts again from
        // identity.
        glLoadIdentity();
        std::vector<Primitive> drawn = Record([&] { cube.Draw(c.flat); });
        EXPECT_EQ(Count(drawn, GL_POLYGON_TOKEN), 12u) << c.flat;
        EXPECT_EQ(Count(drawn, GL_LINE_TOKEN), c.lines) << c.flat;
        for (const Primitive& p : drawn)
            if (p.token == GL_LINE_TOKEN) {
                // Floats 3 and 4 are the red and green of the line's first endpoint.
                EXPECT_FLOAT_EQ(p.vertices[3], 0);
                EXPECT_FLOAT_EQ(p.vertices[4], 1);
            }
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    }
}

TEST_F(DrawTest, FlatNormalLinesStartAtTheCentroid)
{
    Model cube;
    cube.BuildCube();
    cube.ComputeNormals(true);
    cube.renderMode = RenderImmediate;
    std::vector<Primitive> drawn = Record([&] { cube.Draw(true); });
    // Triangle 2 (face +x, corners (1,1,1), (1,-1,1), (1,1,-1)): centroid
    // (1, 1/3, 1/3), line to (2, 1/3, 1/3); 100 pixels a unit, centre (400, 300).
    std::vector<const Primitive*> lines;
    // Lines come back in drawing order, so lines[2] belongs to triangle 2. The pointers refer into
    // drawn, which must not change while they are used.
    for (const Primitive& p : drawn)
        if (p.token == GL_LINE_TOKEN)
            lines.push_back(&p);
    ASSERT_EQ(lines.size(), 12u);
    // Feedback reports window coordinates: x = 1 becomes 400 + 100 = 500. Float 7 is the x of the
    // second endpoint, where x = 2 becomes 600.
    EXPECT_NEAR(lines[2]->vertices[0], 500, 0.5f);
    EXPECT_NEAR(lines[2]->vertices[1], 300 + 100 / 3.0f, 0.5f);
    EXPECT_NEAR(lines[2]->vertices[7], 600, 0.5f);
}

TEST_F(DrawTest, AnEmptyModelDrawsNothing)
{
    Model empty;
    // A placement away from the origin, so that an early return can be told from an empty draw:
    // had Draw applied it, m[12], the x translation, would be 5.
    empty.position = Vector4(5, 0, 0, 1);
    std::vector<Primitive> drawn = Record([&] { EXPECT_EQ(empty.Draw(false), 0); });
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(empty.positionBuffer, 0u);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 0);
}

TEST_F(DrawTest, TheFirstTrianglesMaterialColoursAndTexturesTheModel)
{
    // The material is an index into the model's list. With -1 or an index outside the list the
    // colour falls back to opaque black.
    const struct {
        const char* what;
        int material;
        int materials;
        bool textureAfter;
        float colour[4];
    } cases[] = {
        {"no material", -1, 0, false, {0, 0, 0, 1}},
        {"one past the end", 0, 0, true, {0, 0, 0, 1}},
        {"far past the end", 3, 1, false, {0, 0, 0, 1}},
        {"a material", 0, 1, true, {0.25f, 0.5f, 0.75f, 0.5f}},
    };
    for (const auto& c : cases) {
        Model cube;
        cube.BuildCube();
        cube.renderMode = RenderImmediate;
        cube.triangles[0].material = c.material;
        for (int i = 0; i < c.materials; ++i) {
            Material m;
            m.diffuse = Vector4(0.25f, 0.5f, 0.75f, 1);
            // The alpha drawn comes from here, not from the fourth component of diffuse, which is
            // 1.
            m.transparency = 0.5f;
            cube.materials.push_back(m);
        }
        // Switched on beforehand, so that a Draw that turns texturing off leaves a trace.
        glEnable(GL_TEXTURE_2D);
        std::vector<Primitive> drawn = Record([&] { cube.Draw(false); });
        ASSERT_FALSE(drawn.empty());
        ASSERT_EQ(drawn[0].token, static_cast<GLenum>(GL_POLYGON_TOKEN));
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(drawn[0].vertices[3 + k], c.colour[k], 0.01f) << c.what;
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, c.textureAfter) << c.what;
    }
}

TEST_F(DrawTest, DrawingMultipliesTheModelsPlacementOntoTheMatrix)
{
    Model cube;
    cube.BuildCube();
    cube.position = Vector4(1, 2, 0, 1);
    // Drawing twice without a reset adds the translation twice: x is 1 + 1 = 2 and y is 2 + 2 = 4.
    // A caller that needs its matrix afterwards has to save it around Draw.
    cube.Draw(false);
    cube.Draw(false);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 2);
    EXPECT_FLOAT_EQ(m[13], 4);
}

TEST_F(DrawTest, WithoutVertexBufferSupportEverythingStaysImmediate)
{
    // This GLEW flag is global, and the fixture's SetUp demands buffer support, so it has to be
    // restored for later tests. The checks made while it is off are EXPECTs, which do not return
    // early and skip the restore.
    GLboolean saved = __GLEW_ARB_vertex_buffer_object;
    __GLEW_ARB_vertex_buffer_object = GL_FALSE;
    Model cube;
    cube.BuildCube();
    std::vector<Primitive> drawn = Record([&] { cube.Draw(false); });
    // Asking for buffers without support still returns 0; that none were made shows only in the
    // buffer name staying 0.
    EXPECT_EQ(cube.SetRenderMode(RenderBuffers, false, true), 0);
    EXPECT_EQ(cube.Animate(3), 0);
    __GLEW_ARB_vertex_buffer_object = saved;
    EXPECT_EQ(Count(drawn, GL_LINE_TOKEN), 36u);
    EXPECT_EQ(cube.positionBuffer, 0u);
}

TEST_F(DrawTest, DrawingReposesSkinnedVertices)
{
    Model model;
    model.BuildCube();
    Bone* bone = new Bone;
    bone->index = 0;
    model.bones.push_back(bone);
    model.roots.push_back(bone);
    model.vertices[0].bone = 0;
    bone->vertices.push_back(0);
    // Copied after the bone assignment, so the bind copies carry the bone index too.
    model.bindVertices = model.vertices;
    model.Prepare(0);
    // Moved after Prepare and with no other pass called, so only Draw can bring the vertex along:
    // its z goes from 1 to 1 + 5 = 6.
    bone->position = Vector4(0, 0, 5, 1);
    model.renderMode = RenderImmediate;
    model.Draw(false);
    EXPECT_FLOAT_EQ(model.vertices[0].position.z, 6);
}
