// A GLSL program made of one vertex and one fragment shader read from files.
// Compiled shaders are shared process-wide by file name.
#pragma once

#include <map>
#include <string>

// File name -> shader object; 0 means not compiled yet. Never emptied.
extern std::map<std::string, unsigned> VertexShaders;
extern std::map<std::string, unsigned> FragmentShaders;

class ShaderProgram {
public:
    std::string vertexFile;
    std::string fragmentFile;
    unsigned program = 0;

    int LoadVertexShader(const std::string& fileName);
    int LoadFragmentShader(const std::string& fileName);
    int Link();
    int Use();
    // On the current program: make this one current with Use first.
    void SetUniform(const std::string& name, float x);
    void SetUniform(const std::string& name, float x, float y);
    void SetUniform(const std::string& name, float x, float y, float z);
};
