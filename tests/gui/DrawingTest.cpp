// Tests Drawing.cpp, and the GL state that GUIDraw (GUI.cpp) sets and restores.
#include "gui/Button.h"
#include "gui/Drawing.h"
#include "gui/Frame.h"
#include "gui/GLWindow.h"
#include "gui/GUI.h"
#include "gui/Label.h"
#include "platform/OpenGL.h"
#include "tests/gui/ToolkitFixture.h"

#include <cmath>
#include <vector>

using testsupport::Pixel;
using testsupport::ReadPixel;

namespace {

// Checks what the toolkit's drawing sends to OpenGL and what state it leaves behind. Shapes are
// drawn in feedback mode, where GL returns the transformed vertices as numbers instead of filling
// pixels; Feedback decodes that stream into primitives made of these vertices, which the tests
// compare with corners worked out by hand. For GUIDraw, snapshots of the GL state before and after
// the call are compared, and probe widgets record the order in which they were drawn or the state
// they saw while drawing.
struct FeedbackVertex {
    float x, y; // back in the units the vertex was given in
    float r, g, b, a;
    float s, t;
};

// Polygons hold as many vertices as GL reports, lines two and points one; a line that restarts the
// stipple is stored as a plain line.
struct Primitive {
    GLenum kind; // GL_POLYGON_TOKEN or GL_LINE_TOKEN
    std::vector<FeedbackVertex> vertices;
};

// Runs draw in feedback mode with identity matrices over an 800 by 600
// viewport and returns what reached the rasteriser.
template <class Draw> std::vector<Primitive> Feedback(Draw draw)
{
    std::vector<GLfloat> buffer(1 << 16);
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The buffer has to be named before feedback mode is entered; GL refuses the call during it.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, not of primitives. It is
    // negative if the buffer overflowed, and then the loop below does not run and the result is
    // empty.
    GLint count = glRenderMode(GL_RENDER);
    std::vector<Primitive> result;
    // A vertex takes 11 floats in this format: x, y, z, four of colour and four of texture
    // coordinates; z and the last two are skipped. Positions arrive in pixels, so the viewport
    // mapping is undone: x = -0.3 comes as 280, and 280 / 400 - 1 = -0.3. Advancing i by reference
    // leaves it at the next vertex or token.
    auto vertex = [&](GLint& i) {
        FeedbackVertex v;
        v.x = buffer[i] / 400.0f - 1;
        v.y = buffer[i + 1] / 300.0f - 1;
        v.r = buffer[i + 3];
        v.g = buffer[i + 4];
        v.b = buffer[i + 5];
        v.a = buffer[i + 6];
        v.s = buffer[i + 7];
        v.t = buffer[i + 8];
        i += 11;
        return v;
    };
    for (GLint i = 0; i < count;) {
        GLint token = static_cast<GLint>(buffer[i++]);
        Primitive p;
        if (token == GL_POLYGON_TOKEN) {
            p.kind = GL_POLYGON_TOKEN;
            GLint n = static_cast<GLint>(buffer[i++]);
            for (GLint k = 0; k < n; ++k)
                p.vertices.push_back(vertex(i));
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            p.kind = GL_LINE_TOKEN;
            p.vertices.push_back(vertex(i));
            p.vertices.push_back(vertex(i));
        } else if (token == GL_POINT_TOKEN) {
            p.kind = GL_POINT_TOKEN;
            p.vertices.push_back(vertex(i));
        } else {
            // The length of an unknown record is unknown too, so there is no way to find the next
            // token and decoding has to stop.
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        result.push_back(p);
    }
    return result;
}

} // namespace

// Positions have gone to pixels and back, so they match only closely; 1e-4 of a unit is 0.04 pixel
// across and 0.03 up.
void ExpectNear(float actual, float expected, const char* what, int index)
{
    EXPECT_NEAR(actual, expected, 1e-4f) << what << " of vertex " << index;
}

TEST_F(GuiGLTest, ChamferPanelVerticesAndTextureCoordinates)
{
    // The cut is chamfer x cut base x factor: 0.1 x 0.2 = 0.02 for factor 1, so the corner at
    // (-0.3, 0.1) becomes (-0.3, 0.08) and (-0.28, 0.1). Texture coordinates move by chamfer x
    // factor on both axes, 0.1 here and 0.3 for factor 3, whatever the panel's proportions: s is
    // 0.1 at x = -0.28, although that is only a thirtieth of the width.
    struct Vertex {
        float x, y, s, t;
    };
    // 0.6 by 0.2, chamfer 0.1, the height as cut base.
    struct Case {
        float cutFactor;
        std::vector<Vertex> outline; // in drawing order, the first repeated last
    } cases[] = {
        // clang-format off
        {1,
         {{-0.3f, -0.1f, 0, 0}, {-0.3f, 0.08f, 0, 0.9f}, {-0.28f, 0.1f, 0.1f, 1}, {0.3f, 0.1f, 1, 1},
          {0.3f, -0.08f, 1, 0.1f}, {0.28f, -0.1f, 0.9f, 0}, {-0.3f, -0.1f, 0, 0}}},
        {3,
         {{-0.3f, -0.1f, 0, 0}, {-0.3f, 0.04f, 0, 0.7f}, {-0.24f, 0.1f, 0.3f, 1}, {0.3f, 0.1f, 1, 1},
          {0.3f, -0.04f, 1, 0.3f}, {0.24f, -0.1f, 0.7f, 0}, {-0.3f, -0.1f, 0, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        glLineWidth(2);
        auto primitives = Feedback([&] {
            DrawChamferPanel(0.6f, 0.2f, 0.1f, c.cutFactor, 0.2f, Vector4(1, 0, 0, 0.5f), Vector4(0, 1, 0, 1), false);
        });
        std::vector<FeedbackVertex> fill, outline;
        // The start of each line is one corner of the outline. The fill may arrive split into
        // several polygons, so its vertices are pooled and later matched in any order.
        for (const Primitive& p : primitives) {
            if (p.kind == GL_POLYGON_TOKEN)
                fill.insert(fill.end(), p.vertices.begin(), p.vertices.end());
            else if (p.kind == GL_LINE_TOKEN)
                outline.push_back(p.vertices[0]);
        }
        // The outline pass gives the polygon's edges in order.
        ASSERT_EQ(outline.size(), c.outline.size()) << c.cutFactor;
        for (size_t i = 0; i < outline.size(); ++i) {
            ExpectNear(outline[i].x, c.outline[i].x, "x", static_cast<int>(i));
            ExpectNear(outline[i].y, c.outline[i].y, "y", static_cast<int>(i));
            ExpectNear(outline[i].s, c.outline[i].s, "s", static_cast<int>(i));
            ExpectNear(outline[i].t, c.outline[i].t, "t", static_cast<int>(i));
            EXPECT_EQ(outline[i].g, 1.0f);
            EXPECT_EQ(outline[i].r, 0.0f);
        }
        // The fill pass covers the same corners, in the fill colour.
        ASSERT_FALSE(fill.empty());
        for (const FeedbackVertex& v : fill) {
            bool known = false;
            for (const Vertex& e : c.outline)
                known = known || (std::fabs(v.x - e.x) < 1e-4f && std::fabs(v.y - e.y) < 1e-4f &&
                                  std::fabs(v.s - e.s) < 1e-4f && std::fabs(v.t - e.t) < 1e-4f);
            EXPECT_TRUE(known) << v.x << "," << v.y;
            EXPECT_EQ(v.r, 1.0f);
            EXPECT_EQ(v.a, 0.5f);
        }
        // The query writes two values, for front and back faces, so the array needs both places. A
        // line mode left on here would turn later fills into outlines.
        GLint mode[2];
        glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], GL_FILL);
    }
}

TEST_F(GuiGLTest, OutlineOnlyPanelAndMarkQuad)
{
    auto panel =
        Feedback([] { DrawChamferPanel(0.6f, 0.2f, 0.1f, 1, 0.2f, std::nullopt, Vector4(0, 0, 1, 1), false); });
    for (const Primitive& p : panel)
        EXPECT_EQ(p.kind, static_cast<GLenum>(GL_LINE_TOKEN)); // no fill pass

    // The square has its lower left corner at (0.1, 0.2) and side 0.3; the vector holds the
    // texture rectangle as left, bottom, right, top. GL may return the quad whole or as triangles,
    // so the corners are looked for among all vertices.
    auto mark = Feedback([] { DrawMarkQuad(0.1f, 0.2f, 0.3f, Vector4(0.25f, 0.5f, 0.75f, 1.0f)); });
    std::vector<FeedbackVertex> vertices;
    for (const Primitive& p : mark)
        vertices.insert(vertices.end(), p.vertices.begin(), p.vertices.end());
    // Each corner of the square with its corner of the rectangle.
    const float corners[4][4] = {
        {0.1f, 0.2f, 0.25f, 0.5f}, {0.1f, 0.5f, 0.25f, 1}, {0.4f, 0.5f, 0.75f, 1}, {0.4f, 0.2f, 0.75f, 0.5f}};
    for (const auto& corner : corners) {
        bool found = false;
        for (const FeedbackVertex& v : vertices)
            found = found || (std::fabs(v.x - corner[0]) < 1e-4f && std::fabs(v.y - corner[1]) < 1e-4f &&
                              std::fabs(v.s - corner[2]) < 1e-4f && std::fabs(v.t - corner[3]) < 1e-4f);
        EXPECT_TRUE(found) << corner[0] << "," << corner[1];
    }
    EXPECT_FALSE(vertices.empty());
}

TEST(PanelBrightness, BlendsDimToBright)
{
    Theme theme;
    theme.SetBuiltInValues();
    theme.dimFactor = 0.4f;
    theme.brightFactor = 0.9f;
    struct Case {
        float highlight, brightness;
    } cases[] = {{0, 0.4f}, {1, 0.9f}, {0.5f, 0.65f}, {1.1f, 0.95f}};
    // The blend is dim + highlight x (bright - dim): 0.4 + 0.5 x 0.5 = 0.65. It is not clamped, so
    // a highlight of 1.1 goes past the bright factor to 0.95.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PanelBrightness(theme, c.highlight), c.brightness) << c.highlight;
}

namespace {

// A root that draws as widgets do and leaves the state changed behind it.
struct StateChanger : ProbeWidget {
    using ProbeWidget::ProbeWidget;
    // The matrix is popped again, but the three flags and the line width stay changed for GUIDraw
    // to deal with. The base class's Draw comes last and records the drawing order.
    int Draw() override
    {
        glPushMatrix();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glLineWidth(3);
        glTranslatef(0.1f, 0.1f, 0);
        DrawChamferPanel(0.4f, 0.2f, 0.1f, 1, 0.2f, Vector4(1, 1, 1, 1), Vector4(1, 0, 0, 1), false);
        glPopMatrix();
        return ProbeWidget::Draw();
    }
};

// A snapshot for comparing before and after. The stack depths reveal a push without its pop; the
// contents of the modelview matrix and the line width are not recorded.
struct GLState {
    bool flags[5];
    GLfloat projection[16];
    GLint projectionDepth, modelviewDepth, matrixMode;
};

// Entry i belongs to flags[i] in GLState, and a failed comparison prints that index. A further
// flag needs the 5 raised here, in GLState and in the loops of ReadState and ExpectSameState.
const GLenum stateFlags[5] = {GL_LIGHTING, GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST};

// Only queries state; the projection is read by name, so the matrix mode, itself part of the
// snapshot, need not be switched.
GLState ReadState()
{
    GLState s;
    for (int i = 0; i < 5; ++i)
        s.flags[i] = glIsEnabled(stateFlags[i]);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    return s;
}

// The projection is compared exactly, so one that was recomputed with rounding instead of restored
// would fail.
void ExpectSameState(const GLState& a, const GLState& b, const char* what)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.flags[i], b.flags[i]) << what << ", flag " << i;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.projection[i], b.projection[i]) << what << ", projection " << i;
    EXPECT_EQ(a.projectionDepth, b.projectionDepth) << what;
    EXPECT_EQ(a.modelviewDepth, b.modelviewDepth) << what;
    EXPECT_EQ(a.matrixMode, b.matrixMode) << what;
}

} // namespace

TEST_F(GuiGLTest, GUIDrawRestoresFlagsAndProjection)
{
    StateChanger* a = Make<StateChanger>("a");
    StateChanger* b = Make<StateChanger>("b");
    guiRootWindows = {a, b};
    // Both starting states are needed: a root leaves blending on, which shows only when all flags
    // began off, and texturing and the depth test off, which shows only when they began on.
    for (bool on : {true, false}) {
        for (GLenum flag : stateFlags)
            on ? glEnable(flag) : glDisable(flag);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A projection unlike the GUI's own, so that one left behind by GUIDraw would be noticed.
        glOrtho(0, 10, 0, 5, -5, 5);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        GLState before = ReadState();
        // Restarted for each pass, or the second would number the roots from 2.
        ProbeWidget::drawCounter = 0;
        EXPECT_EQ(GUIDraw(), 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ExpectSameState(ReadState(), before, on ? "all on" : "all off");
        EXPECT_EQ(a->drawOrder, 0); // roots in creation order
        EXPECT_EQ(b->drawOrder, 1);
    }
}

TEST_F(GuiGLTest, GUIDrawProjectsGuiUnitsOntoTheViewport)
{
    // Samples the state inside Draw, because GUIDraw has put the old state back by the time it
    // returns. The members start at values the test does not expect, so it also fails if Draw is
    // never called.
    struct Probe : ProbeWidget {
        using ProbeWidget::ProbeWidget;
        int Draw() override
        {
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            glGetBooleanv(GL_LIGHTING, &lighting);
            glGetBooleanv(GL_TEXTURE_2D, &texturing);
            glGetBooleanv(GL_DEPTH_TEST, &depth);
            return 1;
        }
        GLfloat projection[16] = {};
        GLboolean lighting = true, texturing = false, depth = false;
    };
    Probe* root = Make<Probe>("root"); // reads the 800 by 600 viewport
    guiRootWindows = {root};
    glEnable(GL_LIGHTING);
    GUIDraw();
    // Elements 0, 5 and 10 are the diagonal of the matrix. An orthographic scale is 2 / (right -
    // left), here 2 / (8/3) = 0.75, so a GUI unit covers 300 pixels both across and up.
    EXPECT_FLOAT_EQ(root->projection[0], 600.0f / 800.0f); // x from -4/3 to 4/3
    EXPECT_FLOAT_EQ(root->projection[5], 1.0f);
    EXPECT_FLOAT_EQ(root->projection[10], -1.0f);
    EXPECT_FALSE(root->lighting);
    EXPECT_TRUE(root->texturing);
    EXPECT_TRUE(root->depth);
}

TEST_F(GuiGLTest, GUIDrawWithEmptyViewportDrawsNothing)
{
    ProbeWidget* root = Make<ProbeWidget>("root");
    guiRootWindows = {root};
    // Cleared only after the root is made, since making a root reads the viewport.
    for (int& v : guiViewport)
        v = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    GLState before = ReadState();
    EXPECT_EQ(GUIDraw(), 1);
    // A drawOrder of -1 marks a widget that was never drawn, although GUIDraw still returns 1.
    EXPECT_EQ(root->drawOrder, -1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ExpectSameState(ReadState(), before, "empty viewport");
}

TEST_F(GuiGLTest, ChildrenDrawnByDepth)
{
    ProbeWidget* container = Make<ProbeWidget>("container");
    // Two passes go over the children, first those above -0.5, then those below, each in the order
    // they were added and not sorted by depth: 0, 0.3 and -0.49 get 0, 1 and 2, then -1 and -2 get
    // 3 and 4.
    const float depths[] = {0, -1, -0.5f, 0.3f, -2, -0.49f};
    const int expected[] = {0, 3, -1, 1, 4, 2}; // exactly -0.5 is drawn in neither pass
    std::vector<ProbeWidget*> children;
    for (float d : depths) {
        children.push_back(Make<ProbeWidget>("c" + std::to_string(children.size())));
        children.back()->depth = d;
        container->AddChild(children.back());
    }
    GLint before, after;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    DrawChildrenByDepth(*container);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    // Equal depths show that each matrix pushed for a child was popped again; a leak would fill
    // the small GL stack after some frames.
    EXPECT_EQ(before, after);
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->drawOrder, expected[i]) << "depth " << depths[i];
}
