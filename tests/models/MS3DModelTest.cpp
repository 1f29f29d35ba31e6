// Tests MS3DModel.cpp, the MilkShape 3D reader, and Model::ReadLine of
// Model.cpp, whose line rules it reads by.
#include "models/MS3DModel.h"
#include "tests/models/MS3DFixtures.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TestWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VectorCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::StderrCapture;
using testsupport::TempDir;

namespace {

using testsupport::ExpectVector;
using testsupport::floatEq;

// What one load gives back: the value Load returned, 1 for a model read and 0 for one refused, and
// the text it wrote to stderr.
struct Loaded {
    int result;
    std::string errors;
};

// Goes through a real file, so any message starts with the temporary path. Callers therefore
// search for a part of the message or expect none, and tests that compare whole messages use
// LoadFromMemory under a fixed name. The directory object has to live until Load has returned.
Loaded LoadText(MS3DModel& model, const std::string& text)
{
    TempDir dir;
    std::string path = dir.Write("model.ms3d", text);
    StderrCapture capture;
    capture.Start();
    int result = model.Load(path);
    return {result, capture.Stop()};
}

// Every line ReadLine hands out until the end of the file.
std::vector<std::string> AllLines(const std::string& text)
{
    TempDir dir;
    std::string path = dir.Write("lines.txt", text);
    FILE* file = fopen(path.c_str(), "r");
    Model model;
    std::vector<std::string> lines;
    bool atEnd = false;
    // The bound turns a reader that does not report the end into a failed check on atEnd instead
    // of an endless loop. It also limits the texts to fewer than 100 lines.
    for (int guard = 0; guard < 100; ++guard) {
        std::string line = model.ReadLine(file, &atEnd);
        // The string that comes with the end flag is dropped, so an empty string in the result is
        // a line that was really read, as in the case of a lone CR.
        if (atEnd)
            break;
        lines.push_back(line);
    }
    fclose(file);
    EXPECT_TRUE(atEnd);
    return lines;
}

// Replaces line number index of a fixture.
std::vector<std::string> With(std::vector<std::string> lines, size_t index, const std::string& line)
{
    // at() throws on an index outside the fixture, so a fixture that has grown shorter fails the
    // test instead of being written past its end.
    lines.at(index) = line;
    return lines;
}

} // namespace

TEST(ReadLineTest, SkipsCommentsAndEmptyLinesAndDropsTheLastCharacter)
{
    // Long enough to be read in two pieces. With its newline the line has 301 characters: the
    // first piece takes 255 and loses its last, leaving 254, and the other 46 lose the newline,
    // leaving 45. One 'a' of the 300 is gone, because the last character is dropped whether or not
    // it is a newline.
    const std::string longLine(300, 'a');
    // A line counts as empty when it is just a newline or a CR and a newline; blanks or a second
    // CR make it data. A "//" anywhere drops the whole line, including the data before it, and the
    // last line loses a character when no newline ends it: "last" comes back as "las".
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"comments", "a\n// note\nb\n", {"a", "b"}},
        {"// after data", "1 2 // three\nx\n", {"x"}},
        {"empty lines", "\n\nx\n\n", {"x"}},
        {"only spaces", "   \n", {"   "}},
        {"CRLF keeps the CR", "x\r\ny\r\n", {"x\r", "y\r"}},
        {"CRLF empty lines", "\r\n\r\nx\r\n\r\n", {"x\r"}},
        {"more than a CR is no empty line", "\r\r\n \r\n", {"\r\r", " \r"}},
        {"a CR without a newline is no empty line", "x\n\r", {"x", ""}},
        {"no final newline", "x\nlast", {"x", "las"}},
        {"long line in pieces", longLine + "\n", {std::string(254, 'a'), std::string(45, 'a')}},
        {"nothing but comments", "// a\n\n// b\n", {}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllLines(c.text), c.lines) << c.what;
}

// Without the flag the end of the file looks like a line whose one character was dropped, since
// both give an empty string. A caller that must tell them apart passes the flag.
TEST(ReadLineTest, ReturnsEmptyAtTheEndWithoutAFlag)
{
    TempDir dir;
    std::string path = dir.Write("lines.txt", "x\n");
    FILE* file = fopen(path.c_str(), "r");
    Model model;
    EXPECT_EQ(model.ReadLine(file), "x");
    EXPECT_EQ(model.ReadLine(file), "");
    fclose(file);
}

TEST(MS3DReaderTest, OneTriangle)
{
    MS3DModel model;
    Loaded loaded = LoadText(model, fixtures::Join(fixtures::OneTriangle()));
    EXPECT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.errors, "");
    EXPECT_EQ(model.frames, 30);
    ASSERT_EQ(model.vertices.size(), 3u);
    ASSERT_EQ(model.triangles.size(), 1u);
    ExpectVector(model.vertices[0].position, {0.5f, 0, 0}, floatEq);
    EXPECT_FLOAT_EQ(model.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(model.vertices[0].v, 0.75f);
    // -1 stands for no bone here, as it does for no material in the triangle below.
    EXPECT_EQ(model.vertices[0].bone, -1);
    ExpectVector(model.vertices[2].normal, {0, 0, 1}, floatEq);
    const Triangle& t = model.triangles[0];
    EXPECT_EQ(t.vertex[0], 0);
    EXPECT_EQ(t.vertex[2], 2);
    EXPECT_EQ(t.smoothingGroup, 7);
    EXPECT_EQ(t.material, -1);
    EXPECT_TRUE(model.materials.empty());
    EXPECT_TRUE(model.bones.empty());
    EXPECT_TRUE(model.roots.empty());
    // Loading fills bindVertices along with vertices. The two lists have to stay the same length,
    // which the tests on broken files check as well.
    ASSERT_EQ(model.bindVertices.size(), 3u);
    ExpectVector(model.bindVertices[1].position, {1, 1, 0}, floatEq);
}

// Indices in a file count from 0 within their mesh, while the model keeps one list for all meshes.
// The first mesh has three vertices and two normals, so the second mesh's vertices 0, 1, 2 become
// 3, 4, 5 and its normals 0, 1 become 2, 3.
TEST(MS3DReaderTest, EachMeshIndexesItsOwnVerticesAndNormals)
{
    MS3DModel model;
    EXPECT_EQ(LoadText(model, fixtures::Join(fixtures::TwoMeshes())).result, 1);
    ASSERT_EQ(model.vertices.size(), 7u);
    ASSERT_EQ(model.triangles.size(), 3u);
    const Triangle& second = model.triangles[1];
    EXPECT_EQ(second.vertex[0], 3);
    EXPECT_EQ(second.vertex[1], 4);
    EXPECT_EQ(second.vertex[2], 5);
    EXPECT_EQ(second.normal[0], 2);
    EXPECT_EQ(second.normal[1], 3);
    EXPECT_EQ(second.material, 1);
    EXPECT_EQ(model.triangles[0].material, 0);
    ExpectVector(model.vertices[3].position, {5, 0, 0}, floatEq);
    // Normals come from the second mesh's list; a shared vertex keeps the last.
    ExpectVector(model.vertices[5].normal, {0, 0, -1}, floatEq);
    ExpectVector(model.vertices[4].normal, {0, 0, -1}, floatEq);
    ExpectVector(model.vertices[6].normal, {0, 0, -1}, floatEq);
    ExpectVector(model.vertices[3].normal, {0, 0, 1}, floatEq);
    ExpectVector(model.vertices[1].normal, {0, 1, 0}, floatEq);
}

// For tests whose models name a colour map, as those load textures and look into textureRegistry.
// Tests outside this fixture put empty quotes on the colour-map line, so that no texture is asked
// for.
class MS3DMaterialTest : public testsupport::GLTest {};

TEST_F(MS3DMaterialTest, MaterialsAndBonesWithAParent)
{
    MS3DModel model;
    Loaded loaded = LoadText(model, fixtures::Join(fixtures::MaterialsAndBones()));
    EXPECT_EQ(loaded.result, 1);
    ASSERT_EQ(model.materials.size(), 2u);
    const Material& skin = model.materials[0];
    ExpectVector(skin.ambient, {0.1f, 0.2f, 0.3f}, floatEq);
    EXPECT_EQ(skin.ambient.w, 1);
    ExpectVector(skin.diffuse, {0.4f, 0.5f, 0.6f}, floatEq);
    ExpectVector(skin.specular, {0.7f, 0.8f, 0.9f}, floatEq);
    ExpectVector(skin.emissive, {0, 0.1f, 0}, floatEq);
    EXPECT_FLOAT_EQ(skin.shininess, 12.5f);
    EXPECT_FLOAT_EQ(skin.transparency, 0.75f);
    EXPECT_EQ(skin.texture, "");
    // A name runs to its closing quote, spaces included.
    EXPECT_EQ(model.materials[1].texture, "cloth map.tga");
    // The first material has an empty name and asks for nothing, so the newest registry entry
    // belongs to the second one.
    ASSERT_FALSE(textureRegistry.empty());
    EXPECT_EQ(textureRegistry.back().request, TextureRequest("cloth map.tga", 0));
    EXPECT_EQ(model.materials[1].textureId.id, textureRegistry.back().id);

    ASSERT_EQ(model.bones.size(), 2u);
    Bone* root = model.bones[0];
    Bone* arm = model.bones[1];
    // Bone names keep their quotes, unlike texture names. Parents are found by comparing these raw
    // strings, so an unquoted parent line does not match a quoted name.
    EXPECT_EQ(root->name, "\"root\"");
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_EQ(arm->parent, root);
    ASSERT_EQ(model.roots.size(), 1u);
    EXPECT_EQ(model.roots[0], root);
    // Children are held as indices into model.bones, while parent is a pointer to the bone itself.
    EXPECT_EQ(root->children, std::vector<int>{1});
    EXPECT_EQ(root->flags, 8);
    EXPECT_EQ(root->index, 0);
    EXPECT_EQ(arm->index, 1);
    ExpectVector(arm->bindPosition, {0, 2, 0}, floatEq);
    ExpectVector(arm->position, {0, 2, 0}, floatEq);
    ASSERT_EQ(root->positionKeys.size(), 2u);
    EXPECT_FLOAT_EQ(root->positionKeys[1].time, 20);
    EXPECT_FLOAT_EQ(root->positionKeys[1].value.x, 2);
    ASSERT_EQ(root->rotationKeys.size(), 1u);
    EXPECT_FLOAT_EQ(root->rotationKeys[0].value.z, 0.5f);
    EXPECT_TRUE(arm->positionKeys.empty());
    ASSERT_EQ(arm->rotationKeys.size(), 1u);
    // The reader sorts vertices by the bone on their line: vertex 0 belongs to the root, 1 and 2
    // to the arm. The lists hold indices into model.vertices.
    EXPECT_EQ(root->vertices, std::vector<int>{0});
    EXPECT_EQ(arm->vertices, (std::vector<int>{1, 2}));
    ASSERT_EQ(model.bindVertices.size(), 3u);

    // The bind pose puts each joint where its bone stands.
    model.Prepare(1);
    // A bone's position is relative to its parent. The arm's own offset is (0, 2, 0), and the x of
    // 1 in its joint comes from the root.
    ExpectVector(arm->jointPosition, {1, 2, 0}, floatEq);
    ExpectVector(model.vertices[2].position, {1, 3, 0}, floatEq);
    EXPECT_EQ(model.bindVertices.size(), model.vertices.size());
}

// A parent is looked up among the bones read before, so a bone that names itself finds nothing and
// becomes a root. An unknown parent is no error: the load still returns 1 and the second bone
// simply joins the roots, leaving the first without children.
TEST(MS3DReaderTest, ParentLinesThatNameNoEarlierBoneMakeRoots)
{
    const struct {
        const char* what;
        const char* parent;
    } cases[] = {{"itself", "\"arm\""}, {"unknown", "\"leg\""}, {"empty with CR", "\"\"\r"}, {"unquoted", "root"}};
    for (const auto& c : cases) {
        std::vector<std::string> lines = fixtures::MaterialsAndBones();
        lines[41] = c.parent;
        lines[29] = "\"\""; // no texture to load
        MS3DModel model;
        EXPECT_EQ(LoadText(model, fixtures::Join(lines)).result, 1) << c.what;
        ASSERT_EQ(model.bones.size(), 2u) << c.what;
        EXPECT_EQ(model.bones[1]->parent, nullptr) << c.what;
        EXPECT_EQ(model.roots.size(), 2u) << c.what;
        EXPECT_TRUE(model.bones[0]->children.empty()) << c.what;
        // Posing has to cope with more than one root.
        model.Prepare(0);
    }
}

// ReadLine drops the newline and leaves the CR, so names end in "\r". Parents are still found,
// because the parent line carries the same CR: the root's name and the arm's parent line are both
// "\"root\"\r".
TEST(MS3DReaderTest, CRLFLinesKeepTheirCarriageReturnsInNames)
{
    std::vector<std::string> lines = fixtures::MaterialsAndBones();
    lines[29] = "\"\"";
    MS3DModel model;
    EXPECT_EQ(LoadText(model, fixtures::Join(lines, "\r\n")).result, 1);
    ASSERT_EQ(model.bones.size(), 2u);
    EXPECT_EQ(model.bones[0]->name, "\"root\"\r");
    // "\"\"\r" is not the empty parent, and names no bone: a root.
    EXPECT_EQ(model.bones[0]->parent, nullptr);
    EXPECT_EQ(model.bones[1]->parent, model.bones[0]);
    EXPECT_EQ(model.triangles.size(), 1u);
}

// Reading from memory goes through the same code as reading the file: the
// same model, result and messages for whole, broken and cut-off files.
TEST(MS3DReaderTest, MemoryAndFileReadTheSame)
{
    std::vector<std::string> bones = fixtures::MaterialsAndBones();
    bones[29] = "\"\""; // no texture to load
    std::vector<std::string> exported = fixtures::Exported();
    // The colour map stands eight lines below "Materials:", after the name, four colours,
    // shininess and transparency. The line after it, the alpha map, is the ninth and last of a
    // material. In MaterialsAndBones, with its header at 12, the second material's colour map is
    // therefore at 12 + 9 + 8 = 29.
    exported[fixtures::exportedMaterials + 8] = "\"\"";
    // Whole files with both line ends, and files with a negative count, an index outside its mesh
    // and a refused key count. The last text holds a zero byte, which is why its length of 11 is
    // given: building it from the literal alone would stop at that byte.
    std::vector<std::string> texts = {fixtures::Join(fixtures::OneTriangle()),
                                      fixtures::Join(exported, "\r\n"),
                                      fixtures::Join(fixtures::TwoMeshes()),
                                      fixtures::Join(bones),
                                      fixtures::Join(bones, "\r\n"),
                                      fixtures::BoneChain(5),
                                      fixtures::Join(With(fixtures::OneTriangle(), 7, "-3")),
                                      fixtures::Join(With(fixtures::OneTriangle(), 14, "0 0 1 9 0 0 0 7")),
                                      fixtures::Join(With(bones, 35, "-1")),
                                      std::string("Frames: 3\0\n", 11)};
    // Adds the first 0, 3, 6 and so on lines of the file, so that both ways of reading meet the
    // end of the data in many different places.
    for (size_t keep = 0; keep < bones.size(); keep += 3)
        texts.push_back(fixtures::Join(std::vector<std::string>(bones.begin(), bones.begin() + keep)));
    TempDir dir;
    for (size_t t = 0; t < texts.size(); ++t) {
        SCOPED_TRACE("text " + std::to_string(t));
        std::string path = dir.Write("model.ms3d", texts[t]);
        MS3DModel fromFile, fromMemory;
        StderrCapture capture;
        capture.Start();
        int fileResult = fromFile.Load(path);
        std::string fileErrors = capture.Stop();
        capture.Start();
        // Gets the same path as the file, because messages begin with the name and would differ
        // otherwise.
        int memoryResult = fromMemory.LoadFromMemory(texts[t].data(), texts[t].size(), path);
        std::string memoryErrors = capture.Stop();
        EXPECT_EQ(memoryResult, fileResult);
        EXPECT_EQ(memoryErrors, fileErrors);
        // Describe turns each model into a value that can be compared, so one check covers the
        // model as a whole, also where the load was refused partway.
        EXPECT_EQ(fixtures::Describe(fromMemory), fixtures::Describe(fromFile));
    }
}

// A model as the tool writes it, CRLF line ends, blank lines and all,
// reads whole, its colour map found through the Windows path it names.
TEST_F(MS3DMaterialTest, AModelAsTheToolWritesItReadsWhole)
{
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("textures").c_str(), 0755), 0);
    testsupport::PngFile png;
    // The length is given because the row holds zero bytes, at which a plain literal would end.
    png.rows = std::string("\0\xff\x80\x00\xff", 5);
    dir.Write("textures/Tap Note parts (mipmaps).png", png.Bytes());
    std::string path = dir.Write("tap note.ms3d", fixtures::Join(fixtures::Exported(), "\r\n"));
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    // The model names its texture by a relative path, which is looked up from the working
    // directory. Moving into the temporary directory lets it find the image written above.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    MS3DModel model;
    StderrCapture capture;
    capture.Start();
    int result = model.Load(path);
    std::string errors = capture.Stop();
    // Goes back before the results are checked: a failing ASSERT leaves the test at once, and the
    // process would stay in a temporary directory that later tests know nothing of.
    ASSERT_EQ(chdir(saved), 0);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(model.frames, 30);
    ASSERT_EQ(model.vertices.size(), 4u);
    ExpectVector(model.vertices[2].position, {0.5f, -0.5f, 0}, floatEq);
    EXPECT_FLOAT_EQ(model.vertices[2].u, 1);
    ExpectVector(model.vertices[3].normal, {0, 0, 1}, floatEq);
    ASSERT_EQ(model.triangles.size(), 2u);
    EXPECT_EQ(model.triangles[1].vertex[2], 2);
    EXPECT_EQ(model.triangles[1].material, 0);
    ASSERT_EQ(model.materials.size(), 1u);
    // The file on disk has a forward slash in its path, so the image can be found here because the
    // backslash was turned into one.
    EXPECT_EQ(model.materials[0].texture, "textures/Tap Note parts (mipmaps).png");
    ExpectVector(model.materials[0].diffuse, {0.8f, 0.8f, 0.8f}, floatEq);
    ASSERT_FALSE(textureRegistry.empty());
    EXPECT_TRUE(textureRegistry.back().loaded);
    EXPECT_NE(model.materials[0].textureId.id, 0u);
    ASSERT_EQ(model.bones.size(), 1u);
    EXPECT_EQ(model.bones[0]->name, "\"joint1\"\r");
    EXPECT_EQ(model.roots.size(), 1u);
    ASSERT_EQ(model.bones[0]->rotationKeys.size(), 2u);
    EXPECT_FLOAT_EQ(model.bones[0]->rotationKeys[1].value.z, 3.141593f);
    EXPECT_EQ(model.bones[0]->vertices, (std::vector<int>{0, 1, 2, 3}));
}

// The colour-map name runs from the opening quote to the closing one,
// spaces included, its backslashes read as folder separators.
TEST_F(MS3DMaterialTest, ColourMapNamesRunToTheirClosingQuote)
{
    // The name counts as quoted when the quote is the first character of the line; a space before
    // it gives an empty name, just like a missing quote. Whatever follows the closing quote is
    // ignored, such as a CR or further words, while blanks inside the quotes are part of the name.
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"\"textures\\Tap Note parts (mipmaps).png\"", "textures/Tap Note parts (mipmaps).png"},
        {"\".\\maps\\a b.tga\"\r", "./maps/a b.tga"},
        {"\"  spaced .tga\" and more", "  spaced .tga"},
        {"\"\"", ""},
        {"\"no closing quote.tga", "no closing quote.tga\r"}, // the line's CR included
        {"unquoted.tga", ""},
        {" \"after a space.tga\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = fixtures::Exported();
        lines[fixtures::exportedMaterials + 8] = c.line;
        MS3DModel model;
        Loaded loaded = LoadText(model, fixtures::Join(lines, "\r\n"));
        EXPECT_EQ(loaded.result, 1);
        ASSERT_EQ(model.materials.size(), 1u);
        EXPECT_EQ(model.materials[0].texture, c.name);
        // An empty name asks for no texture, so the newest registry entry would be one left by an
        // earlier case. For the others the request shows which name was asked for, though the test
        // writes no image for them.
        if (*c.name) {
            ASSERT_FALSE(textureRegistry.empty());
            EXPECT_EQ(textureRegistry.back().request, TextureRequest(c.name, 0));
        }
    }
}

// A quoted mesh name runs to its closing quote, spaces included, and the
// flags and the material index follow it; an unquoted name ends at white
// space. Read in a model as the tool writes it, CRLF line ends and all.
TEST(MS3DReaderTest, MeshNamesRunToTheirClosingQuote)
{
    // Material -1 means that the index could not be read. "Tap Note 0 3" without quotes gives the
    // name "Tap", and "Note" then fails as a number; with a space before the opening quote, the
    // name likewise ends at the first blank. The indices 2 and 3 differ from the fixture's 0, so a
    // leftover value cannot pass for a read one.
    const struct {
        const char* header;
        int material;
    } cases[] = {
        {"\"Tap Note\" 0 3", 3},   {"\"Tap Note parts (mipmaps)\" 0 2", 2},
        {"\"Tap Note\"0 3", 3},    {"\"TapNote\" 0 3", 3},
        {"\"\" 0 3", 3},           {"\"Tap Note\" 0", -1},
        {"\"Tap Note 0 3", -1}, // no closing quote: all of it is the name
        {"TapNote 0 3", 3},        {"Tap Note 0 3", -1},
        {" \"Tap Note\" 0 3", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::vector<std::string> lines = fixtures::Exported();
        // Makes sure that the index still points at the mesh header. If the fixture changed, the
        // case would otherwise overwrite some other line and test something else.
        ASSERT_EQ(lines[fixtures::exportedMesh], "\"TapNote\" 0 0");
        lines[fixtures::exportedMesh] = c.header;
        lines[fixtures::exportedMaterials + 8] = "\"\""; // no colour map to load
        MS3DModel model;
        Loaded loaded = LoadText(model, fixtures::Join(lines, "\r\n"));
        EXPECT_EQ(loaded.result, 1);
        EXPECT_EQ(loaded.errors, "");
        ASSERT_EQ(model.triangles.size(), 2u);
        EXPECT_EQ(model.triangles[0].material, c.material);
        EXPECT_EQ(model.triangles[1].material, c.material);
        // A header with an unreadable index still takes up just its one line: the vertices,
        // triangles and bones after it are read as usual.
        EXPECT_EQ(model.vertices.size(), 4u);
        EXPECT_EQ(model.bones.size(), 1u);
    }
}

// Exporters leave out the sections a model does not have: a file that
// ends where the "Materials:" or "Bones:" line would stand is whole. One
// that ends inside a section is not.
TEST(MS3DReaderTest, AFileMayEndWhereASectionWouldStart)
{
    std::vector<std::string> lines = fixtures::Exported();
    ASSERT_EQ(lines[fixtures::exportedMaterials], "Materials: 1");
    ASSERT_EQ(lines[fixtures::exportedBones], "Bones: 1");
    lines[fixtures::exportedMaterials + 8] = "\"\""; // no colour map to load
    // The first count lines of the file. It refers to lines and does not copy it, so the
    // colour-map change made above is part of each head.
    auto head = [&lines](size_t count) { return std::vector<std::string>(lines.begin(), lines.begin() + count); };
    const char* ends = "'m.ms3d': the file ends before the lines its counts announce\n";
    // The line before "Materials:" holds no data, so cutting two lines off the meshes loses one
    // triangle, and the two triangles become one. In the unended case that triangle is put back
    // with a blank after it, which is the character ReadLine drops; without the blank the last
    // digit would be lost.
    const struct {
        const char* what;
        std::string text;
        int result;
        const char* errors;
        size_t triangles, materials;
    } cases[] = {
        {"meshes only", fixtures::Join(head(fixtures::exportedMaterials), "\r\n"), 1, "", 2, 0},
        {"meshes only, LF", fixtures::Join(head(fixtures::exportedMaterials)), 1, "", 2, 0},
        {"meshes, then a comment", fixtures::Join(head(fixtures::exportedMaterials - 1)) + "// end\n", 1, "", 2, 0},
        {"meshes, last line unended", fixtures::Join(head(fixtures::exportedMaterials - 2)) + "0 1 3 2 0 0 0 1 ", 1, "",
         2, 0},
        {"no bones", fixtures::Join(head(fixtures::exportedBones), "\r\n"), 1, "", 2, 1},
        {"inside a mesh", fixtures::Join(head(fixtures::exportedMaterials - 2), "\r\n"), 0, ends, 1, 0},
        {"inside the materials", fixtures::Join(head(fixtures::exportedBones - 2), "\r\n"), 0, ends, 2, 0},
        {"inside the bones", fixtures::Join(head(fixtures::exportedBones + 3), "\r\n"), 0, ends, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MS3DModel model;
        StderrCapture capture;
        capture.Start();
        int result = model.LoadFromMemory(c.text.data(), c.text.size(), "m.ms3d");
        EXPECT_EQ(capture.Stop(), c.errors);
        EXPECT_EQ(result, c.result);
        // What was read before the cut stays in the model, in whole items: a material or bone cut
        // off partway is not added, but finished triangles and materials are kept.
        EXPECT_EQ(model.triangles.size(), c.triangles);
        EXPECT_EQ(model.materials.size(), c.materials);
        EXPECT_TRUE(model.bones.empty());
    }
}

TEST(MS3DReaderTest, MissingFileLeavesTheModelUnchanged)
{
    MS3DModel model;
    StderrCapture capture;
    capture.Start();
    int result = model.Load("/nonexistent/x.ms3d");
    EXPECT_EQ(capture.Stop(), "'/nonexistent/x.ms3d': Invalid model filename\n");
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(model.vertices.empty());
}

TEST(MS3DReaderTest, EveryTruncationInsideASectionStopsWithAMessage)
{
    // Each head is tried with four tails that add no data. Comments and blank lines must neither
    // pass for the lines still due nor turn a file that is whole into a broken one.
    std::vector<std::string> lines = fixtures::MaterialsAndBones();
    lines[29] = "\"\"";
    // Where the "Materials:" and "Bones:" lines would stand the file is
    // whole; elsewhere the reader needs every line up to the last rotation key.
    const size_t materials = 12, bones = 31;
    ASSERT_EQ(lines[materials], "Materials: 2");
    ASSERT_EQ(lines[bones], "Bones: 2");
    // Stops one short of the full length, so at least the last rotation key is missing.
    for (size_t keep = 0; keep < lines.size(); ++keep) {
        std::vector<std::string> head(lines.begin(), lines.begin() + keep);
        bool whole = keep == materials || keep == bones;
        for (const char* tail : {"", "// trailing comment\n", "\n\n", "\r\n"}) {
            MS3DModel model;
            Loaded loaded = LoadText(model, fixtures::Join(head) + tail);
            EXPECT_EQ(loaded.result, whole ? 1 : 0) << keep << " lines";
            EXPECT_EQ(loaded.errors.find("ends before") != std::string::npos, !whole) << keep << " lines";
            // A model from a refused file can still be posed; this has to work for what was read
            // up to the cut, whatever that is.
            model.Prepare(1);
        }
    }
}

TEST(MS3DReaderTest, MalformedCountsAndIndices)
{
    const std::vector<std::string> tri = fixtures::OneTriangle();
    std::vector<std::string> bones = fixtures::MaterialsAndBones();
    bones[29] = "\"\"";
    // Negative counts are treated in two ways. In a mesh they mean no lines and reading goes on,
    // with result 1; for materials, bones and keys they end the load with a message and result 0.
    // A triangle with an index outside its mesh is skipped with a message, but the file still
    // counts as read.
    const struct {
        const char* what;
        std::vector<std::string> lines;
        // An unparsed number counts as 0: "garbage" becomes a triangle of zeros, which is inside
        // the mesh and is kept. This is also why the huge triangle count ends with 4 triangles,
        // the real one and three made from the lines that follow it. The huge counts further
        // require that memory grows with the lines found, not with the number announced.
        int result;
        const char* message; // "" for none
        size_t triangles;
    } cases[] = {
        {"vertex index past the mesh", With(tri, 14, "0 0 1 3 0 0 0 7"), 1, "outside its mesh", 0},
        {"negative vertex index", With(tri, 14, "0 -1 1 2 0 0 0 7"), 1, "outside its mesh", 0},
        {"normal index past the list", With(tri, 14, "0 0 1 2 0 1 0 7"), 1, "outside its mesh", 0},
        {"negative normal index", With(tri, 14, "0 0 1 2 0 0 -5 7"), 1, "outside its mesh", 0},
        {"unparsed triangle line", With(tri, 14, "garbage"), 1, "", 1},
        {"negative vertex count", With(tri, 7, "-3"), 1, "", 0},
        {"negative triangle count", With(tri, 13, "-1"), 1, "", 0},
        {"negative normal count", With(tri, 11, "-1"), 1, "", 0},
        {"negative material count", With(tri, 16, "Materials: -1"), 0, "negative material count", 1},
        {"negative bone count", With(tri, 18, "Bones: -2"), 0, "negative bone count", 1},
        {"negative position key count", With(bones, 35, "-1"), 0, "negative position key count", 1},
        {"negative rotation key count", With(bones, 38, "-7"), 0, "negative rotation key count", 1},
        {"huge vertex count", With(tri, 7, "2000000000"), 0, "ends before", 0},
        {"huge triangle count", With(tri, 13, "2000000000"), 0, "ends before", 4},
        {"huge material count", With(tri, 16, "Materials: 2000000000"), 0, "ends before", 1},
        {"huge bone count", With(tri, 18, "Bones: 2000000000"), 0, "ends before", 1},
        {"huge key count", With(bones, 35, "2000000000"), 0, "ends before", 1},
        {"unparsed counts", With(With(tri, 16, "Materials: x"), 18, "Bones:"), 1, "", 1},
        {"no mesh line", With(tri, 5, "Mushes: 1"), 1, "", 0},
    };
    for (const auto& c : cases) {
        MS3DModel model;
        Loaded loaded = LoadText(model, fixtures::Join(c.lines));
        EXPECT_EQ(loaded.result, c.result) << c.what;
        if (*c.message) {
            EXPECT_NE(loaded.errors.find(c.message), std::string::npos) << c.what << ": " << loaded.errors;
        }
        EXPECT_EQ(model.triangles.size(), c.triangles) << c.what;
        // Whatever the file said, triangles left in the model must point at existing vertices,
        // since drawing and the calls below use these indices.
        for (const Triangle& t : model.triangles)
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(t.vertex[k], 0) << c.what;
                EXPECT_LT(t.vertex[k], static_cast<int>(model.vertices.size())) << c.what;
            }
        EXPECT_EQ(model.bindVertices.size(), model.vertices.size()) << c.what;
        // Both calls work on what the broken file left behind, and must not step outside it.
        model.Prepare(1);
        model.ComputeNormals(false);
    }
}

// Each problem is one whole line: the file's name in quotes, then what is wrong.
TEST(MS3DReaderTest, ProblemsAreReportedAsWholeLines)
{
    const std::vector<std::string> tri = fixtures::OneTriangle();
    // Read from memory under a fixed name, so that the whole text can be compared. Triangles,
    // meshes and bones are numbered from 0 in messages: in a chain of 1001 bones, bone 1000 is the
    // one too deep. In the index case just the first of two triangles is bad, and the message
    // names that one alone.
    const struct {
        const char* what;
        std::string text;
        const char* errors;
    } cases[] = {
        {"cut off", fixtures::Join(std::vector<std::string>(tri.begin(), tri.begin() + 9)),
         "'m.ms3d': the file ends before the lines its counts announce\n"},
        {"negative count", fixtures::Join(With(tri, 18, "Bones: -2")), "'m.ms3d': negative bone count -2\n"},
        {"index outside", fixtures::Join(With(With(tri, 13, "2"), 14, "0 0 1 3 0 0 0 7\n0 0 1 2 0 0 0 7")),
         "'m.ms3d': triangle 0 of mesh 0 names a vertex or normal outside its mesh; skipped\n"},
        {"too deep", fixtures::BoneChain(1001), "'m.ms3d': bone 1000 is more than 1000 bones deep\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MS3DModel model;
        StderrCapture capture;
        capture.Start();
        model.LoadFromMemory(c.text.data(), c.text.size(), "m.ms3d");
        EXPECT_EQ(capture.Stop(), c.errors);
    }
}

TEST(MS3DReaderTest, ANegativeVertexNormalOrTriangleCountReadsNoLinesAndGoesOn)
{
    // The first mesh of TwoMeshes with one count negative and its lines
    // gone (and no triangles where its vertices or normals are gone).
    auto firstMesh = [](const char* vertices, const char* normals, const char* triangles) {
        std::vector<std::string> lines = fixtures::TwoMeshes();
        std::vector<std::string> mesh = {lines[3], vertices};
        if (vertices[0] != '-')
            mesh.insert(mesh.end(), lines.begin() + 5, lines.begin() + 8);
        mesh.push_back(normals);
        if (normals[0] != '-')
            mesh.insert(mesh.end(), lines.begin() + 9, lines.begin() + 11);
        mesh.push_back(triangles);
        // A count of "0" gets no triangle line either, because the reader would take it for the
        // header of the second mesh.
        if (triangles[0] != '-' && triangles[0] != '0')
            mesh.push_back(lines[12]);
        lines.erase(lines.begin() + 3, lines.begin() + 13);
        lines.insert(lines.begin() + 3, mesh.begin(), mesh.end());
        return lines;
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        size_t vertices;
        // Where the second mesh's lists start in the model. A mesh whose vertices were left out
        // moves the base to 0 but still adds its two normals, so the vertex case has bases 0 and
        // 2. The two bases must be kept apart.
        int secondVertexBase;
        int secondNormalBase;
    } cases[] = {
        {"vertex", firstMesh("-3", "2", "0"), 4, 0, 2},
        {"normal", firstMesh("3", "-2", "0"), 7, 3, 0},
        {"triangle", firstMesh("3", "2", "-1"), 7, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MS3DModel model;
        Loaded loaded = LoadText(model, fixtures::Join(c.lines));
        EXPECT_EQ(loaded.result, 1);
        EXPECT_EQ(loaded.errors, "");
        EXPECT_EQ(model.vertices.size(), c.vertices);
        // The second mesh is read as a whole, after the first.
        ASSERT_EQ(model.triangles.size(), 2u);
        // The second mesh's last triangle has vertex 3 and normal 1 in the file. With bases 3 and
        // 2 they become 6 and 3; with the vertices of the first mesh gone, the vertex stays 3.
        EXPECT_EQ(model.triangles[1].vertex[1], c.secondVertexBase + 3);
        EXPECT_EQ(model.triangles[1].normal[0], c.secondNormalBase + 1);
        EXPECT_EQ(model.triangles[1].material, 1);
        ExpectVector(model.vertices[c.secondVertexBase].position, {5, 0, 0}, floatEq);
        ExpectVector(model.vertices[c.secondVertexBase + 2].normal, {0, 0, -1}, floatEq);
    }
}

class MS3DSkeletonTest : public testsupport::GLTest {};

TEST_F(MS3DSkeletonTest, ChainsOfBonesDeeperThanAThousandAreRefused)
{
    // The longest chain accepted, the first one refused, and one far longer that must stop at the
    // same bone with the same message.
    const struct {
        int bones;
        int result;
    } cases[] = {{1000, 1}, {1001, 0}, {60000, 0}};
    for (const auto& c : cases) {
        // Read on a thread of its own, waited for with a bound: the longest
        // file is 600 KB of bones.
        MS3DModel model;
        // The lambda uses model and c by reference, so both must outlive the thread. job.get()
        // below waits for it before the model is looked at.
        auto job = std::async(std::launch::async, [&] { return LoadText(model, fixtures::BoneChain(c.bones)); });
        if (job.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            fprintf(stderr, "FAILED: reading a chain of %d bones took more than 60 s\n", c.bones);
            fflush(stderr);
            // Leaving the test in the usual way would hang: the destructor of a future from
            // std::async waits for its thread to finish. _Exit ends the process without running
            // destructors, hence the fflush before it.
            std::_Exit(1);
        }
        Loaded loaded = job.get();
        EXPECT_EQ(loaded.result, c.result) << c.bones;
        if (c.result == 0) {
            EXPECT_NE(loaded.errors.find("bone 1000 is more than 1000 bones deep"), std::string::npos)
                << c.bones << ": " << loaded.errors;
        } else {
            EXPECT_EQ(loaded.errors, "") << c.bones;
        }
        // The bones read before the refusal stay, one chain from a single root.
        ASSERT_EQ(model.bones.size(), 1000u) << c.bones;
        EXPECT_EQ(model.roots.size(), 1u) << c.bones;
        // Bone 999 is the thousandth and the deepest one allowed, so its parent shows that the
        // chain is whole to its end.
        EXPECT_EQ(model.bones[999]->parent, model.bones[998]) << c.bones;
        model.Prepare(1);
        // Posing and animating have to get through the deepest chain the reader accepts.
        model.Animate(0.5f);
    }
}

TEST(MS3DReaderTest, AnUnmatchedMeshHeaderGivesNoMaterial)
{
    // A header with a name and nothing after it: the missing index must give -1, not 0, which
    // would be the first material.
    std::vector<std::string> lines = With(fixtures::OneTriangle(), 6, "tri");
    MS3DModel model;
    EXPECT_EQ(LoadText(model, fixtures::Join(lines)).result, 1);
    ASSERT_EQ(model.triangles.size(), 1u);
    EXPECT_EQ(model.triangles[0].material, -1);
}

TEST(MS3DReaderTest, ADoubleSlashInADataLineShiftsTheRest)
{
    // The texture line is skipped as a comment, so the alpha-map line is
    // taken as the texture and "Bones: 0" as the alpha map.
    std::vector<std::string> lines = fixtures::OneTriangle();
    lines[16] = "Materials: 1";
    std::vector<std::string> material = {
        "\"m\"", "0 0 0 1", "0 0 0 1", "0 0 0 1", "0 0 0 1", "0", "1", "\"c://maps/a.tga\"", "\"\""};
    // Goes in below the "Materials:" line. The test relies on the URL-like "//" in the eighth of
    // these lines, which makes ReadLine drop that line as a comment.
    lines.insert(lines.begin() + 17, material.begin(), material.end());
    // A second bone count, since the first is used up as the alpha map.
    lines.push_back("Bones: 0");
    MS3DModel model;
    EXPECT_EQ(LoadText(model, fixtures::Join(lines)).result, 1);
    ASSERT_EQ(model.materials.size(), 1u);
    EXPECT_EQ(model.materials[0].texture, "");
}

namespace {

// Lines of a large mesh, mostly as exporters write them and now and then in
// a form the number scanner leaves to sscanf, from a fixed seed.
class MeshLines {
public:
    std::string Vertex()
    {
        // 200 characters leave ample room for these ranges, where a number takes at most eleven.
        // Bones run from -1 to 28, so some vertices have none.
        char line[200];
        snprintf(line, sizeof line, "0 %f %f %f %f %f %d", Real(-150, 150), Real(-20, 180), Real(-60, 60), Real(0, 1),
                 Real(0, 1), static_cast<int>(Below(30)) - 1);
        return Odd(line);
    }
    std::string Normal()
    {
        char line[200];
        snprintf(line, sizeof line, "%f %f %f", Real(-1, 1), Real(-1, 1), Real(-1, 1));
        return Odd(line);
    }
    std::string Triangle(int vertices, int normals)
    {
        char line[200];
        // Indices lie within the counts given, so it takes an odd form or a shifted list to make a
        // triangle fall outside. Both counts must be above 0, as Below divides by them.
        int a = static_cast<int>(Below(vertices)), b = static_cast<int>(Below(vertices)),
            c = static_cast<int>(Below(vertices));
        snprintf(line, sizeof line, "0 %d %d %d %d %d %d %d", a, b, c, static_cast<int>(Below(normals)),
                 static_cast<int>(Below(normals)), static_cast<int>(Below(normals)), static_cast<int>(Below(4)));
        return Odd(line);
    }

private:
    // Must not be 0: the shifts and xors in Below would then give 0 for ever. From any other start
    // the state does not become 0.
    uint64_t state = 0x853C49E6748FEA9Bull;

    uint64_t Below(uint64_t n)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % n;
    }
    // Below gives 0 to 999999, so the result starts at lo and stays below hi apart from rounding.
    // Real(-20, 180) with a draw of 500000 is -20 + 200 * 0.5 = 80.
    float Real(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Below(1000000)) / 1e6f; }
    // One line in eight changed: blanks, signs, exponents, long or odd
    // fields, too few or too many of them.
    std::string Odd(std::string line)
    {
        // 99 matches no case and keeps the line as it is. The odd forms share the remaining
        // eighth, so each turns up about once in 96 lines, or some 90 times in the 9000 lines of
        // the test below.
        switch (Below(8) ? 99 : Below(12)) {
        case 0: return line + " ";
        case 1: return "  " + line;
        case 2: std::replace(line.begin(), line.end(), ' ', '\t'); return line;
        case 3: return line + "\r";
        // In front of a negative number this gives "+-", which is no number, so the line yields
        // nothing from there on.
        case 4: return "+" + line;
        // An exponent is read differently by field type: as a float "1e2" is 100, while %d takes
        // the 1 and the next %d fails at "e2".
        case 5: return line.substr(0, line.find(' ', 4)) + " 1e2 2.5E-1 3";
        case 6: return line.substr(0, line.rfind(' ')) + " x";
        case 7: return line.substr(0, line.find(' ', 3));
        case 8: return line + " 9 8 7";
        // More digits than a float holds, and two spellings of negative zero, which the comparison
        // of bytes in the test tells from plain zero.
        case 9: return line.substr(0, line.find(' ')) + " 1.234567890123456789 -0.000000 -0";
        // Numbers at the edges: 16777217 is 2 to the 24th plus 1, the first whole number a float
        // cannot hold, and the other two are the smallest 32-bit int and one more than the
        // largest.
        case 10: return line.substr(0, line.find(' ')) + " 16777217 -2147483648 2147483648";
        // Turns the line into a comment, so the list is one line short of its count and the reader
        // fills it from the lines after it.
        case 11: return line + " //";
        default: return line;
        }
    }
};

} // namespace

// Every vertex, normal and triangle of a mesh large enough that its lines
// are read where they lie in the reader's chunks holds what sscanf makes of
// its line, whatever form the line takes.
TEST(MS3DReaderTest, ALargeMeshHoldsWhatSscanfMakesOfEachLine)
{
    const int vertices = 3000, normals = 2000, triangles = 4000;
    MeshLines make;
    std::vector<std::string> vertexLines, normalLines, triangleLines;
    for (int i = 0; i < vertices; ++i)
        vertexLines.push_back(make.Vertex());
    for (int i = 0; i < normals; ++i)
        normalLines.push_back(make.Normal());
    for (int i = 0; i < triangles; ++i)
        triangleLines.push_back(make.Triangle(vertices, normals));
    std::string text = "Frames: 1\nFrame: 1\nMeshes: 1\n\"m\" 0 -1\n" + std::to_string(vertices) + "\n" +
                       fixtures::Join(vertexLines) + std::to_string(normals) + "\n" + fixtures::Join(normalLines) +
                       std::to_string(triangles) + "\n" + fixtures::Join(triangleLines) + "Materials: 0\nBones: 0\n";

    // What the reader must make of it, line by line with sscanf; lines
    // holding "//" are comments, skipped.
    auto uncommented = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.find("//") == std::string::npos)
                kept.push_back(line);
        return kept;
    };
    // The comments shift lines from one list into the next: count them as the reader does.
    std::vector<std::string> all = uncommented(vertexLines);
    std::vector<std::string> rest = uncommented(normalLines);
    all.push_back(std::to_string(normals));
    all.insert(all.end(), rest.begin(), rest.end());
    rest = uncommented(triangleLines);
    all.push_back(std::to_string(triangles));
    all.insert(all.end(), rest.begin(), rest.end());
    // One position runs through all three lists, as the reader's does. Keeping a position for each
    // list would lose the shift caused by the comments.
    size_t next = 0;
    std::vector<Vertex> expectedVertices(vertices);
    // Fields that sscanf does not reach keep the values a new Vertex has, and the reader must
    // leave the same ones.
    for (Vertex& v : expectedVertices)
        sscanf(all[next++].c_str(), "%*d %f %f %f %f %f %d", &v.position.x, &v.position.y, &v.position.z, &v.u, &v.v,
               &v.bone);
    int normalCount = 0;
    // With some vertex lines skipped, this line may be one of the normals and not the count
    // written above. From "0.25 ..." %d reads 0.
    sscanf(all[next++].c_str(), "%d", &normalCount);
    std::vector<Vector4> expectedNormals(normalCount);
    for (Vector4& n : expectedNormals)
        sscanf(all[next++].c_str(), "%f %f %f", &n.x, &n.y, &n.z);
    int triangleCount = 0;
    sscanf(all[next++].c_str(), "%d", &triangleCount);
    std::vector<Triangle> expectedTriangles;
    // The count may ask for more lines than are left, so the end of the text stops the loop too.
    for (int i = 0; i < triangleCount && next < all.size(); ++i) {
        Triangle t;
        // Zeros are what the reader gives the fields a line leaves out, so a line with nothing
        // readable becomes triangle 0, 0, 0.
        t.vertex[0] = t.vertex[1] = t.vertex[2] = t.normal[0] = t.normal[1] = t.normal[2] = t.smoothingGroup = 0;
        sscanf(all[next++].c_str(), "%*d %d %d %d %d %d %d %d", &t.vertex[0], &t.vertex[1], &t.vertex[2], &t.normal[0],
               &t.normal[1], &t.normal[2], &t.smoothingGroup);
        bool inside = true;
        for (int k = 0; k < 3; ++k)
            inside =
                inside && t.vertex[k] >= 0 && t.vertex[k] < vertices && t.normal[k] >= 0 && t.normal[k] < normalCount;
        if (!inside)
            continue;
        // A vertex shared by several triangles keeps the normal of the last, so this has to run in
        // file order, and for accepted triangles only.
        for (int k = 0; k < 3; ++k)
            expectedVertices[t.vertex[k]].normal = expectedNormals[t.normal[k]];
        expectedTriangles.push_back(t);
    }

    MS3DModel model;
    StderrCapture capture;
    capture.Start();
    model.LoadFromMemory(text.data(), text.size(), "large.ms3d");
    // The output and the result are not looked at, since the shifted lists may well end the file
    // early. Stopping the capture gives stderr back.
    capture.Stop();
    ASSERT_EQ(model.vertices.size(), expectedVertices.size());
    for (size_t i = 0; i < expectedVertices.size(); ++i) {
        const Vertex &v = model.vertices[i], &e = expectedVertices[i];
        const float got[] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.u, v.v};
        const float want[] = {e.position.x, e.position.y, e.position.z, e.normal.x, e.normal.y, e.normal.z, e.u, e.v};
        // Compares the floats byte by byte, so the last bit and the sign of zero count. That is
        // safe to do on these arrays, which hold floats without padding. ASSERT stops at the first
        // difference and does not print thousands.
        ASSERT_TRUE(memcmp(got, want, sizeof got) == 0 && v.bone == e.bone) << "vertex " << i;
    }
    ASSERT_EQ(model.triangles.size(), expectedTriangles.size());
    for (size_t i = 0; i < expectedTriangles.size(); ++i) {
        const Triangle &t = model.triangles[i], &e = expectedTriangles[i];
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(t.vertex[k], e.vertex[k]) << "triangle " << i;
            ASSERT_EQ(t.normal[k], e.normal[k]) << "triangle " << i;
        }
        ASSERT_EQ(t.smoothingGroup, e.smoothingGroup) << "triangle " << i;
    }
}

// A line longer than 254 characters arrives in pieces, and a field past the
// first piece belongs to the next one: a long vertex or triangle line reads
// as its pieces written as lines of their own do.
TEST(MS3DReaderTest, LongLinesReadAsTheirPieces)
{
    // The counts take the long lines as two each.
    auto mesh = [](const std::string& longVertex, const std::string& longTriangle) {
        // The announced 401 vertices are the two pieces of the long line and 399 short ones; the
        // 301 triangles are two pieces and 299 short ones. Counting the long line once would leave
        // a line over and shift what follows.
        std::string text = "Frames: 1\nFrame: 1\nMeshes: 1\n\"m\" 0 -1\n401\n" + longVertex;
        for (int i = 1; i < 400; ++i)
            text += "0 " + std::to_string(i) + " 1.5 -2.25 0.5 0.75 3\n";
        text += "1\n0 0 1\n301\n" + longTriangle;
        for (int i = 1; i < 300; ++i)
            text += "0 1 2 3 0 0 0 1\n";
        return text + "Materials: 0\nBones: 0\n";
    };
    const std::string spaces(300, ' ');
    // The 300 blanks push the end of each line past the first piece. The vertex line has 11
    // characters before them, so its first piece ends 244 blanks in, and the 7 comes after another
    // 56.
    std::string vertex = "0 1 2 3 4 5" + spaces + "7\n", triangle = "0 4 5 6" + spaces + "0 0 0 2\n";
    // fgets's pieces: 255 characters, then the rest.
    auto pieces = [](const std::string& line) { return line.substr(0, 254) + "\n" + line.substr(255); };
    std::string whole = mesh(vertex, triangle), cut = mesh(pieces(vertex), pieces(triangle));
    MS3DModel fromWhole, fromCut;
    StderrCapture capture;
    capture.Start();
    fromWhole.LoadFromMemory(whole.data(), whole.size(), "long.ms3d");
    fromCut.LoadFromMemory(cut.data(), cut.size(), "long.ms3d");
    capture.Stop();
    EXPECT_EQ(fixtures::Describe(fromWhole), fixtures::Describe(fromCut));
    ASSERT_EQ(fromWhole.vertices.size(), 401u);
    ExpectVector(fromWhole.vertices[0].position, {1, 2, 3}, floatEq);
    EXPECT_EQ(fromWhole.vertices[0].bone, -1); // the 7 lies in the next piece
    ASSERT_EQ(fromWhole.triangles.size(), 301u);
    EXPECT_EQ(fromWhole.triangles[0].vertex[2], 6);
    EXPECT_EQ(fromWhole.triangles[0].smoothingGroup, 0); // so does the 2
    // Made from the second piece, "0 0 0 2": its first number is skipped as the flags, so the
    // vertices are 0, 0 and 2.
    EXPECT_EQ(fromWhole.triangles[1].vertex[2], 2);
}
