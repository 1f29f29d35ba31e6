#include "models/MS3DModel.h"

#include "core/Report.h"
#include "models/LineReader.h"
#include "models/NumberScanner.h"
#include "platform/Texture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Hands out the lines and reports the first problem; after a failure every
// further request fails too.
class LineSource {
public:
    LineSource(LineReader& initialReader, const std::string& initialName) : reader(initialReader), name(initialName) {}

    // The next line, or null at the end of the input (reported once).
    const char* Next()
    {
        if (failed)
            return nullptr;
        const char* line = reader.Next();
        if (!line)
            Fail("the file ends before the lines its counts announce");
        return line;
    }

    // Reads the next line into fields with scanner, in place where it can
    // (what follows the fields, a CR of a CRLF line end for one, is not
    // read); reset puts the fields back as they were before, for when the
    // line must be cut first after all. False at the end of the input.
    template <typename Reset> bool Scan(const NumberScanner& scanner, void* const* fields, Reset reset)
    {
        if (failed)
            return false;
        if (const char* text = reader.Peek()) {
            const char* end = scanner.ScanPadded(text, fields);
            if (end && reader.TakeThrough(end))
                return true;
            reset();
        }
        return Fields(scanner, fields);
    }

    // How many entries of a count to make room for at once: never more than
    // the rest of the input could hold, so that a huge count costs nothing.
    // With later, as many again for each of that many lists of the kind
    // still to come (the meshes after this one, taken to be alike), so that
    // one list holds all meshes without being copied as it grows.
    size_t Room(int count, int later = 0) const
    {
        if (count <= 0)
            return 0;
        size_t left = reader.Left();
        size_t guess =
            later > 0 ? std::min(static_cast<size_t>(count) * static_cast<size_t>(later), left / minimumEntryLine) : 0;
        return std::min(static_cast<size_t>(count), left / 8 + 1) + guess;
    }

    // Reads the next line into fields with scanner (as cut by the reader);
    // false at the end of the input.
    bool Fields(const NumberScanner& scanner, void* const* fields)
    {
        const char* line = Next();
        if (!line)
            return false;
        scanner.Scan(line, fields);
        return true;
    }

    // Reads a count, a bare number; false for the end of the input, and,
    // when refuseNegative, for a negative count. Otherwise a negative count
    // is kept: its loop runs no time.
    bool Count(const char* what, int& count, bool refuseNegative)
    {
        count = 0;
        void* field = &count;
        return Fields(countLine, &field) && Checked(what, count, refuseNegative);
    }

    // The same for a count after a label, read with pattern ("Meshes: %d").
    bool Count(const char* pattern, const char* what, int& count, bool refuseNegative)
    {
        count = 0;
        const char* line = Next();
        if (!line)
            return false;
        sscanf(line, pattern, &count);
        return Checked(what, count, refuseNegative);
    }

    // The count on the header line of a section files may leave out
    // ("Bones: %d"; a negative one is refused): a text that ends where the
    // header would stand has none of that section, count 0.
    bool SectionCount(const char* pattern, const char* what, int& count)
    {
        count = 0;
        if (failed)
            return false;
        const char* line = reader.Next();
        if (!line)
            return true;
        sscanf(line, pattern, &count);
        return Checked(what, count, true);
    }

    void Fail(const std::string& why)
    {
        failed = true;
        Report(why);
    }

    void Report(const std::string& what) const { ReportLine("'", name, "': ", what); }

private:
    bool Checked(const char* what, int count, bool refuseNegative)
    {
        if (count < 0 && refuseNegative) {
            Fail(std::string("negative ") + what + " count " + std::to_string(count));
            return false;
        }
        return true;
    }

    static const NumberScanner countLine;
    // The shortest vertex or triangle line ("0 0 0 0 0 0 0\n" is 14 bytes).
    static constexpr size_t minimumEntryLine = 14;

    LineReader& reader;
    std::string name;
    bool failed = false;
};

static_assert(LineReader::readAhead >= NumberScanner::readAhead, "lines Peek gives are scanned with ScanPadded");

const NumberScanner LineSource::countLine("%d");
const NumberScanner vertexLine("%*d %f %f %f %f %f %d");
const NumberScanner normalLine("%f %f %f");
const NumberScanner triangleLine("%*d %d %d %d %d %d %d %d");
const NumberScanner keyLine("%f %f %f %f");
const NumberScanner colourLine("%f %f %f %*f");
const NumberScanner floatLine("%f");
const NumberScanner boneLine("%d %f %f %f %f %f %f");

// Bones deeper than this below their root stop the reader: posing and
// animation walk a chain of bones one call deep per bone.
const int maxBoneDepth = 1000;

// Room for extra more entries, growing geometrically so that many small
// meshes do not copy the list again and again.
template <typename T> void MakeRoom(std::vector<T>& list, size_t extra)
{
    if (list.size() + extra > list.capacity())
        list.reserve(std::max(list.size() + extra, 2 * list.capacity()));
}

// Where the quoted name that starts line ends: at its closing quote,
// spaces included, or at the end of the line without one.
const char* QuotedNameEnd(const char* line)
{
    const char* quote = strchr(line + 1, '"');
    return quote ? quote : line + strlen(line);
}

// The colour-map name of a material's line: from after its opening quote
// to its closing one (to the end of the line without one); empty when the
// line does not start with a quote. The files hold Windows paths: a
// backslash is a folder separator.
std::string ColourMapName(const char* line)
{
    if (*line != '"')
        return std::string();
    std::string name(line + 1, QuotedNameEnd(line));
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The material index of a mesh header: name, flags, index. A quoted name
// runs to its closing quote, spaces included (without one it takes the
// whole line, and no index follows); any other ends at white space. -1
// when the line holds no index.
int MeshMaterial(const char* line)
{
    int material = -1;
    if (*line != '"') {
        sscanf(line, "%*s %*d %d", &material);
    } else if (const char* end = QuotedNameEnd(line); *end) {
        sscanf(end + 1, "%*d %d", &material);
    }
    return material;
}

// Reads a MilkShape 3D text into a model, one method a section. Each
// returns false when the text ends before the lines its counts announce,
// or when it refuses a count or a bone; lines, the one place that reports,
// has then written why, and what was read by then stays in the model.
class MS3DReader {
public:
    MS3DReader(Model& initialModel, LineReader& reader, const std::string& name)
        : model(initialModel), lines(reader, name)
    {
    }

    // 1 when the whole text was read, else 0; either way the bones' vertex
    // lists and the bind pose are left in step with what was read.
    int Run();

private:
    bool ReadHeader(int& meshCount);
    // laterMeshes: how many meshes follow this one.
    bool ReadMesh(int mesh, int laterMeshes);
    bool ReadVertices(int laterMeshes);
    bool ReadNormals();
    bool ReadTriangles(int mesh, int material, int vertexBase, int laterMeshes);
    bool ReadMaterials();
    bool ReadMaterial();
    bool ReadBones();
    bool ReadBone(int index);
    bool ReadKeys(const char* what, std::vector<Keyframe>& keys);
    bool ReadColour(Vector4& colour);
    bool ReadFloat(float& value);
    void Finish();

    // Reads a count, then that many lines of scanner's numbers, each into a
    // new entry of list whose fields fieldsOf(entry) names (an array of
    // pointers in the pattern's order); room is made for later more such
    // lists too. A negative count that refuseNegative refuses fails; the
    // entries read by then stay.
    template <typename T, typename FieldsOf>
    bool ReadEntries(const char* what, bool refuseNegative, const NumberScanner& scanner, std::vector<T>& list,
                     FieldsOf fieldsOf, int later = 0);

    Model& model;
    LineSource lines;
    // One mesh's normals; the room made for one mesh serves the next.
    std::vector<Vector4> normals;
    // How many normals the meshes before this one read.
    int normalBase = 0;
    // Name -> the last bone read with it, so that duplicates resolve to the latest.
    std::unordered_map<std::string, Bone*> named;
    // Each bone's depth: 1 for a root, one more than its parent's otherwise.
    std::vector<int> depths;
};

template <typename T, typename FieldsOf>
bool MS3DReader::ReadEntries(const char* what, bool refuseNegative, const NumberScanner& scanner, std::vector<T>& list,
                             FieldsOf fieldsOf, int later)
{
    int count;
    if (!lines.Count(what, count, refuseNegative))
        return false;
    MakeRoom(list, lines.Room(count, later));
    for (int i = 0; i < count; ++i) {
        T& entry = list.emplace_back();
        if (!lines.Scan(scanner, fieldsOf(entry).data(), [&entry] { entry = T(); })) {
            list.pop_back();
            return false;
        }
    }
    return true;
}

int MS3DReader::Run()
{
    int meshCount = 0;
    bool complete = ReadHeader(meshCount);
    for (int mesh = 0; complete && mesh < meshCount; ++mesh)
        complete = ReadMesh(mesh, meshCount - mesh - 1);
    complete = complete && ReadMaterials() && ReadBones();
    Finish();
    return complete ? 1 : 0;
}

void MS3DReader::Finish()
{
    const std::vector<Vertex>& vertices = model.vertices;
    std::vector<Bone*>& bones = model.bones;
    // Each vertex list made as large as it ends, first, so that growing
    // it does not copy it.
    auto owner = [&](size_t j) {
        int bone = vertices[j].bone;
        return bone >= 0 && static_cast<size_t>(bone) < bones.size() ? bones[bone] : nullptr;
    };
    std::vector<size_t> owned(bones.size());
    for (size_t j = 0; !bones.empty() && j < vertices.size(); ++j)
        if (Bone* bone = owner(j))
            ++owned[bone->index];
    for (size_t b = 0; b < bones.size(); ++b)
        bones[b]->vertices.reserve(owned[b]);
    for (size_t j = 0; !bones.empty() && j < vertices.size(); ++j)
        if (Bone* bone = owner(j))
            bone->vertices.push_back(static_cast<int>(j));
    model.bindVertices = vertices;
}

bool MS3DReader::ReadHeader(int& meshCount)
{
    const char* line = lines.Next();
    if (!line)
        return false;
    sscanf(line, "Frames: %d", &model.frames);
    // A missing "Meshes:" line or a negative count gives no meshes.
    return lines.Next() && lines.Count("Meshes: %d", "mesh", meshCount, false);
}

bool MS3DReader::ReadMesh(int mesh, int laterMeshes)
{
    int vertexBase = static_cast<int>(model.vertices.size());
    const char* line = lines.Next();
    if (!line)
        return false;
    int material = MeshMaterial(line);
    if (!ReadVertices(laterMeshes) || !ReadNormals() || !ReadTriangles(mesh, material, vertexBase, laterMeshes))
        return false;
    normalBase += static_cast<int>(normals.size());
    return true;
}

bool MS3DReader::ReadVertices(int laterMeshes)
{
    return ReadEntries(
        "vertex", false, vertexLine, model.vertices,
        [](Vertex& vertex) {
            return std::array<void*, 6>{&vertex.position.x, &vertex.position.y, &vertex.position.z,
                                        &vertex.u,          &vertex.v,          &vertex.bone};
        },
        laterMeshes);
}

bool MS3DReader::ReadNormals()
{
    normals.clear();
    return ReadEntries("normal", false, normalLine, normals, [](Vector4& normal) {
        return std::array<void*, 3>{&normal.x, &normal.y, &normal.z};
    });
}

bool MS3DReader::ReadTriangles(int mesh, int material, int vertexBase, int laterMeshes)
{
    std::vector<Vertex>& vertices = model.vertices;
    std::vector<Triangle>& triangles = model.triangles;
    int meshVertices = static_cast<int>(vertices.size()) - vertexBase;
    int meshNormals = static_cast<int>(normals.size());
    int count;
    if (!lines.Count("triangle", count, false))
        return false;
    MakeRoom(triangles, lines.Room(count, laterMeshes));
    for (int i = 0; i < count; ++i) {
        int v[3] = {0, 0, 0}, n[3] = {0, 0, 0}, group = 0;
        void* fields[] = {&v[0], &v[1], &v[2], &n[0], &n[1], &n[2], &group};
        if (!lines.Scan(triangleLine, fields, [&] { v[0] = v[1] = v[2] = n[0] = n[1] = n[2] = group = 0; }))
            return false;
        // Negative indices turn huge unsigned: one comparison each, and no
        // branch until all six are known.
        bool outside = false;
        for (int k = 0; k < 3; ++k)
            outside |= (static_cast<unsigned>(v[k]) >= static_cast<unsigned>(meshVertices)) |
                       (static_cast<unsigned>(n[k]) >= static_cast<unsigned>(meshNormals));
        if (outside) {
            lines.Report("triangle " + std::to_string(i) + " of mesh " + std::to_string(mesh) +
                         " names a vertex or normal outside its mesh; skipped");
            continue;
        }
        Triangle& triangle = triangles.emplace_back();
        for (int k = 0; k < 3; ++k) {
            triangle.vertex[k] = v[k] + vertexBase;
            triangle.normal[k] = n[k] + normalBase;
            vertices[v[k] + vertexBase].normal = normals[n[k]];
        }
        triangle.smoothingGroup = group;
        triangle.material = material;
    }
    return true;
}

bool MS3DReader::ReadMaterials()
{
    int count;
    if (!lines.SectionCount("Materials: %d", "material", count))
        return false;
    MakeRoom(model.materials, lines.Room(count));
    for (int i = 0; i < count; ++i)
        if (!ReadMaterial())
            return false;
    return true;
}

bool MS3DReader::ReadMaterial()
{
    Material material;
    if (!lines.Next() || !ReadColour(material.ambient) || !ReadColour(material.diffuse) ||
        !ReadColour(material.specular) || !ReadColour(material.emissive) || !ReadFloat(material.shininess) ||
        !ReadFloat(material.transparency))
        return false;
    const char* line = lines.Next();
    if (!line)
        return false;
    material.texture = ColourMapName(line);
    if (!lines.Next())
        return false;
    if (!material.texture.empty())
        LoadTexture(material.textureId, TextureRequest(material.texture, 0));
    model.materials.push_back(material);
    return true;
}

bool MS3DReader::ReadColour(Vector4& colour)
{
    void* fields[] = {&colour.x, &colour.y, &colour.z};
    return lines.Fields(colourLine, fields);
}

bool MS3DReader::ReadFloat(float& value)
{
    void* field = &value;
    return lines.Fields(floatLine, &field);
}

bool MS3DReader::ReadBones()
{
    int count;
    if (!lines.SectionCount("Bones: %d", "bone", count))
        return false;
    for (int i = 0; i < count; ++i)
        if (!ReadBone(i))
            return false;
    return true;
}

bool MS3DReader::ReadBone(int index)
{
    std::unique_ptr<Bone> bone(new Bone);
    const char* line = lines.Next();
    if (!line)
        return false;
    bone->name = line;
    if (!(line = lines.Next()))
        return false;
    // A parent no earlier bone is named after leaves the bone a root.
    auto found = named.find(line);
    bone->parent = found != named.end() ? found->second : nullptr;
    int depth = bone->parent ? depths[bone->parent->index] + 1 : 1;
    if (depth > maxBoneDepth) {
        lines.Fail("bone " + std::to_string(index) + " is more than " + std::to_string(maxBoneDepth) + " bones deep");
        return false;
    }
    void* fields[] = {&bone->flags,          &bone->bindPosition.x, &bone->bindPosition.y, &bone->bindPosition.z,
                      &bone->bindRotation.x, &bone->bindRotation.y, &bone->bindRotation.z};
    if (!lines.Fields(boneLine, fields) || !ReadKeys("position key", bone->positionKeys) ||
        !ReadKeys("rotation key", bone->rotationKeys))
        return false;
    bone->index = index;
    bone->position = bone->bindPosition;
    bone->rotation = bone->bindRotation;
    Bone* added = bone.release();
    model.bones.push_back(added);
    depths.push_back(depth);
    if (added->parent)
        added->parent->children.push_back(index);
    else
        model.roots.push_back(added);
    named[added->name] = added;
    return true;
}

bool MS3DReader::ReadKeys(const char* what, std::vector<Keyframe>& keys)
{
    return ReadEntries(what, true, keyLine, keys, [](Keyframe& key) {
        return std::array<void*, 4>{&key.time, &key.value.x, &key.value.y, &key.value.z};
    });
}

} // namespace

MS3DModel::MS3DModel() {}

MS3DModel::~MS3DModel()
{
    Unload();
}

int MS3DModel::Save()
{
    return 0;
}

int MS3DModel::Load(std::string fileName)
{
    FILE* file = OpenModelFile(fileName);
    if (!file)
        return 0;
    int result;
    {
        LineReader reader(file);
        result = Read(reader, fileName);
    }
    fclose(file);
    return result;
}

int MS3DModel::LoadFromMemory(const char* data, size_t size, const std::string& name)
{
    LineReader reader(data, size);
    return Read(reader, name);
}

int MS3DModel::Read(LineReader& reader, const std::string& name)
{
    return MS3DReader(*this, reader, name).Run();
}
