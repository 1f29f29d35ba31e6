// Tests MS3DModel.cpp, with the LineReader.cpp and NumberScanner.cpp it
// reads through, against a reference reader kept here: the same reading
// written plainly, line by line with Model::ReadLine and sscanf, as the
// reader stood before its fast paths. Both read many generated files, well
// formed and broken, and must give the same model, result and messages.
#include "core/Report.h"
#include "models/MS3DModel.h"
#include "platform/OpenGL.h"
#include "platform/Texture.h"
#include "tests/models/MS3DFixtures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using testsupport::StderrCapture;

namespace {

// The reader, plainly: every line through Model::ReadLine, every pattern
// through sscanf.
class ReferenceReader {
public:
    // Keeps references to the model and the open file but a copy of the name. Run does not close
    // the file; ReadWithReference does.
    ReferenceReader(Model& initialModel, FILE* initialFile, const std::string& initialName)
        : model(initialModel), file(initialFile), name(initialName)
    {
    }

    // Takes the sections in file order, each only while those before it succeeded, and returns 1
    // or 0. A failed reading keeps what it had already added, so the vertex lists and the bind
    // copy below are made either way and partial models can be compared too.
    int Run()
    {
        int meshCount = 0;
        bool complete = ReadHeader(meshCount);
        // A negative mesh count passes ReadHeader and makes no round here; the reading goes on
        // with the materials.
        for (int mesh = 0; complete && mesh < meshCount; ++mesh)
            complete = ReadMesh(mesh);
        complete = complete && ReadMaterials() && ReadBones();
        // Waits until the bones are read, as vertices come before them in the file. A bone index
        // outside the list, such as -1, puts the vertex on no bone.
        for (size_t j = 0; !model.bones.empty() && j < model.vertices.size(); ++j) {
            int bone = model.vertices[j].bone;
            if (bone >= 0 && static_cast<size_t>(bone) < model.bones.size())
                model.bones[bone]->vertices.push_back(static_cast<int>(j));
        }
        // Copied last, because ReadMesh fills in the vertex normals only while it reads the
        // triangles.
        model.bindVertices = model.vertices;
        return complete ? 1 : 0;
    }

private:
    void Fail(const std::string& why) { ReportLine("'", name, "': ", why); }

    // The next line; false, once reported, at the end of the file.
    bool Line(std::string& line)
    {
        bool atEnd = false;
        line = model.ReadLine(file, &atEnd);
        if (atEnd)
            Fail("the file ends before the lines its counts announce");
        return !atEnd;
    }

    // A count read with pattern; false at the end, or for a negative count
    // that refuseNegative refuses.
    bool Count(const char* pattern, const char* what, int& count, bool refuseNegative)
    {
        std::string line;
        // Set first because sscanf leaves it alone when the pattern does not match: "Mushes: 3"
        // read with "Meshes: %d" gives 0, not a failure.
        count = 0;
        if (!Line(line))
            return false;
        sscanf(line.c_str(), pattern, &count);
        return Checked(what, count, refuseNegative);
    }

    bool Checked(const char* what, int count, bool refuseNegative)
    {
        // Mesh, vertex, normal and triangle counts may be negative and then read no lines;
        // material, bone and key counts end the reading.
        if (count < 0 && refuseNegative) {
            Fail(std::string("negative ") + what + " count " + std::to_string(count));
            return false;
        }
        return true;
    }

    // A section's header line ("Bones: %d"); the end of the file there means
    // no such section.
    bool SectionCount(const char* pattern, const char* what, int& count)
    {
        bool atEnd = false;
        count = 0;
        std::string line = model.ReadLine(file, &atEnd);
        // Unlike in Line, the end of the file is a success here with a count of 0, so a file of
        // meshes alone reads as complete.
        if (atEnd)
            return true;
        sscanf(line.c_str(), pattern, &count);
        return Checked(what, count, true);
    }

    bool ReadHeader(int& meshCount)
    {
        std::string line;
        if (!Line(line))
            return false;
        sscanf(line.c_str(), "Frames: %d", &model.frames);
        // Line takes the "Frame: 1" line, whose text is not looked at, before the mesh count is
        // read.
        return Line(line) && Count("Meshes: %d", "mesh", meshCount, false);
    }

    bool ReadMesh(int mesh)
    {
        // Indices in the file count from 0 within each mesh; this offset turns them into indices
        // into the vertices of the whole model.
        int vertexBase = static_cast<int>(model.vertices.size());
        std::string line;
        if (!Line(line))
            return false;
        // A quoted name to its closing quote, then flags and material; no
        // closing quote, no material. Otherwise the name ends at a blank.
        int material = -1;
        // For "Tap Note 1" in quotes followed by 0 2, scanning starts after the closing quote,
        // skips the 0 and gives material 2. Scanning the whole line with %*s would stop at the
        // blank inside the name.
        if (line.empty() || line[0] != '"')
            sscanf(line.c_str(), "%*s %*d %d", &material);
        else if (line.find('"', 1) != std::string::npos)
            sscanf(line.c_str() + line.find('"', 1) + 1, "%*d %d", &material);
        int count;
        if (!Count("%d", "vertex", count, false))
            return false;
        for (int i = 0; i < count; ++i) {
            Vertex v;
            if (!Line(line))
                return false;
            // The leading number is skipped. When a field does not parse, sscanf stops, and that
            // field and those after it keep the values a new Vertex has.
            sscanf(line.c_str(), "%*d %f %f %f %f %f %d", &v.position.x, &v.position.y, &v.position.z, &v.u, &v.v,
                   &v.bone);
            model.vertices.push_back(v);
        }
        std::vector<Vector4> normals;
        if (!Count("%d", "normal", count, false))
            return false;
        for (int i = 0; i < count; ++i) {
            Vector4 n;
            if (!Line(line))
                return false;
            sscanf(line.c_str(), "%f %f %f", &n.x, &n.y, &n.z);
            normals.push_back(n);
        }
        // Counts what was really read, not what was announced: an announced -1 gives 0 vertices,
        // and every triangle of the mesh is then refused.
        int meshVertices = static_cast<int>(model.vertices.size()) - vertexBase;
        int meshNormals = static_cast<int>(normals.size());
        if (!Count("%d", "triangle", count, false))
            return false;
        for (int i = 0; i < count; ++i) {
            // Indices the line does not give stay 0, so a short line still names the first vertex
            // or normal, if the mesh has one.
            int v[3] = {0, 0, 0}, n[3] = {0, 0, 0}, group = 0;
            if (!Line(line))
                return false;
            sscanf(line.c_str(), "%*d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &n[0], &n[1], &n[2], &group);
            // Checked before the bases are added, since an index too large for this mesh could
            // otherwise land in another one or past the end of normals.
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                inside = inside && v[k] >= 0 && v[k] < meshVertices && n[k] >= 0 && n[k] < meshNormals;
            if (!inside) {
                // A bad triangle costs a message and is left out, but the reading goes on and can
                // still return 1. Both readers must word this alike, as the test compares the
                // messages.
                Fail("triangle " + std::to_string(i) + " of mesh " + std::to_string(mesh) +
                     " names a vertex or normal outside its mesh; skipped");
                continue;
            }
            Triangle t;
            for (int k = 0; k < 3; ++k) {
                t.vertex[k] = v[k] + vertexBase;
                t.normal[k] = n[k] + normalBase;
                // The normal is stored on the shared vertex, so the last triangle to use it wins.
                // In the second mesh of TwoMeshes, vertex 2 first gets normal 0 and then normal 1
                // from the next triangle.
                model.vertices[v[k] + vertexBase].normal = normals[n[k]];
            }
            t.smoothingGroup = group;
            t.material = material;
            model.triangles.push_back(t);
        }
        // Grows by all normals read, used or not. In TwoMeshes the first mesh has 2, so normal 1
        // of the second becomes 3 in its triangles.
        normalBase += meshNormals;
        return true;
    }

    bool ReadMaterials()
    {
        int count;
        if (!SectionCount("Materials: %d", "material", count))
            return false;
        for (int i = 0; i < count; ++i) {
            Material m;
            std::string line;
            // The material's name has to be taken to keep the lines in step, but it is not stored.
            if (!Line(line))
                return false;
            // The fourth number of each colour is skipped, so w keeps the value a new Material
            // gives it.
            for (Vector4* colour : {&m.ambient, &m.diffuse, &m.specular, &m.emissive}) {
                if (!Line(line))
                    return false;
                sscanf(line.c_str(), "%f %f %f %*f", &colour->x, &colour->y, &colour->z);
            }
            for (float* value : {&m.shininess, &m.transparency}) {
                if (!Line(line))
                    return false;
                sscanf(line.c_str(), "%f", value);
            }
            if (!Line(line))
                return false;
            // From after the opening quote to the closing one, or to the end;
            // backslashes as folder separators.
            if (!line.empty() && line[0] == '"') {
                // For "map.png" in quotes the closing quote is at 8, giving 7 characters. Without
                // one, find gives npos, and npos - 1 is still longer than the line, so substr runs
                // to its end.
                m.texture = line.substr(1, line.find('"', 1) - 1);
                std::replace(m.texture.begin(), m.texture.end(), '\\', '/');
            }
            // One more line belongs to the material and is dropped. It is read before the texture
            // is loaded, so a file that ends here loads nothing and adds no material.
            if (!Line(line))
                return false;
            // The texture is loaded into m before push_back copies it, so the stored material
            // carries the resulting textureId.
            if (!m.texture.empty())
                LoadTexture(m.textureId, TextureRequest(m.texture, 0));
            model.materials.push_back(m);
        }
        return true;
    }

    bool ReadBones()
    {
        int count;
        if (!SectionCount("Bones: %d", "bone", count))
            return false;
        // Holds the bones read so far by name. A parent has to come earlier in the file, which
        // rules out cycles; an unknown parent name makes the bone a root.
        std::map<std::string, Bone*> named;
        std::vector<int> depths;
        for (int i = 0; i < count; ++i) {
            // Owned here until it is complete, so that each early return below frees a half-read
            // bone.
            std::unique_ptr<Bone> bone(new Bone);
            std::string line;
            if (!Line(bone->name) || !Line(line))
                return false;
            auto found = named.find(line);
            bone->parent = found != named.end() ? found->second : nullptr;
            // A root is 1 deep and a child one more than its parent. In a BoneChain, bone 999 is
            // 1000 deep and passes, while bone 1000 is 1001 deep and ends the reading.
            int depth = bone->parent ? depths[bone->parent->index] + 1 : 1;
            if (depth > 1000) {
                Fail("bone " + std::to_string(i) + " is more than 1000 bones deep");
                return false;
            }
            if (!Line(line))
                return false;
            sscanf(line.c_str(), "%d %f %f %f %f %f %f", &bone->flags, &bone->bindPosition.x, &bone->bindPosition.y,
                   &bone->bindPosition.z, &bone->bindRotation.x, &bone->bindRotation.y, &bone->bindRotation.z);
            if (!ReadKeys("position key", bone->positionKeys) || !ReadKeys("rotation key", bone->rotationKeys))
                return false;
            bone->index = i;
            bone->position = bone->bindPosition;
            bone->rotation = bone->bindRotation;
            Bone* added = bone.release();
            model.bones.push_back(added);
            depths.push_back(depth);
            // Children are kept as indices into model.bones, roots as pointers.
            if (added->parent)
                added->parent->children.push_back(i);
            else
                model.roots.push_back(added);
            // Entered after the parent lookup, so a bone that names itself finds an earlier bone
            // of that name or none. With duplicate names the latest one becomes the parent of
            // those that follow.
            named[added->name] = added;
        }
        return true;
    }

    bool ReadKeys(const char* what, std::vector<Keyframe>& keys)
    {
        int count;
        // A negative key count ends the whole reading, since ReadBones returns false in turn.
        if (!Count("%d", what, count, true))
            return false;
        for (int i = 0; i < count; ++i) {
            Keyframe key;
            std::string line;
            if (!Line(line))
                return false;
            sscanf(line.c_str(), "%f %f %f %f", &key.time, &key.value.x, &key.value.y, &key.value.z);
            keys.push_back(key);
        }
        return true;
    }

    Model& model;
    FILE* file;
    std::string name;
    // How many normals the meshes before the current one had.
    int normalBase = 0;
};

// MilkShape 3D texts from a fixed seed: mostly as exporters write them,
// with blank lines, comments and CRLF line ends, and now and then broken
// in every way the reader meets: odd numbers, wrong counts, bad indices,
// unknown parents, long lines, NULs, cut off anywhere.
class TextMaker {
public:
    // scale: about how many lines a mesh has.
    std::string Text(int scale)
    {
        // Only the lines start afresh; the random state runs on, so each call makes a different
        // text.
        lines.clear();
        if (Below(2))
            lines.push_back("// MilkShape 3D ASCII");
        lines.push_back("Frames: " + Int(30));
        lines.push_back("Frame: 1");
        int meshes = static_cast<int>(Below(4));
        // The label may give a wrong number, but the loop below writes the true number of meshes,
        // so the two can disagree.
        lines.push_back(Label("Meshes: ", meshes));
        for (int m = 0; m < meshes; ++m)
            Mesh(m, scale);
        // Files of meshes only, and of no bones, are written too.
        if (Below(6) != 0) {
            int materials = static_cast<int>(Below(4));
            lines.push_back(Label("Materials: ", materials));
            for (int m = 0; m < materials; ++m)
                Material();
            if (Below(6) != 0) {
                int bones = static_cast<int>(Below(5));
                lines.push_back(Label("Bones: ", bones));
                for (int b = 0; b < bones; ++b)
                    Bone(b);
            }
        }
        if (Below(2))
            lines.push_back("GroupComments: 0");
        return Join();
    }

private:
    // Any fixed value but zero will do, as these shifts and xors would keep a zero state at zero
    // for ever. The same build makes the same texts on each run, so a failing text number can be
    // found again.
    uint64_t state = 0x5851F42D4C957F2Dull;
    std::vector<std::string> lines;

    // Gives 0 to n - 1, so n must not be 0. Below(2) holds about half the time and Below(40) == 0
    // about once in forty.
    uint64_t Below(uint64_t n)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % n;
    }
    std::string Digits(int count)
    {
        std::string d;
        for (int i = 0; i < count; ++i)
            d += static_cast<char>('0' + Below(10));
        return d;
    }
    // Mostly a small integer below limit, sometimes one of the odd forms.
    std::string Int(int limit)
    {
        // Some lie just past the 32-bit int range, some parse in part, such as "1.5" and "1e3",
        // and some do not parse. The empty one adds no number, so those after it move one field to
        // the left.
        static const char* const odd[] = {"-1", "+3",  "007", "2147483648", "-2147483649", "99999999999",
                                          "x",  "1.5", "",    "- 1",        "0x10",        "1e3"};
        if (Below(40) == 0)
            return odd[Below(sizeof odd / sizeof odd[0])];
        return std::to_string(Below(static_cast<uint64_t>(limit)));
    }
    std::string Float()
    {
        // Forms where a fast parser could part from sscanf: values too large or too small for a
        // float, hexadecimal, missing digits and hard rounding. 16777217 is 2^24 + 1, halfway
        // between two floats.
        static const char* const odd[] = {"inf",  "-nan", "0x1p3", "1e39",     "-1e-46", "1.00000005960464477539",
                                          "+.5",  "5.",   "-0",    "3.4e38",   "1e",     "16777217",
                                          "1..2", "x",    "",      "0.000000", "-.25",   "123456789012345678901"};
        // Twenty-seven times in thirty this gives the plain form, such as "-12.345678"; the rest
        // are odd forms, exponents and long digit strings.
        switch (Below(30)) {
        case 0: return odd[Below(sizeof odd / sizeof odd[0])];
        case 1: return (Below(2) ? "-" : "") + Digits(1 + static_cast<int>(Below(3))) + "e" + std::to_string(Below(40));
        case 2: return Digits(1 + static_cast<int>(Below(18))) + "." + Digits(static_cast<int>(Below(12)));
        default: return (Below(3) ? "" : "-") + Digits(1 + static_cast<int>(Below(3))) + "." + Digits(6);
        }
    }
    std::string Floats(int count)
    {
        std::string text = Float();
        for (int i = 1; i < count; ++i)
            text += " " + Float();
        return text;
    }
    // A count line: mostly the count, sometimes off by one, negative or not a number.
    std::string Count(int count) { return Label("", count); }
    std::string Label(const char* label, int count)
    {
        // Mostly the true count. For "Bones: " and 2 the others are "Bones: 3", "Bones: 1", a
        // minus sign with 0, 1 or 2, "Bones: x" and "Mushes: 2". The last two do not match the
        // pattern and so read as 0.
        switch (Below(40)) {
        case 0: return label + std::to_string(count + 1);
        case 1: return label + std::to_string(count > 0 ? count - 1 : 0);
        case 2: return label + std::string("-") + std::to_string(Below(3));
        case 3: return label + std::string("x");
        case 4: return "Mushes: " + std::to_string(count);
        default: return label + std::to_string(count);
        }
    }
    void Mesh(int mesh, int scale)
    {
        // Each size is from 1 to scale, so a mesh written here has at least one vertex, normal and
        // triangle to name.
        int vertices = static_cast<int>(Below(static_cast<uint64_t>(scale))) + 1;
        int normals = static_cast<int>(Below(static_cast<uint64_t>(scale))) + 1;
        int triangles = static_cast<int>(Below(static_cast<uint64_t>(scale))) + 1;
        lines.push_back(MeshHeader(mesh));
        lines.push_back(Count(vertices));
        for (int i = 0; i < vertices; ++i)
            lines.push_back(Int(2) + " " + Floats(5) + " " + Int(6));
        lines.push_back(Count(normals));
        for (int i = 0; i < normals; ++i)
            lines.push_back(Floats(3));
        lines.push_back(Count(triangles));
        for (int i = 0; i < triangles; ++i) {
            // Now and then an index past the mesh.
            std::string line = Int(2);
            // Int gives values below its limit, so raising the limit by one lets the index equal
            // the vertex count, the first value out of range.
            for (int k = 0; k < 3; ++k)
                line += " " + Int(vertices + (Below(30) == 0));
            for (int k = 0; k < 3; ++k)
                line += " " + Int(normals + (Below(30) == 0));
            lines.push_back(line + " " + Int(4));
        }
    }
    // Mostly a plain quoted name, often one with spaces, now and then
    // one quoted oddly or not at all.
    std::string MeshHeader(int mesh)
    {
        // MeshHeader appends a last number to each. The one starting with a blank counts as
        // unquoted: %*s takes its first word, %*d fails on the next, and the material stays -1.
        // After "no flags" the single number is read as the flags, with the same result.
        static const char* const odd[] = {"\"no closing quote 0 ", "\"\" 0 ",        "\"close\"0 ",   "no quotes 0 ",
                                          " \"after a space\" 0 ", "\"a\" \"b\" 0 ", "\"no flags\" ", "plain 0 "};
        switch (Below(8)) {
        case 0:
        case 1: return "\"Tap Note " + std::to_string(mesh) + "\" 0 " + Int(4);
        case 2: return odd[Below(sizeof odd / sizeof odd[0])] + Int(4);
        default: return "\"mesh" + std::to_string(mesh) + "\" 0 " + Int(4);
        }
    }
    void Material()
    {
        // Three in eight name no texture. The others cover backslashes, a missing closing quote, a
        // name without quotes, which is ignored, and text after the closing quote.
        static const char* const maps[] = {"\"\"",        "\"\"",         "\"\"",      "\"textures\\\\a b.tga\"",
                                           "\"map.png\"", "\"no end.tga", "plain.tga", "\"x\" y"};
        lines.push_back("\"material\"");
        for (int i = 0; i < 4; ++i)
            lines.push_back(Floats(4));
        lines.push_back(Float());
        lines.push_back(Float());
        lines.push_back(maps[Below(sizeof maps / sizeof maps[0])]);
        lines.push_back("\"\"");
    }
    void Bone(int bone)
    {
        // With just four names for up to four bones, duplicates are common, as are parents that
        // come later, do not exist or are the bone itself.
        lines.push_back("\"b" + std::to_string(Below(4)) + "\"");
        switch (Below(4)) {
        case 0: lines.push_back("\"\""); break;
        case 1: lines.push_back("\"b" + std::to_string(bone) + "\""); break;
        default: lines.push_back("\"b" + std::to_string(Below(4)) + "\""); break;
        }
        lines.push_back(Int(9) + " " + Floats(6));
        // Position keys first, then rotation keys, in the order ReadBones takes them.
        for (int kind = 0; kind < 2; ++kind) {
            int keys = static_cast<int>(Below(4));
            lines.push_back(Count(keys));
            for (int k = 0; k < keys; ++k)
                lines.push_back(Floats(4));
        }
    }
    // One line changed in the ways lines go wrong.
    std::string Odd(std::string line)
    {
        switch (Below(12)) {
        case 0: return line + " ";
        case 1: return "  " + line;
        case 2: std::replace(line.begin(), line.end(), ' ', '\t'); return line;
        case 3: return line + " // note";
        case 4: return line.substr(0, line.size() / 2);
        case 5: return line + " 9 8";
        // The blanks push the 1 beyond the 255 characters ReadLine takes at once, so the line is
        // handed out in pieces and the lines after it no longer match their fields.
        case 6: return line + std::string(260, ' ') + "1";
        // The length has to be given, as a string made from the literal alone would end at the NUL
        // and be empty.
        case 7: return std::string("\0", 1) + line;
        case 8: return line.substr(0, line.size() / 2) + std::string("\0", 1) + line.substr(line.size() / 2);
        case 9: return line + "\r";
        case 10: return "";
        default: return "garbage";
        }
    }
    std::string Join()
    {
        // Chosen once, so a text has one kind of line end throughout, apart from the carriage
        // returns Odd adds.
        const char* end = Below(2) ? "\r\n" : "\n";
        std::string text;
        for (const std::string& line : lines) {
            // Blank lines and comments between the lines.
            if (Below(12) == 0)
                text += Below(2) ? end : std::string("// a comment") + end;
            text += (Below(25) == 0 ? Odd(line) : line) + end;
        }
        // Cut off somewhere, or its last line without its line end.
        switch (Below(6)) {
        // The + 1 makes both ends possible: nothing at all, and the whole text.
        case 0: return text.substr(0, Below(text.size() + 1));
        case 1: return text.substr(0, text.size() - strlen(end));
        default: return text;
        }
    }
};

// Deletes the textures a reading made and empties the registry, so that
// the next reading starts from the same state.
void ForgetTextures()
{
    // The ids are needed to delete the textures, so this comes before the registry is cleared.
    for (TextureEntry& entry : textureRegistry)
        glDeleteTextures(1, &entry.id);
    textureRegistry.clear();
}

// What one reading gave, in a form the test can compare with ==: the return value, the text on
// stderr and the model as Describe writes it.
struct Reading {
    int result;
    std::string errors;
    std::string model;
};

Reading ReadWithReader(const std::string& text)
{
    ForgetTextures();
    MS3DModel model;
    StderrCapture capture;
    capture.Start();
    // The name appears in the messages, so it must be the same one ReadWithReference passes.
    int result = model.LoadFromMemory(text.data(), text.size(), "generated.ms3d");
    std::string errors = capture.Stop();
    return {result, errors, fixtures::Describe(model)};
}

Reading ReadWithReference(const std::string& text)
{
    ForgetTextures();
    static char none;
    // An empty buffer is not something every fmemopen accepts, so an empty text is opened as one
    // byte, which is read away below to leave the stream at its end. The const_cast does no harm,
    // as mode "r" does not write.
    FILE* file = text.empty() ? fmemopen(&none, 1, "r") : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (text.empty())
        fgetc(file); // nothing to read
    Model model;
    StderrCapture capture;
    capture.Start();
    // The reader is a temporary that lives until the end of this statement, so it is gone before
    // the file is closed.
    int result = ReferenceReader(model, file, "generated.ms3d").Run();
    std::string errors = capture.Stop();
    fclose(file);
    return {result, errors, fixtures::Describe(model)};
}

} // namespace

// The readings create and delete textures, which needs a current OpenGL context, hence the base
// class.
class MS3DReferenceTest : public testsupport::GLTest {};

// Reads each text with both readers and stops at the first difference, showing the text's number
// and its beginning.
TEST_F(MS3DReferenceTest, GeneratedFilesReadAsTheReferenceReadsThem)
{
    TextMaker maker;
    std::vector<std::string> texts = {"", fixtures::Join(fixtures::Exported(), "\r\n"),
                                      fixtures::Join(fixtures::MaterialsAndBones()),
                                      fixtures::Join(fixtures::TwoMeshes(), "\r\n")};
    // Many small files, and some with meshes long enough that their lines
    // cross the reader's chunks.
    for (int i = 0; i < 20000; ++i)
        texts.push_back(maker.Text(i % 1000 == 0 ? 4000 : 8));
    int complete = 0;
    for (size_t t = 0; t < texts.size(); ++t) {
        // The two initialisers run one after the other, left to right, so their stderr captures
        // and their use of textureRegistry do not overlap.
        Reading reader = ReadWithReader(texts[t]), reference = ReadWithReference(texts[t]);
        std::string shown = "text " + std::to_string(t) + ":\n" + texts[t].substr(0, 3000);
        // Result first, then messages, then the model, so the shortest difference is shown when
        // several differ.
        ASSERT_EQ(reader.result, reference.result) << shown;
        ASSERT_EQ(reader.errors, reference.errors) << shown;
        ASSERT_EQ(reader.model, reference.model) << shown;
        // The result is 1 or 0, so the sum counts the texts read to their end.
        complete += reader.result;
    }
    // Each reading clears what the one before it left; this clears what the last one did.
    ForgetTextures();
    // Both kinds are many.
    EXPECT_GT(complete, 4000);
    // With about 20000 texts, these bounds fail if the generator drifts to nearly all broken or
    // nearly all complete files, when the comparison would say little about the other kind.
    EXPECT_LT(complete, 16000);
}
