// A triangle mesh with materials and an optional skeleton: built-in shapes,
// preparation (bind pose, subdivision), normals, bone animation and drawing
// in immediate mode or from vertex buffers. File readers derive from it.
#pragma once

#include "models/Bone.h"
#include "models/Material.h"
#include "models/Triangle.h"
#include "models/Vertex.h"
#include "platform/Matrix4.h"
#include "platform/Vector4.h"

#include <cstdio>
#include <string>
#include <vector>

enum RenderMode {
    RenderNone = 0,      // no vertex buffers built yet
    RenderImmediate = 1, // always immediate mode
    RenderBuffers = 2,   // vertex buffers built and used
};

class Model {
public:
    // Owned: the destructor deletes them. roots holds the same records.
    std::vector<Bone*> bones;
    std::vector<Bone*> roots;
    std::vector<Vertex> vertices;
    // Bind-pose copies of vertices, read by the bone pass.
    std::vector<Vertex> bindVertices;
    std::vector<Triangle> triangles;
    std::vector<Material> materials;
    Vector4 position;
    Vector4 rotation;
    int flatNormals;
    int frames;
    // 0 until the model generates its buffer names.
    unsigned positionBuffer;
    unsigned normalBuffer;
    unsigned texCoordBuffer;
    unsigned colourBuffer;
    int renderMode;

    Model();
    virtual ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    virtual int Load(std::string fileName);
    virtual int Save();
    virtual int Unload();

    // Append a built-in shape; its indices are offset past the existing vertices.
    int BuildCube();
    int BuildTeapot();
    // Bind pose, then passes of subdivision, then every triangle's colour (-1, -1, -1).
    void Prepare(int passes);
    int ComputeNormals(bool faceOnly);

    void ApplyBoneTransform(Bone* bone, Matrix4 parent, bool storeJoint);
    void AnimateBone(int index, float time);
    int Animate(float time);

    int Draw(bool flat);
    int SetRenderMode(int mode, bool flat, bool update);

    // The next line that is neither a comment (holds "//") nor empty (a
    // newline alone, or a carriage return and a newline), without
    // its last character, read in pieces of at most 255 characters. At the end
    // of the file it returns "" and sets *atEnd (when given) to true.
    std::string ReadLine(FILE* file, bool* atEnd = nullptr);

    // ReadLine into a caller's buffer of lineBufferSize characters: the text's
    // length, or -1 at the end of the file.
    static const int lineBufferSize = 256;
    static int ReadLineInto(FILE* file, char* buffer);

    // True when vertex buffers can be used on the current context.
    static bool BuffersSupported();

    // True when all three corners of t index this model's vertices.
    bool ValidTriangle(const Triangle& t) const;

protected:
    // The file opened for reading, or null after the message "'<name>':
    // Invalid model filename" (also for a path that is not a regular file,
    // or a file of more than 256 MB).
    static FILE* OpenModelFile(const std::string& fileName);

private:
    int BuildShape(const float (*shapePositions)[3], int positionCount, const float (*shapeNormals)[3], int normalCount,
                   const int (*rows)[6], int rowCount);
    void Subdivide();
    // The stages of Draw: the first triangle's material for the whole
    // model; the triangles in immediate mode, then a green line along each
    // normal; or the triangles from the vertex buffers, built first if need be.
    void UseFirstMaterial();
    void DrawImmediate(bool flat) const;
    void DrawNormalLines(bool flat) const;
    void DrawBuffers(bool flat);
};
