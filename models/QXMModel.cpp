/*
 * Flattens a model into one run of bytes and compresses that run with zlib in memory. Save passes
 * bones, bind-pose vertices, triangles and materials, in that order, through a single Packer,
 * whose byte vector grows with every field. Lists inside a record carry their own count in front,
 * and a bone refers to its parent by index, so no value in the block depends on where an object
 * was allocated.
 */
#include "models/QXMModel.h"

#include "core/Report.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

// Appends fields one by one, so that the block holds values and never
// object bytes (padding, pointers, heap addresses).
class Packer {
public:
    std::vector<unsigned char> bytes;

    void Int(int value) { Raw(&value, sizeof value); }
    void Float(float value) { Raw(&value, sizeof value); }
    void Vector(const Vector4& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
        Float(v.w);
    }
    // The length goes first and no terminator follows: with a four-byte int, "abc" takes 4 + 3 = 7
    // bytes and an empty string 4.
    void Text(const std::string& s)
    {
        Int(static_cast<int>(s.size()));
        Raw(s.data(), s.size());
    }
    void Ints(const std::vector<int>& values)
    {
        Int(static_cast<int>(values.size()));
        for (int v : values)
            Int(v);
    }
    void Keys(const std::vector<Keyframe>& keys)
    {
        Int(static_cast<int>(keys.size()));
        for (const Keyframe& key : keys) {
            Float(key.time);
            Vector(key.value);
        }
    }

private:
    // Copies the value in the machine's own byte order, so the block follows the endianness of the
    // platform that packs it.
    void Raw(const void* data, size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
};

void PackBone(Packer& out, const Bone& bone)
{
    out.Text(bone.name);
    // -1 marks a root, which has no parent to take an index from.
    out.Int(bone.parent ? bone.parent->index : -1);
    out.Ints(bone.children);
    out.Ints(bone.vertices);
    for (float f : bone.absolute.m)
        out.Float(f);
    out.Int(bone.flags);
    out.Vector(bone.jointPosition);
    out.Vector(bone.bindPosition);
    out.Vector(bone.bindRotation);
    out.Vector(bone.position);
    out.Vector(bone.rotation);
    out.Keys(bone.positionKeys);
    out.Keys(bone.rotationKeys);
    out.Int(bone.index);
}

void PackVertex(Packer& out, const Vertex& vertex)
{
    out.Vector(vertex.position);
    out.Vector(vertex.normal);
    out.Float(vertex.u);
    out.Float(vertex.v);
    out.Int(vertex.bone);
}

void PackTriangle(Packer& out, const Triangle& triangle)
{
    for (int k = 0; k < 3; ++k)
        out.Int(triangle.vertex[k]);
    for (int k = 0; k < 3; ++k)
        out.Int(triangle.normal[k]);
    out.Int(triangle.smoothingGroup);
    out.Vector(triangle.colour);
    out.Vector(triangle.faceNormal);
    out.Int(triangle.material);
}

void PackMaterial(Packer& out, const Material& material)
{
    out.Vector(material.ambient);
    out.Vector(material.diffuse);
    out.Vector(material.specular);
    out.Vector(material.emissive);
    out.Float(material.shininess);
    out.Float(material.transparency);
    out.Text(material.texture);
    out.Int(static_cast<int>(material.textureId.id));
}

} // namespace

QXMModel::~QXMModel()
{
    // Inside a destructor a virtual call goes no further down than this class, so an Unload
    // overridden in a derived class would not run here.
    Unload();
}

int QXMModel::Load(std::string fileName)
{
    FILE* file = OpenModelFile(fileName);
    if (!file)
        return 0;
    fclose(file);
    return 1;
}

int QXMModel::Save()
{
    ReportLine("writing");
    Packer block;
    for (const Bone* bone : bones)
        if (bone)
            PackBone(block, *bone);
    // The bind-pose copies are packed rather than vertices, which keeps the current animation pose
    // out of the block.
    for (const Vertex& vertex : bindVertices)
        PackVertex(block, vertex);
    for (const Triangle& triangle : triangles)
        PackTriangle(block, triangle);
    for (const Material& material : materials)
        PackMaterial(block, material);

    // compressBound gives the worst case, so the buffer cannot be too short. packedSize is the
    // capacity going into compress and the real length coming out.
    uLongf packedSize = compressBound(static_cast<uLong>(block.bytes.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress(packed.data(), &packedSize, block.bytes.data(), static_cast<uLong>(block.bytes.size())) != Z_OK)
        return ReportLine("model: compressing ", block.bytes.size(), " bytes failed");
    return 1;
}
