// Load throughput of the MilkShape 3D reader on a generated file of 100,000
// triangles against the floor, reading the same file line by line, and the
// time of two subdivision passes on the teapot. Each figure is the best of
// several runs.
#include "models/MS3DModel.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

std::string GenerateFile(int triangles)
{
    int vertices = triangles / 2 + 2;
    std::string text = "// MilkShape 3D ASCII\n\nFrames: 30\nFrame: 1\n\nMeshes: 1\n\"mesh\" 0 -1\n";
    char line[160];
    text += std::to_string(vertices) + "\n";
    for (int i = 0; i < vertices; ++i) {
        snprintf(line, sizeof line, "0 %f %f %f %f %f -1\n", i * 0.001f, (i % 97) * 0.25f - 12.0f,
                 (i % 89) * -0.125f, (i % 7) / 7.0f, (i % 11) / 11.0f);
        text += line;
    }
    text += std::to_string(vertices) + "\n";
    for (int i = 0; i < vertices; ++i) {
        snprintf(line, sizeof line, "%f %f %f\n", 0.267261f, -0.534522f, 0.801784f);
        text += line;
    }
    text += std::to_string(triangles) + "\n";
    for (int i = 0; i < triangles; ++i) {
        int a = i / 2, b = a + 1, c = a + 2;
        snprintf(line, sizeof line, "0 %d %d %d %d %d %d 1\n", a, b, c, a, b, c);
        text += line;
    }
    text += "\nMaterials: 0\n\nBones: 0\nGroupComments: 0\n";
    return text;
}

double BestSeconds(int runs, const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main()
{
    testsupport::TempDir dir;
    std::string text = GenerateFile(100000);
    std::string path = dir.Write("bench.ms3d", text);
    double megabytes = text.size() / 1e6;

    size_t lines = 0;
    double floor = BestSeconds(15, [&] {
        FILE* file = fopen(path.c_str(), "r");
        char buffer[Model::lineBufferSize];
        lines = 0;
        while (fgets(buffer, sizeof buffer, file))
            ++lines;
        fclose(file);
    });

    size_t loaded = 0;
    double load = BestSeconds(15, [&] {
        MS3DModel model;
        model.Load(path);
        loaded = model.triangles.size();
    });

    double prepare = BestSeconds(7, [&] {
        Model teapot;
        teapot.BuildTeapot();
        teapot.Prepare(2);
    });

    printf("file:                 %.2f MB, %zu lines, %zu triangles loaded\n", megabytes, lines, loaded);
    printf("floor (line by line): %8.2f ms  %8.1f MB/s\n", floor * 1e3, megabytes / floor);
    printf("MilkShape load:       %8.2f ms  %8.1f MB/s\n", load * 1e3, megabytes / load);
    printf("load / floor:         %8.2f\n", load / floor);
    printf("teapot Prepare(2):    %8.3f ms\n", prepare * 1e3);
    return 0;
}
