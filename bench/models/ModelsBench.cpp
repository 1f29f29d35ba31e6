// Load time of the MilkShape 3D reader on a generated file of 120,000
// triangles in two meshes, with materials and bones, against the floor of
// reading the same file line by line with fgets: the two alternate over
// several rounds, and the ratio of each round is printed as min and median.
// Also the best time of two subdivision passes on the teapot.
#include "models/MS3DModel.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Per mesh. The number is even, which lets the triangle strip in AppendMesh end exactly on the
// last vertex.
const int meshTriangles = 60000;
const int boneCount = 24;

// Numbers as an exporter prints them, from a fixed-seed generator.
class Numbers {
public:
    // Uniform in [lo, hi).
    float Next(float lo, float hi)
    {
        // Unsigned arithmetic wraps modulo 2^64, so the sequence is the same on every run.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The shift leaves the top 24 bits, and dividing by 2^24 gives a fraction below 1. A float
        // holds 24 bits exactly, so the cast cannot round it up to 1.
        return lo + (hi - lo) * static_cast<float>((state >> 40) / 16777216.0);
    }

private:
    uint64_t state = 12345;
};

void AppendMesh(std::string& text, Numbers& numbers, int mesh)
{
    char line[200];
    // A strip of n triangles needs n + 2 corners, but here two triangles share each starting
    // vertex, so 60000 triangles use 30002 vertices.
    int vertices = meshTriangles / 2 + 2;
    // The mesh number is also written as the material index, so the two meshes refer to the two
    // materials GenerateFile adds.
    snprintf(line, sizeof line, "\"mesh%d\" 0 %d\n%d\n", mesh, mesh, vertices);
    text += line;
    for (int i = 0; i < vertices; ++i) {
        // The last field spreads the vertices over the bones in turn, from 0 to 23, so it always
        // names a bone that the file contains.
        snprintf(line, sizeof line, "0 %f %f %f %f %f %d\n", numbers.Next(-150, 150), numbers.Next(-20, 180),
                 numbers.Next(-60, 60), numbers.Next(0, 1), numbers.Next(0, 1), i % boneCount);
        text += line;
    }
    // There are as many normals as vertices, so one index range is valid for both.
    snprintf(line, sizeof line, "%d\n", vertices);
    text += line;
    for (int i = 0; i < vertices; ++i) {
        float x = numbers.Next(-1, 1), y = numbers.Next(-1, 1), z = numbers.Next(-1, 1);
        snprintf(line, sizeof line, "%f %f %f\n", x, y, z);
        text += line;
    }
    snprintf(line, sizeof line, "%d\n", meshTriangles);
    text += line;
    for (int i = 0; i < meshTriangles; ++i) {
        // The last triangle, 59999, has a = 29999 and c = 30001, the highest valid index. The
        // normal indices are the same three numbers rotated.
        int a = i / 2, b = a + 1, c = a + 2;
        snprintf(line, sizeof line, "0 %d %d %d %d %d %d 1\n", a, b, c, c, a, b);
        text += line;
    }
}

std::string GenerateFile()
{
    // One generator runs through the whole file, so the second mesh differs from the first while
    // the file as a whole stays repeatable.
    Numbers numbers;
    std::string text = "// MilkShape 3D ASCII\n\nFrames: 30\nFrame: 1\n\nMeshes: 2\n";
    AppendMesh(text, numbers, 0);
    AppendMesh(text, numbers, 1);
    text += "\nMaterials: 2\n";
    for (int m = 0; m < 2; ++m)
        text += "\"material" + std::to_string(m) +
                "\"\n0.200000 0.200000 0.200000 1.000000\n0.800000 0.800000 0.800000 1.000000\n"
                "0.000000 0.000000 0.000000 1.000000\n0.000000 0.000000 0.000000 1.000000\n"
                "0.000000\n1.000000\n\"\"\n\"\"\n";
    text += "\nBones: " + std::to_string(boneCount) + "\n";
    char line[200];
    for (int b = 0; b < boneCount; ++b) {
        text += "\"bone" + std::to_string(b) + "\"\n";
        // The parents form a binary tree: bone 5 hangs from bone 2, and bone 23 from bone 11. A
        // parent's number is always lower than its child's, so it is written first; bone 0 is the
        // root and has an empty parent name.
        text += b == 0 ? std::string("\"\"\n") : "\"bone" + std::to_string((b - 1) / 2) + "\"\n";
        snprintf(line, sizeof line, "8 %f %f %f %f %f %f\n", numbers.Next(-5, 5), numbers.Next(-5, 5),
                 numbers.Next(-5, 5), numbers.Next(-3, 3), numbers.Next(-3, 3), numbers.Next(-3, 3));
        text += line;
        // Each bone gets two lists of 30 keys, with times 1 to 30 to match the frame count in the
        // header. All 24 bones together give 1440 key lines.
        for (int kind = 0; kind < 2; ++kind) {
            text += "30\n";
            for (int k = 0; k < 30; ++k) {
                snprintf(line, sizeof line, "%f %f %f %f\n", static_cast<float>(k) + 1, numbers.Next(-1, 1),
                         numbers.Next(-1, 1), numbers.Next(-1, 1));
                text += line;
            }
        }
    }
    text += "GroupComments: 0\nMaterialComments: 0\nBoneComments: 0\nModelComment: 0\n";
    return text;
}

double Seconds(const std::function<void()>& work)
{
    // A steady clock is not moved by changes to the system time, so a duration cannot come out
    // negative.
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's round order intact. The list must not be empty; 15
// values give the one at index 7, and an even count gives the mean of the middle two.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main()
{
    testsupport::TempDir dir;
    std::string text = GenerateFile();
    std::string path = dir.Write("bench.ms3d", text);

    size_t lines = 0, loaded = 0;
    auto floor = [&] {
        FILE* file = fopen(path.c_str(), "r");
        // The buffer has the size of the model reader's own line buffer; a line longer than that
        // would be counted more than once.
        char buffer[Model::lineBufferSize];
        lines = 0;
        while (fgets(buffer, sizeof buffer, file))
            ++lines;
        fclose(file);
    };
    auto load = [&] {
        // The model is local, so the timed work includes freeing it as well as loading it.
        MS3DModel model;
        model.Load(path);
        loaded = model.triangles.size();
    };

    // One round of each first, not counted: the file's pages and the heap warm up.
    floor();
    load();
    const int rounds = 15;
    std::vector<double> floors, loads, ratios;
    for (int round = 0; round < rounds; ++round) {
        floors.push_back(Seconds(floor));
        loads.push_back(Seconds(load));
        // The two times come from neighbouring runs, so a slow spell of the machine tends to
        // affect both and largely cancels in the ratio.
        ratios.push_back(loads.back() / floors.back());
    }
    // Stops before any figure is printed if the last load did not give 120000 triangles, since the
    // time of a partial load would mean nothing.
    if (loaded != 2u * meshTriangles) {
        fprintf(stderr, "bench_models: %zu triangles loaded, %d expected\n", loaded, 2 * meshTriangles);
        return 1;
    }

    // Starts above any real time, so the first of the seven runs replaces it. Each run builds a
    // fresh teapot, and that building is part of the time.
    double prepare = 1e30;
    for (int i = 0; i < 7; ++i)
        prepare = std::min(prepare, Seconds([] {
                               Model teapot;
                               teapot.BuildTeapot();
                               teapot.Prepare(2);
                           }));

    printf("file:                 %.2f MB, %zu lines, %zu triangles loaded, %d rounds\n", text.size() / 1e6, lines,
           loaded, rounds);
    printf("floor (line by line): min %8.2f ms  median %8.2f ms\n",
           *std::min_element(floors.begin(), floors.end()) * 1e3, Median(floors) * 1e3);
    printf("MilkShape load:       min %8.2f ms  median %8.2f ms\n", *std::min_element(loads.begin(), loads.end()) * 1e3,
           Median(loads) * 1e3);
    // The minimum is the lowest ratio of a single round, not the lowest load time divided by the
    // lowest floor time.
    printf("load / floor:         min %8.2f     median %8.2f\n", *std::min_element(ratios.begin(), ratios.end()),
           Median(ratios));
    printf("teapot Prepare(2):    %8.3f ms\n", prepare * 1e3);
    return 0;
}
