// Height-field generators (diamond-square, height map image, noise image)
// and drawing of a target model. The generators compute their mesh and
// release it again; the target model is left as it was.
#pragma once

#include "models/Model.h"
#include "models/Triangle.h"
#include "models/Vertex.h"
#include "platform/Image.h"
#include "platform/Vector4.h"

#include <cstddef>
#include <string>
#include <vector>

// A generator's working lists: one vertex and one normal per grid point,
// two triangles per grid cell.
struct TerrainMesh {
    std::vector<Vertex> vertices;
    std::vector<Vector4> normals;
    std::vector<Triangle> triangles;
};

class Terrain {
public:
    // Each returns 0, or -1 with a message for a size below 1 or a grid of
    // more than maxGridPoints points.
    static int GenerateFractal(Model* target, int n, float amplitude, float roughness, float sizeX, float sizeY,
                               float sizeZ);
    static int FromHeightmap(Model* target, std::string file, float sizeX, float sizeY, float sizeZ);
    static int FromNoise(Model* target, int size, int octaves, float frequency, float amplitude, float frequencyFactor,
                         float amplitudeFactor, float sizeX, float sizeY, float sizeZ);
    // Model::Draw(false) on the target.
    static int Draw(Model* target);

    // Largest grid a generator builds: 2^21 points, room for the 1024-cell
    // fractal (1025 x 1025) and images up to 1448 x 1448, about 400 MB of
    // working lists at the limit.
    static const size_t maxGridPoints;

    // The meshes the generators compute; false (with a message) when refused.
    static bool FractalMesh(TerrainMesh& mesh, int n, float amplitude, float roughness, float sizeX, float sizeY,
                            float sizeZ);
    static bool HeightmapMesh(TerrainMesh& mesh, const std::string& file, float sizeX, float sizeY, float sizeZ);
    static bool NoiseMesh(TerrainMesh& mesh, int size, int octaves, float frequency, float amplitude,
                          float frequencyFactor, float amplitudeFactor, float sizeX, float sizeY, float sizeZ);
    // One point per pixel from the red channel; rows of the image give the x
    // index. False (with a message) for an image of more than maxGridPoints pixels.
    static bool ImageMesh(TerrainMesh& mesh, const Image& image, float sizeX, float sizeY, float sizeZ);
};
