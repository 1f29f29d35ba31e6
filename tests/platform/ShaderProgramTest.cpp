/*
 * Checks ShaderProgram against a live OpenGL context by the status codes it returns, the driver
 * state it leaves and the text it writes to standard error. The fixture writes shader sources to
 * files, and a helper loads and links them while capturing messages. Compiled shaders are cached
 * by file name in VertexShaders and FragmentShaders, which program objects share and the tests
 * read directly. A reused name therefore yields the earlier shader, so generated names carry a
 * counter.
 */
#include "platform/OpenGL.h"
#include "platform/ShaderProgram.h"
#include "tests/support/TestWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::StderrCapture;
using testsupport::TempDir;

namespace {

const char* plainVertex = "void main() { gl_Position = gl_Vertex; }\n";
// All three uniforms feed the output colour, because a linker may drop a uniform that has no
// effect and its location would then be -1. The blue term is zero when pair.x * pair.y is 0.1875,
// as with 0.25 and 0.75; a larger product shows up as blue.
const char* uniformFragment =
    "uniform float level;\n"
    "uniform vec2 pair;\n"
    "uniform vec3 colour;\n"
    "void main() { gl_FragColor = vec4(colour * level + vec3(0.0, 0.0, pair.x * pair.y - 0.1875), 1.0); }\n";

class ShaderTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        // GLEW_VERSION_2_0 is filled in by glewInit, which needs a current context, so the base
        // set-up must come first. A failed assertion here makes GoogleTest skip the test body.
        GLTest::SetUp();
        ASSERT_TRUE(GLEW_VERSION_2_0);
    }

    // A program linked from two sources written to files; messages go to errors.
    ShaderProgram Build(const std::string& vertex, const std::string& fragment)
    {
        ShaderProgram program;
        StderrCapture capture;
        // Capturing covers both loads and the link, so errors holds compile and link messages
        // together, in the order they were written.
        capture.Start();
        program.LoadVertexShader(dir.Write(Name("v"), vertex));
        program.LoadFragmentShader(dir.Write(Name("f"), fragment));
        program.Link();
        errors = capture.Stop();
        return program;
    }

    // The counter makes names unique within a test: a first Build writes v0.glsl and f1.glsl, a
    // second v2.glsl and f3.glsl. With repeated names the cache would hand back the shader of an
    // earlier Build.
    std::string Name(const std::string& kind) { return kind + std::to_string(files++) + ".glsl"; }

    TempDir dir;
    std::string errors;
    int files = 0;
};

std::vector<GLuint> Attached(GLuint program)
{
    GLuint shaders[4] = {0, 0, 0, 0};
    GLsizei count = 0;
    // GL writes at most four names and stores in count how many it wrote, so the vector leaves out
    // the unused zeros.
    glGetAttachedShaders(program, 4, &count, shaders);
    return std::vector<GLuint>(shaders, shaders + count);
}

} // namespace

TEST_F(ShaderTest, ProgramsNamingTheSameFileShareOneCompiledShader)
{
    std::string vertex = dir.Write("shared.vert", plainVertex);
    std::string fragmentA = dir.Write("a.frag", "void main() { gl_FragColor = vec4(1.0); }\n");
    std::string fragmentB = dir.Write("b.frag", "void main() { gl_FragColor = vec4(0.5); }\n");
    ShaderProgram first, second;
    EXPECT_EQ(first.LoadVertexShader(vertex), 1);
    EXPECT_EQ(first.LoadFragmentShader(fragmentA), 1);
    EXPECT_EQ(second.LoadVertexShader(vertex), 1);
    EXPECT_EQ(second.LoadFragmentShader(fragmentB), 1);
    EXPECT_EQ(first.Link(), 1);
    EXPECT_EQ(second.Link(), 1);
    // operator[] would insert 0 for a name that is not cached, so the next check tells a real
    // shader from an absent entry.
    GLuint shader = VertexShaders[vertex];
    ASSERT_NE(shader, 0u);
    EXPECT_EQ(Attached(first.program), (std::vector<GLuint>{shader, FragmentShaders[fragmentA]}));
    EXPECT_EQ(Attached(second.program), (std::vector<GLuint>{shader, FragmentShaders[fragmentB]}));
    EXPECT_NE(first.program, second.program);
    // Changing the file does not recompile it: the cache holds it by name.
    testsupport::WriteFile(vertex, "this does not compile\n");
    ShaderProgram third;
    StderrCapture capture;
    capture.Start();
    third.LoadVertexShader(vertex);
    EXPECT_EQ(capture.Stop(), "");
    EXPECT_EQ(VertexShaders[vertex], shader);
}

TEST_F(ShaderTest, LinkingNeedsBothFiles)
{
    ShaderProgram program;
    program.LoadVertexShader(dir.Write("only.vert", plainVertex));
    // Without a fragment file, Link still returns 1 but creates no program, so program stays 0 and
    // Use leaves no program current.
    EXPECT_EQ(program.Link(), 1);
    EXPECT_EQ(program.program, 0u);
    EXPECT_EQ(program.Use(), 1);
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

TEST_F(ShaderTest, UniformsAreSetOnTheCurrentProgram)
{
    ShaderProgram program = Build(plainVertex, uniformFragment);
    EXPECT_EQ(errors, "");
    ASSERT_NE(program.program, 0u);
    program.Use();
    program.SetUniform("level", 0.5f);
    program.SetUniform("pair", 0.25f, 0.75f);
    program.SetUniform("colour", 1.0f, 0.5f, 0.0f);
    GLfloat values[3] = {0, 0, 0};
    glGetUniformfv(program.program, glGetUniformLocation(program.program, "level"), values);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    glGetUniformfv(program.program, glGetUniformLocation(program.program, "pair"), values);
    EXPECT_FLOAT_EQ(values[0], 0.25f);
    EXPECT_FLOAT_EQ(values[1], 0.75f);
    glGetUniformfv(program.program, glGetUniformLocation(program.program, "colour"), values);
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    EXPECT_FLOAT_EQ(values[1], 0.5f);
    EXPECT_FLOAT_EQ(values[2], 0.0f);

    // A full-window quad shows the uniform colour.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    testsupport::Pixel pixel = testsupport::ReadPixel(400, 300);
    // Red is 1.0 * 0.5 = 0.5 and green 0.5 * 0.5 = 0.25, so about 127.5 and 63.75 of 255; the
    // tolerance allows for rounding.
    EXPECT_NEAR(pixel.r, 128, 2);
    EXPECT_NEAR(pixel.g, 64, 2);
    EXPECT_EQ(pixel.b, 0);
}

TEST_F(ShaderTest, AnUnknownUniformIsReported)
{
    ShaderProgram program = Build(plainVertex, uniformFragment);
    program.Use();
    StderrCapture capture;
    capture.Start();
    program.SetUniform("missing", 1.0f);
    program.SetUniform("level", 1.0f);
    EXPECT_EQ(capture.Stop(), "no such uniform: missing\n");
}

TEST_F(ShaderTest, CompileAndLinkFailuresShowTheDriversLogOnOneLine)
{
    const struct {
        const char* what;
        std::string vertex, fragment;
        // The prefix expected of the first message: a failed compile names the shader, while
        // sources that compile but lack main fail at the link and name the program.
        const char* start;
    } cases[] = {
        {"vertex syntax", "void main() { gl_Position = ; }\n", "void main() { gl_FragColor = vec4(1.0); }\n",
         "shader '"},
        {"fragment type", plainVertex, "void main() { gl_FragColor = 1; }\n", "shader '"},
        {"no main", "float f() { return 1.0; }\n", "void main() { gl_FragColor = vec4(1.0); }\n", "program of '"},
    };
    for (const auto& c : cases) {
        Build(c.vertex, c.fragment);
        EXPECT_EQ(errors.compare(0, strlen(c.start), c.start), 0) << c.what << ": " << errors;
        // Calling back() on an empty string is undefined, so this check is fatal and leaves the
        // test.
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_EQ(errors.back(), '\n') << c.what;
        // A shader that does not compile also fails to link: a line each.
        size_t firstLine = errors.find('\n');
        EXPECT_GT(firstLine, 40u) << c.what << ": the log is included";
        size_t lines = 0;
        for (char ch : errors)
            lines += ch == '\n';
        EXPECT_LE(lines, 2u) << c.what << ": " << errors;
    }
}

TEST_F(ShaderTest, AMissingFileCompilesFromAnEmptySource)
{
    ShaderProgram program;
    StderrCapture capture;
    capture.Start();
    EXPECT_EQ(program.LoadFragmentShader(dir.File("absent.frag")), 1);
    std::string messages = capture.Stop();
    EXPECT_EQ(program.fragmentFile, dir.File("absent.frag"));
    GLuint shader = FragmentShaders[dir.File("absent.frag")];
    ASSERT_NE(shader, 0u);
    GLint length = -1;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    // The reported length includes the terminating null, so an empty source gives 1, and 0 means
    // no source is stored.
    EXPECT_LE(length, 1);
    // The driver alone decides whether an empty source compiles; only a
    // failure it reports is passed on.
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    EXPECT_EQ(messages.empty(), compiled == GL_TRUE) << messages;
}
