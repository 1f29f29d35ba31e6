// Load time of the MilkShape 3D reader against the floor of reading the
// same file line by line with fgets, on two generated files: the
// benchmark's own (120,000 triangles in two meshes, materials, 24 bones)
// and one of the shape exported files have (many short meshes, many
// materials, one bone with keys, CRLF line ends). The two alternate over
// several rounds, and the ratio of each round is printed as min and
// median, against the goal of at most 1.5. Then the same as whole
// processes: this program started afresh to load the file once, to read
// its lines once, or to do nothing (its start-up), in turn, with their
// ratios whole and beyond the start-up and the page faults of each. Also
// the best time of two subdivision passes on the teapot.
// Usage: bench_models [rounds, default 15]
//        bench_models --load FILE | --lines FILE | --start   (one process of the comparison)
#include "models/MS3DModel.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The load within this many times the floor.
const double goal = 1.5;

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
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>((state >> 40) / 16777216.0);
    }
    // Uniform in [0, n).
    int Below(int n) { return static_cast<int>(Next(0, static_cast<float>(n))); }

private:
    uint64_t state = 12345;
};

// One mesh of the given counts in the exporters' number formats; triangle
// i uses vertices i / 2 to i / 2 + 2 (wrapped), each with a normal.
void AppendMesh(std::string& text, Numbers& numbers, const char* end, int mesh, int material, int vertices,
                int triangles)
{
    char line[200];
    snprintf(line, sizeof line, "\"mesh%d\" 0 %d%s%d%s", mesh, material, end, vertices, end);
    text += line;
    for (int i = 0; i < vertices; ++i) {
        snprintf(line, sizeof line, "0 %f %f %f %f %f %d%s", numbers.Next(-150, 150), numbers.Next(-20, 180),
                 numbers.Next(-60, 60), numbers.Next(0, 1), numbers.Next(0, 1), i % boneCount, end);
        text += line;
    }
    snprintf(line, sizeof line, "%d%s", vertices, end);
    text += line;
    for (int i = 0; i < vertices; ++i) {
        float x = numbers.Next(-1, 1), y = numbers.Next(-1, 1), z = numbers.Next(-1, 1);
        snprintf(line, sizeof line, "%f %f %f%s", x, y, z, end);
        text += line;
    }
    snprintf(line, sizeof line, "%d%s", triangles, end);
    text += line;
    for (int i = 0; i < triangles; ++i) {
        int a = i / 2 % vertices, b = (a + 1) % vertices, c = (a + 2) % vertices;
        snprintf(line, sizeof line, "0 %d %d %d %d %d %d 1%s", a, b, c, c, a, b, end);
        text += line;
    }
}

void AppendMaterials(std::string& text, int count, const char* end)
{
    text += std::string(end) + "Materials: " + std::to_string(count) + end;
    for (int m = 0; m < count; ++m) {
        text += "\"material" + std::to_string(m) + "\"" + end;
        for (const char* colour : {"0.200000 0.200000 0.200000 1.000000", "0.800000 0.800000 0.800000 1.000000",
                                   "0.000000 0.000000 0.000000 1.000000", "0.000000 0.000000 0.000000 1.000000"})
            text += std::string(colour) + end;
        // No colour maps: loading them needs a GL context, and is not reading.
        text += std::string("0.000000") + end + "1.000000" + end + "\"\"" + end + "\"\"" + end;
    }
}

// One bone with its parent line and keyCount keys of each kind.
void AppendBone(std::string& text, Numbers& numbers, const char* end, const std::string& name,
                const std::string& parent, int keyCount)
{
    char line[200];
    text += name + end + parent + end;
    snprintf(line, sizeof line, "8 %f %f %f %f %f %f%s", numbers.Next(-5, 5), numbers.Next(-5, 5), numbers.Next(-5, 5),
             numbers.Next(-3, 3), numbers.Next(-3, 3), numbers.Next(-3, 3), end);
    text += line;
    for (int kind = 0; kind < 2; ++kind) {
        text += std::to_string(keyCount) + end;
        for (int k = 0; k < keyCount; ++k) {
            snprintf(line, sizeof line, "%f %f %f %f%s", static_cast<float>(k) + 1, numbers.Next(-1, 1),
                     numbers.Next(-1, 1), numbers.Next(-1, 1), end);
            text += line;
        }
    }
}

const char* const header = "// MilkShape 3D ASCII%s%sFrames: 30%sFrame: 1%s%sMeshes: %d%s";
const char* const trailer = "GroupComments: 0%sMaterialComments: 0%sBoneComments: 0%sModelComment: 0%s";

std::string Header(const char* end, int meshes)
{
    char line[200];
    snprintf(line, sizeof line, header, end, end, end, end, end, meshes, end);
    return line;
}

std::string Trailer(const char* end)
{
    char line[200];
    snprintf(line, sizeof line, trailer, end, end, end, end);
    return line;
}

// Two long meshes, two materials, a tree of 24 bones; LF line ends.
std::string GenerateOwnFile()
{
    Numbers numbers;
    std::string text = Header("\n", 2);
    for (int mesh = 0; mesh < 2; ++mesh)
        AppendMesh(text, numbers, "\n", mesh, mesh, meshTriangles / 2 + 2, meshTriangles);
    AppendMaterials(text, 2, "\n");
    text += "\nBones: " + std::to_string(boneCount) + "\n";
    for (int b = 0; b < boneCount; ++b)
        AppendBone(text, numbers, "\n", "\"bone" + std::to_string(b) + "\"",
                   b == 0 ? std::string("\"\"") : "\"bone" + std::to_string((b - 1) / 2) + "\"", 30);
    return text + Trailer("\n");
}

const int exportedMeshes = 600;
const int exportedMaterials = 300;

// As exported files are: many short meshes (12 to 99 vertices, half as
// many triangles again), many materials, one bone with keys, CRLF line
// ends. Returns the triangle count in triangles.
std::string GenerateExportedFile(size_t& triangles)
{
    Numbers numbers;
    const char* end = "\r\n";
    std::string text = Header(end, exportedMeshes);
    triangles = 0;
    for (int mesh = 0; mesh < exportedMeshes; ++mesh) {
        int vertices = 12 + numbers.Below(88);
        AppendMesh(text, numbers, end, mesh, mesh % exportedMaterials, vertices, vertices * 3 / 2);
        triangles += static_cast<size_t>(vertices * 3 / 2);
    }
    AppendMaterials(text, exportedMaterials, end);
    text += std::string(end) + "Bones: 1" + end;
    AppendBone(text, numbers, end, "\"joint1\"", "\"\"", 60);
    return text + Trailer(end);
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

// The floor: the file's lines with fgets, counted. Out of line, so that a
// profiler names it.
[[gnu::noinline]] size_t ReadLinesWithFgets(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "r");
    if (!file)
        return 0;
    char buffer[Model::lineBufferSize];
    size_t lines = 0;
    while (fgets(buffer, sizeof buffer, file))
        ++lines;
    fclose(file);
    return lines;
}

// The file read into a model; its triangle count.
[[gnu::noinline]] size_t LoadModel(const std::string& path)
{
    MS3DModel model;
    model.Load(path);
    return model.triangles.size();
}

// Times the floor and the load of one file in alternating rounds and
// prints the figures; false when the load gives another triangle count.
bool Compare(const char* what, const std::string& path, size_t size, size_t triangles, int rounds)
{
    size_t lines = 0, loaded = 0;
    // One round of each first, not counted: the file's pages and the heap warm up.
    ReadLinesWithFgets(path);
    LoadModel(path);
    std::vector<double> floors, loads, ratios;
    for (int round = 0; round < rounds; ++round) {
        floors.push_back(Seconds([&] { lines = ReadLinesWithFgets(path); }));
        loads.push_back(Seconds([&] { loaded = LoadModel(path); }));
        ratios.push_back(loads.back() / floors.back());
    }
    if (loaded != triangles) {
        fprintf(stderr, "bench_models: %s: %zu triangles loaded, %zu expected\n", what, loaded, triangles);
        return false;
    }
    printf("%s file: %.2f MB, %zu lines, %zu triangles loaded, %d rounds\n", what, static_cast<double>(size) / 1e6,
           lines, loaded, rounds);
    printf("  floor (line by line): min %8.2f ms  median %8.2f ms\n",
           *std::min_element(floors.begin(), floors.end()) * 1e3, Median(floors) * 1e3);
    printf("  MilkShape load:       min %8.2f ms  median %8.2f ms\n",
           *std::min_element(loads.begin(), loads.end()) * 1e3, Median(loads) * 1e3);
    double median = Median(ratios);
    printf("  load / floor:         min %8.2f     median %8.2f  (goal: at most %.2f, %s)\n",
           *std::min_element(ratios.begin(), ratios.end()), median, goal, median <= goal ? "met" : "not met");
    return true;
}

// What one fresh process of this program cost: wall and processor seconds
// (user and system together: the kernel's split of short runs is coarse),
// and its minor page faults (first touches of fresh memory).
struct ProcessCost {
    double wall = 0, cpu = 0;
    long faults = 0;
};

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs this program again with the given mode and file; false when it
// cannot be started or does not end with status 0.
bool RunProcess(const char* mode, const std::string& path, ProcessCost& cost)
{
    char self[] = "/proc/self/exe";
    std::string modeArgument = mode, pathArgument = path;
    char* arguments[] = {self, &modeArgument[0], path.empty() ? nullptr : &pathArgument[0], nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t child;
    if (posix_spawn(&child, self, nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child)
        return false;
    cost.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    cost.faults = usage.ru_minflt;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole-process comparison: the start-up, the floor and the load as
// fresh processes in turn; the ratio of load to floor of each round, and
// the ratio of their medians with each round's start-up taken off both
// (a ratio of such differences round by round would be as noisy as the
// start-up, which is most of the floor).
bool CompareProcesses(const char* what, const std::string& path, int rounds)
{
    const char* const modes[] = {"--start", "--lines", "--load"};
    const char* const names[] = {"start-up only:       ", "floor (line by line):", "MilkShape load:      "};
    std::vector<ProcessCost> costs[3];
    std::vector<double> whole, floorWall, floorCpu, loadWall, loadCpu;
    for (int round = -1; round < rounds; ++round) { // round -1 warms up, not counted
        ProcessCost cost[3];
        for (int k = 0; k < 3; ++k)
            if (!RunProcess(modes[k], k == 0 ? std::string() : path, cost[k])) {
                fprintf(stderr, "bench_models: %s: the process %s failed\n", what, modes[k]);
                return false;
            }
        if (round < 0)
            continue;
        for (int k = 0; k < 3; ++k)
            costs[k].push_back(cost[k]);
        const ProcessCost &start = cost[0], &floor = cost[1], &load = cost[2];
        whole.push_back(load.wall / floor.wall);
        floorWall.push_back(floor.wall - start.wall);
        floorCpu.push_back(floor.cpu - start.cpu);
        loadWall.push_back(load.wall - start.wall);
        loadCpu.push_back(load.cpu - start.cpu);
    }
    printf("%s file as whole processes, one load or read each, %d rounds (medians):\n", what, rounds);
    for (int k = 0; k < 3; ++k) {
        auto median = [&](auto field) {
            std::vector<double> values;
            for (const ProcessCost& cost : costs[k])
                values.push_back(static_cast<double>(field(cost)));
            return Median(values);
        };
        printf("  %s %8.2f ms wall %8.2f ms cpu %6.0f page faults\n", names[k],
               median([](const ProcessCost& c) { return c.wall; }) * 1e3,
               median([](const ProcessCost& c) { return c.cpu; }) * 1e3,
               median([](const ProcessCost& c) { return c.faults; }));
    }
    printf("  load / floor, whole:  min %8.2f     median %8.2f  (wall)\n",
           *std::min_element(whole.begin(), whole.end()), Median(whole));
    printf("  beyond the start-up:  %.2f ms against %.2f ms wall (%.2f), %.2f ms against %.2f ms cpu (%.2f)\n",
           Median(loadWall) * 1e3, Median(floorWall) * 1e3, Median(loadWall) / Median(floorWall), Median(loadCpu) * 1e3,
           Median(floorCpu) * 1e3, Median(loadCpu) / Median(floorCpu));
    // What the load must touch at least: the pages of the records it makes.
    MS3DModel model;
    model.Load(path);
    size_t bytes = (model.vertices.size() + model.bindVertices.size()) * sizeof(Vertex) +
                   model.triangles.size() * sizeof(Triangle);
    printf("  the model's vertex, bind-pose and triangle records: %.2f MB, %zu pages\n",
           static_cast<double>(bytes) / 1e6, bytes / 4096);
    return true;
}

// One process of the comparison; 2 for a mode it does not know.
int RunMode(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "--start") == 0)
        return 0;
    if (argc == 3 && strcmp(argv[1], "--lines") == 0)
        return ReadLinesWithFgets(argv[2]) > 0 ? 0 : 1;
    if (argc == 3 && strcmp(argv[1], "--load") == 0)
        return LoadModel(argv[2]) > 0 ? 0 : 1;
    fprintf(stderr, "usage: bench_models [rounds, default 15]\n"
                    "       bench_models --load FILE | --lines FILE | --start\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1][0] == '-')
        return RunMode(argc, argv);
    int rounds = argc > 1 ? atoi(argv[1]) : 15;
    if (rounds < 1)
        return RunMode(1, argv);
    testsupport::TempDir dir;
    std::string own = GenerateOwnFile();
    size_t exportedTriangles = 0;
    std::string exported = GenerateExportedFile(exportedTriangles);
    std::string ownPath = dir.Write("bench.ms3d", own), exportedPath = dir.Write("exported.ms3d", exported);
    if (!Compare("own", ownPath, own.size(), 2u * meshTriangles, rounds) ||
        !Compare("exported-shape", exportedPath, exported.size(), exportedTriangles, rounds) ||
        !CompareProcesses("own", ownPath, rounds) || !CompareProcesses("exported-shape", exportedPath, rounds))
        return 1;

    double prepare = 1e30;
    for (int i = 0; i < 7; ++i)
        prepare = std::min(prepare, Seconds([] {
                               Model teapot;
                               teapot.BuildTeapot();
                               teapot.Prepare(2);
                           }));
    printf("teapot Prepare(2):      %8.3f ms\n", prepare * 1e3);
    return 0;
}
