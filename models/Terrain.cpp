/*
 * Builds height fields as regular grids of vertices and joins neighbouring points into triangles.
 * The fractal writes its heights straight into the vertex list through HeightGrid, while the
 * height map and the noise first become an Image that ImageMesh turns into points. A refusal
 * travels up as false until the int-returning functions turn it into -1. The fractal draws from
 * rand(), so its shape depends on that generator's state and on the order of the calls.
 */
#include "models/Terrain.h"

#include "core/Report.h"
#include "platform/Texture.h"

#include <cstdlib>

namespace {

// Two triangles for every cell of a rows x columns grid of points, stored
// row by row with the given stride.
void AddCells(TerrainMesh& mesh, size_t rows, size_t columns, size_t stride)
{
    // Also keeps the unsigned subtractions below from wrapping: with rows at 0, rows - 1 would be
    // a huge count to reserve.
    if (rows < 2 || columns < 2)
        return;
    mesh.triangles.reserve(2 * (rows - 1) * (columns - 1));
    for (size_t i = 0; i + 1 < rows; ++i)
        for (size_t j = 0; j + 1 < columns; ++j) {
            // Neighbours in a row differ by 1, rows by stride. With stride 3, cell (0, 0) gives 1,
            // 3, 0 and 1, 4, 3: the triangles share the edge from 1 to 3 and wind the same way.
            const size_t corners[2][3] = {{stride * i + j + 1, stride * (i + 1) + j, stride * i + j},
                                          {stride * i + j + 1, stride * (i + 1) + j + 1, stride * (i + 1) + j}};
            for (const auto& c : corners) {
                Triangle triangle;
                for (int k = 0; k < 3; ++k)
                    triangle.vertex[k] = triangle.normal[k] = static_cast<int>(c[k]);
                mesh.triangles.push_back(triangle);
            }
        }
}

bool Refuse(const char* what, int size)
{
    return ReportLine(what, " terrain: size ", size, " is below 1");
}

// False with a message when a rows x columns grid is too large to build.
bool GridFits(const char* what, size_t rows, size_t columns)
{
    if (rows * columns <= Terrain::maxGridPoints)
        return true;
    return ReportLine(what, " terrain: a grid of ", rows, " x ", columns, " points is more than ",
                      Terrain::maxGridPoints);
}

// The fractal's height field on a torus of period n.
class HeightGrid {
public:
    HeightGrid(TerrainMesh& initialMesh, int initialN)
        : mesh(initialMesh), n(initialN), stride(static_cast<size_t>(initialN) + 1)
    {
    }

    // Heights live in the vertices themselves: assigning to the result moves the point. The list
    // must already hold (n + 1) x (n + 1) entries.
    float& operator()(int r, int c) { return mesh.vertices[Wrap(r) * stride + Wrap(c)].position.y; }

private:
    // Shifts an index by one period at most, so r must lie in -n to 2n. With n = 8, -2 becomes 6
    // and 10 becomes 2, but 8 stays 8: the far edge has points of its own.
    size_t Wrap(int r) const { return static_cast<size_t>(r < 0 ? r + n : r > n ? r - n : r); }
    TerrainMesh& mesh;
    int n;
    size_t stride;
};

} // namespace

const size_t Terrain::maxGridPoints = static_cast<size_t>(1) << 21;

bool Terrain::FractalMesh(TerrainMesh& mesh, int n, float amplitude, float roughness, float sizeX, float sizeY,
                          float sizeZ)
{
    if (n < 1)
        return Refuse("fractal", n);
    // Widened before the 1 is added, so the largest int does not overflow.
    size_t count = static_cast<size_t>(n) + 1;
    if (!GridFits("fractal", count, count))
        return false;
    float N = static_cast<float>(count);
    mesh.vertices.assign(count * count, Vertex());
    mesh.normals.assign(count * count, Vector4(0, 0, 0, 1));
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < count; ++j) {
            // i runs from 0 to n, so N / n stretches it over 0 to N and the mesh spans -sizeX / 2
            // to sizeX / 2. With n = 4, i = 4 gives 4 * 1.25 - 2.5 = 2.5, half of N = 5.
            float x0 = i * (N / n) - N / 2;
            float z0 = j * (N / n) - N / 2;
            // The height is a starting value; when n is a power of two, the passes below replace
            // it at every point.
            mesh.vertices[i * count + j].position = Vector4(x0 * sizeX / N, -90000 * sizeY / N, z0 * sizeZ / N, 1);
        }

    HeightGrid H(mesh, n);
    float R = sizeY * amplitude;
    int s = n;
    H(0, 0) = H(0, n) = H(n, 0) = H(n, n) = 0;
    R = R * roughness;
    // R is captured by reference, so each pass displaces by its own, current range.
    auto displacement = [&R]() { return static_cast<float>(rand() / 2147483648.0) * 2 * R - R; };
    while (s > 1) {
        int h = s / 2;
        // All cell centres come first: the edge midpoints below average the centres of
        // neighbouring cells, across the border too.
        for (int r = 0; r < n; r += s)
            for (int c = 0; c < n; c += s) {
                H(r + h, c + h) = (H(r, c) + H(r + s, c) + H(r, c + s) + H(r + s, c + s)) / 4;
                H(r + h, c + h) += displacement();
            }
        for (int r = h; r < n; r += s)
            for (int c = h; c < n; c += s) {
                // A midpoint shared by two cells is computed for both. It is assigned afresh from
                // centres and corners, so the later cell's value stands and the displacements do
                // not add up.
                H(r - h, c) = (H(r, c) + H(r - h, c - h) + H(r - h, c + h) + H(r - s, c)) / 4;
                H(r, c - h) = (H(r + h, c - h) + H(r, c - s) + H(r, c) + H(r - h, c - h)) / 4;
                H(r + h, c) = (H(r, c) + H(r + h, c - h) + H(r + h, c + h) + H(r + s, c)) / 4;
                H(r, c + h) = (H(r + h, c + h) + H(r, c + s) + H(r, c) + H(r - h, c + h)) / 4;
                H(r - h, c) += displacement();
                H(r, c - h) += displacement();
                H(r + h, c) += displacement();
                H(r, c + h) += displacement();
            }
        // The far column and row repeat the near ones, which closes the torus and gives the next
        // pass its corners at n.
        for (int r = h; r < n; r += s)
            H(r, n) = H(r, 0);
        for (int c = h; c < n; c += s)
            H(n, c) = H(0, c);
        s = s / 2;
        R = R * roughness;
    }
    AddCells(mesh, count, count, count);
    return true;
}

bool Terrain::ImageMesh(TerrainMesh& mesh, const Image& image, float sizeX, float sizeY, float sizeZ)
{
    // Point (i, j) is pixel W i + j: i runs over the image's rows and j over
    // its columns, so a wide image stays inside its lists; for a square
    // image the x index is the row as always.
    size_t W = static_cast<size_t>(image.GetWidth()), H = static_cast<size_t>(image.GetHeight());
    if (!GridFits("image", H, W))
        return false;
    const float* pixels = image.GetData();
    mesh.vertices.assign(W * H, Vertex());
    mesh.normals.assign(W * H, Vector4(0, 1, 0, 1));
    float w = static_cast<float>(W), rows = static_cast<float>(H);
    for (size_t i = 0; i < H; ++i)
        for (size_t j = 0; j < W; ++j) {
            size_t k = W * i + j;
            // Four floats per pixel, red first. The width cancels out of the height: red 1 with
            // sizeY 10 gives 5.
            float red = pixels[4 * k];
            mesh.vertices[k].position =
                Vector4((i - rows / 2) * sizeX / rows, (w / 2 * red) * sizeY / w, (j - w / 2) * sizeZ / w, 1);
        }
    AddCells(mesh, H, W, W);
    return true;
}

bool Terrain::HeightmapMesh(TerrainMesh& mesh, const std::string& file, float sizeX, float sizeY, float sizeZ)
{
    Image image;
    LoadImageFile(image, TextureRequest(file, 0));
    // Refused before the blur, which is as costly as the mesh on a large image.
    if (!GridFits("height map", static_cast<size_t>(image.GetHeight()), static_cast<size_t>(image.GetWidth())))
        return false;
    image.Blur(4);
    return ImageMesh(mesh, image, sizeX, sizeY, sizeZ);
}

bool Terrain::NoiseMesh(TerrainMesh& mesh, int size, int octaves, float frequency, float amplitude,
                        float frequencyFactor, float amplitudeFactor, float sizeX, float sizeY, float sizeZ)
{
    if (size < 1)
        return Refuse("noise", size);
    if (!GridFits("noise", static_cast<size_t>(size), static_cast<size_t>(size)))
        return false;
    Image image;
    if (!image.Create(size, size))
        return false;
    image.PerlinNoise(octaves, frequency, amplitude, frequencyFactor, amplitudeFactor);
    return ImageMesh(mesh, image, sizeX, sizeY, sizeZ);
}

int Terrain::GenerateFractal(Model*, int n, float amplitude, float roughness, float sizeX, float sizeY, float sizeZ)
{
    TerrainMesh mesh;
    return FractalMesh(mesh, n, amplitude, roughness, sizeX, sizeY, sizeZ) ? 0 : -1;
}

int Terrain::FromHeightmap(Model*, std::string file, float sizeX, float sizeY, float sizeZ)
{
    TerrainMesh mesh;
    return HeightmapMesh(mesh, file, sizeX, sizeY, sizeZ) ? 0 : -1;
}

int Terrain::FromNoise(Model*, int size, int octaves, float frequency, float amplitude, float frequencyFactor,
                       float amplitudeFactor, float sizeX, float sizeY, float sizeZ)
{
    TerrainMesh mesh;
    return NoiseMesh(mesh, size, octaves, frequency, amplitude, frequencyFactor, amplitudeFactor, sizeX, sizeY, sizeZ)
               ? 0
               : -1;
}

int Terrain::Draw(Model* target)
{
    // A null target draws nothing and still returns 0.
    if (target)
        target->Draw(false);
    return 0;
}
