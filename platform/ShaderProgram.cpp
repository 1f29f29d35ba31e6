/*
 * Compiles vertex and fragment shaders from files, links them into a program and sets its
 * uniforms. Compiled shaders sit in two maps keyed by file name, which the loaders fill and Link
 * reads back through the names kept in the object. The order is therefore both loaders, Link, Use,
 * then SetUniform. Driver failures go out as one-line reports and do not show in the return
 * values, which are 1 either way.
 */
#include "platform/ShaderProgram.h"

#include "core/Report.h"
#include "core/TextUtils.h"
#include "platform/OpenGL.h"

#include <vector>

std::map<std::string, unsigned> VertexShaders;
std::map<std::string, unsigned> FragmentShaders;

namespace {

// The driver's log folded onto one line.
std::string OneLine(std::string log)
{
    // Trailing line ends go first so that they do not turn into blanks: "a\nb\n" becomes "a b".
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r' || log.back() == ' '))
        log.pop_back();
    for (char& c : log)
        if (c == '\n' || c == '\r')
            c = ' ';
    return log;
}

// Writes what the driver logged when object (a shader or a program) failed
// the given status; nothing when it passed.
void ReportFailure(unsigned object, GLenum status, PFNGLGETSHADERIVPROC getValue, PFNGLGETSHADERINFOLOGPROC getLog,
                   const std::string& what)
{
    GLint ok = GL_FALSE;
    getValue(object, status, &ok);
    if (ok == GL_TRUE)
        return;
    GLint length = 0;
    getValue(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero and is 0 when there is no log; the single zero byte kept
    // then still makes log.data() a valid empty string.
    std::vector<char> log(length > 0 ? length : 1, 0);
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    ReportLine(what, ": ", OneLine(log.data()));
    std::fflush(stderr);
}

int LoadShader(std::map<std::string, unsigned>& cache, GLenum type, const std::string& fileName)
{
    // A new name starts at 0, and the reference puts the created shader straight into the map. One
    // that failed to compile keeps its nonzero number, so the next load of that file returns early
    // without a second report.
    unsigned& shader = cache[fileName];
    if (shader != 0)
        return 1;
    shader = glCreateShader(type);
    std::string source = ReadTextFile(fileName);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    ReportFailure(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
                  "shader '" + fileName + "' did not compile");
    return 1;
}

} // namespace

int ShaderProgram::LoadVertexShader(const std::string& fileName)
{
    vertexFile = fileName;
    return LoadShader(VertexShaders, GL_VERTEX_SHADER, fileName);
}

int ShaderProgram::LoadFragmentShader(const std::string& fileName)
{
    fragmentFile = fileName;
    return LoadShader(FragmentShaders, GL_FRAGMENT_SHADER, fileName);
}

int ShaderProgram::Link()
{
    // With either name unset, program keeps its value (0 on a new object), and Use then leaves the
    // current program alone.
    if (vertexFile.empty() || fragmentFile.empty())
        return 1;
    program = glCreateProgram();
    glAttachShader(program, VertexShaders[vertexFile]);
    glAttachShader(program, FragmentShaders[fragmentFile]);
    glLinkProgram(program);
    ReportFailure(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                  "program of '" + vertexFile + "' and '" + fragmentFile + "' did not link");
    return 1;
}

int ShaderProgram::Use()
{
    if (program != 0)
        glUseProgram(program);
    return 1;
}

namespace {

// The location of name in program, or -1 with the message.
GLint Locate(unsigned program, const std::string& name)
{
    // A uniform that is declared but unused can also give -1, since the linker may drop it.
    GLint location = glGetUniformLocation(program, name.c_str());
    if (location == -1) {
        ReportLine("no such uniform: ", name);
        std::fflush(stderr);
    }
    return location;
}

} // namespace

void ShaderProgram::SetUniform(const std::string& name, float x)
{
    GLint location = Locate(program, name);
    if (location != -1)
        glUniform1f(location, x);
}

void ShaderProgram::SetUniform(const std::string& name, float x, float y)
{
    GLint location = Locate(program, name);
    if (location != -1)
        glUniform2f(location, x, y);
}

void ShaderProgram::SetUniform(const std::string& name, float x, float y, float z)
{
    GLint location = Locate(program, name);
    if (location != -1)
        glUniform3f(location, x, y, z);
}
