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

namespace {

// Hands out the lines and reports the first problem; after a failure every
// further request fails too.
class LineSource {
public:
    LineSource(LineReader& reader_, const std::string& name_) : reader(reader_), name(name_) {}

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

    // Reads the next line into fields with scanner, in place where it can;
    // reset puts the fields back as they were before, for when the line must
    // be cut first after all. False at the end of the input.
    template <typename Reset> bool Scan(const NumberScanner& scanner, void* const* fields, Reset reset)
    {
        if (failed)
            return false;
        if (const char* text = reader.Peek()) {
            const char* end = scanner.ScanInPlace(text, fields);
            if (end && reader.Take(end))
                return true;
            reset();
        }
        const char* line = Next();
        if (!line)
            return false;
        scanner.Scan(line, fields);
        return true;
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
        size_t guess = later > 0 ? std::min((size_t)count * (size_t)later, left / minimumEntryLine) : 0;
        return std::min((size_t)count, left / 8 + 1) + guess;
    }

    // Reads a count, a bare number; false for the end of the input, and,
    // when refuseNegative, for a negative count. Otherwise a negative count
    // is kept: its loop runs no time.
    bool Count(const char* what, int& count, bool refuseNegative)
    {
        count = 0;
        const char* line = Next();
        if (!line)
            return false;
        void* field = &count;
        countLine.Scan(line, &field);
        return Checked(what, count, refuseNegative);
    }

    // The same for a count after a label, read with pattern ("Bones: %d").
    bool Count(const char* pattern, const char* what, int& count, bool refuseNegative)
    {
        count = 0;
        const char* line = Next();
        if (!line)
            return false;
        sscanf(line, pattern, &count);
        return Checked(what, count, refuseNegative);
    }

    void Fail(const std::string& why)
    {
        failed = true;
        Report(why);
    }

    void Report(const std::string& what) const
    {
        ReportLine("'", name, "': ", what);
    }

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

// Reads a count, then that many lines of scanner's numbers, each into a new
// entry of list whose fields fieldsOf(entry) names (an array of pointers in
// the pattern's order); room is made for later more such lists too. False
// for the end of the file or a negative count that refuseNegative refuses;
// the entries read by then stay.
template <typename T, typename FieldsOf>
bool ReadEntries(LineSource& lines, const char* what, bool refuseNegative, const NumberScanner& scanner,
                 std::vector<T>& list, FieldsOf fieldsOf, int later = 0)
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

bool ReadKeys(LineSource& lines, const char* what, std::vector<Keyframe>& keys)
{
    return ReadEntries(lines, what, true, keyLine, keys, [](Keyframe& key) {
        return std::array<void*, 4>{&key.time, &key.value.x, &key.value.y, &key.value.z};
    });
}

bool ReadColour(LineSource& lines, Vector4& colour)
{
    const char* line = lines.Next();
    if (!line)
        return false;
    void* fields[] = {&colour.x, &colour.y, &colour.z};
    colourLine.Scan(line, fields);
    return true;
}

bool ReadFloat(LineSource& lines, float& value)
{
    const char* line = lines.Next();
    if (!line)
        return false;
    void* field = &value;
    floatLine.Scan(line, &field);
    return true;
}

} // namespace

MS3DModel::MS3DModel() {}

MS3DModel::~MS3DModel() { Unload(); }

int MS3DModel::Save() { return 0; }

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
    LineSource lines(reader, name);

    // Whatever happens, leave the bones' vertex lists and the bind pose in
    // step with what was read.
    auto finish = [&](int result) {
        for (size_t j = 0; !bones.empty() && j < vertices.size(); ++j) {
            int bone = vertices[j].bone;
            if (bone >= 0 && (size_t)bone < bones.size())
                bones[bone]->vertices.push_back((int)j);
        }
        bindVertices = vertices;
        return result;
    };

    const char* line = lines.Next();
    if (!line)
        return finish(0);
    sscanf(line, "Frames: %d", &frames);
    if (!lines.Next())
        return finish(0);
    // A missing "Meshes:" line or a negative count gives no meshes.
    if (!(line = lines.Next()))
        return finish(0);
    int meshCount = 0;
    sscanf(line, "Meshes: %d", &meshCount);

    int normalBase = 0;
    // One mesh's normals; the room made for one mesh serves the next.
    std::vector<Vector4> normals;
    for (int mesh = 0; mesh < meshCount; ++mesh) {
        int vertexBase = (int)vertices.size();
        line = lines.Next();
        if (!line)
            return finish(0);
        int material = -1;
        sscanf(line, "%*s %*d %d", &material);

        int laterMeshes = meshCount - mesh - 1;
        if (!ReadEntries(
                lines, "vertex", false, vertexLine, vertices,
                [](Vertex& vertex) {
                    return std::array<void*, 6>{&vertex.position.x, &vertex.position.y, &vertex.position.z,
                                                &vertex.u,          &vertex.v,          &vertex.bone};
                },
                laterMeshes))
            return finish(0);
        int meshVertices = (int)vertices.size() - vertexBase;

        normals.clear();
        if (!ReadEntries(lines, "normal", false, normalLine, normals,
                         [](Vector4& normal) { return std::array<void*, 3>{&normal.x, &normal.y, &normal.z}; }))
            return finish(0);
        int meshNormals = (int)normals.size();

        int triangleCount;
        if (!lines.Count("triangle", triangleCount, false))
            return finish(0);
        MakeRoom(triangles, lines.Room(triangleCount, laterMeshes));
        for (int i = 0; i < triangleCount; ++i) {
            int v[3] = {0, 0, 0}, n[3] = {0, 0, 0}, group = 0;
            void* fields[] = {&v[0], &v[1], &v[2], &n[0], &n[1], &n[2], &group};
            if (!lines.Scan(triangleLine, fields, [&] { v[0] = v[1] = v[2] = n[0] = n[1] = n[2] = group = 0; }))
                return finish(0);
            // Negative indices turn huge unsigned: one comparison each.
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                inside = inside && (unsigned)v[k] < (unsigned)meshVertices && (unsigned)n[k] < (unsigned)meshNormals;
            if (!inside) {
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
        normalBase += meshNormals;
    }

    int materialCount;
    if (!lines.Count("Materials: %d", "material", materialCount, true))
        return finish(0);
    for (int i = 0; i < materialCount; ++i) {
        Material material;
        if (!lines.Next() || !ReadColour(lines, material.ambient) || !ReadColour(lines, material.diffuse) ||
            !ReadColour(lines, material.specular) || !ReadColour(lines, material.emissive) ||
            !ReadFloat(lines, material.shininess) || !ReadFloat(lines, material.transparency))
            return finish(0);
        if (!(line = lines.Next()))
            return finish(0);
        // After the opening quote, up to white space, then cut at the next quote.
        char name[Model::lineBufferSize] = "";
        sscanf(line, "\"%s", name);
        if (char* quote = strchr(name, '"'))
            *quote = 0;
        material.texture = name;
        if (!lines.Next())
            return finish(0);
        if (!material.texture.empty())
            LoadTexture(material.textureId, TextureRequest(material.texture, 0));
        materials.push_back(material);
    }

    int boneCount;
    if (!lines.Count("Bones: %d", "bone", boneCount, true))
        return finish(0);
    // Name -> the last bone read with it, so that duplicates resolve to the latest.
    std::unordered_map<std::string, Bone*> named;
    // Each bone's depth: 1 for a root, one more than its parent's otherwise.
    std::vector<int> depths;
    for (int i = 0; i < boneCount; ++i) {
        std::unique_ptr<Bone> bone(new Bone);
        if (!(line = lines.Next()))
            return finish(0);
        bone->name = line;
        if (!(line = lines.Next()))
            return finish(0);
        // A parent no earlier bone is named after leaves the bone a root.
        auto found = named.find(line);
        bone->parent = found != named.end() ? found->second : nullptr;
        int depth = bone->parent ? depths[bone->parent->index] + 1 : 1;
        if (depth > maxBoneDepth) {
            lines.Fail("bone " + std::to_string(i) + " is more than " + std::to_string(maxBoneDepth) +
                       " bones deep");
            return finish(0);
        }
        if (!(line = lines.Next()))
            return finish(0);
        void* fields[] = {&bone->flags,          &bone->bindPosition.x, &bone->bindPosition.y, &bone->bindPosition.z,
                          &bone->bindRotation.x, &bone->bindRotation.y, &bone->bindRotation.z};
        boneLine.Scan(line, fields);
        if (!ReadKeys(lines, "position key", bone->positionKeys) ||
            !ReadKeys(lines, "rotation key", bone->rotationKeys))
            return finish(0);
        bone->index = i;
        bone->position = bone->bindPosition;
        bone->rotation = bone->bindRotation;
        Bone* added = bone.release();
        bones.push_back(added);
        depths.push_back(depth);
        if (added->parent)
            added->parent->children.push_back(i);
        else
            roots.push_back(added);
        named[added->name] = added;
    }
    return finish(1);
}
