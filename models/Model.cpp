/*
 * Builds, prepares, animates and draws an indexed triangle mesh, and reads text lines for the
 * classes that load models from files. Prepare has to run before Draw on a model with bones,
 * because it stores the joint positions that later bone passes subtract. Animate turns keys into
 * bone positions and rotations; Draw moves the vertices by them and then draws either corner by
 * corner or from the buffers SetRenderMode fills. The vertex list is the shared state: bone passes
 * rewrite its positions from bindVertices, and normals and buffers are worked out from it. Code
 * that follows a triangle's indices asks ValidTriangle first.
 */
#include "models/Model.h"

#include "core/RegularFile.h"
#include "core/Report.h"
#include "models/TeapotTables.h"
#include "platform/OpenGL.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const float cubePositions[20][3] = {
    {-1, 1, 1},  {-1, -1, 1}, {1, 1, 1},   {1, -1, 1},  {1, 1, 1},    {1, -1, 1},  {1, 1, -1},
    {1, -1, -1}, {1, 1, -1},  {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}, {-1, 1, -1}, {-1, -1, -1},
    {-1, 1, 1},  {-1, -1, 1}, {-1, 1, 1},  {1, 1, 1},   {-1, -1, 1},  {1, -1, 1},
};

const float cubeNormals[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

// A row is three position indices, then three normal indices. Corners run so that the cross
// product points outwards: row 0 has edges (0, -2, 0) and (2, 0, 0), whose product (0, 0, 4) lies
// along its normal (0, 0, 1).
const int cubeTriangles[12][6] = {
    {0, 1, 2, 0, 0, 0},   {1, 3, 2, 0, 0, 0},   {4, 5, 6, 1, 1, 1},    {5, 7, 6, 1, 1, 1},
    {8, 9, 10, 2, 2, 2},  {9, 11, 10, 2, 2, 2}, {12, 13, 14, 3, 3, 3}, {13, 15, 14, 3, 3, 3},
    {12, 16, 6, 4, 4, 4}, {16, 17, 6, 4, 4, 4}, {18, 13, 19, 5, 5, 5}, {13, 7, 19, 5, 5, 5},
};

// x, y, z of v set to the unit vector along (x, y, z), w untouched; false
// (v untouched) for the zero vector or a non-finite one. Divided by the
// largest component first, so that no square underflows to 0 or overflows,
// however small or large the components.
bool SetUnit(Vector4& v, double x, double y, double z)
{
    // Needed before the division: infinity over infinity would give NaN, which the test for zero
    // below does not catch.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    double largest = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
    if (largest == 0)
        return false;
    x /= largest;
    y /= largest;
    z /= largest;
    double length = std::sqrt(x * x + y * y + z * z);
    // The largest component is now 1 in size, so the length lies between 1 and the square root of
    // 3 and cannot be zero. For (3, 4, 0) the scaled vector is (0.75, 1, 0), its length 1.25 and
    // the result (0.6, 0.8, 0).
    v.x = static_cast<float>(x / length);
    v.y = static_cast<float>(y / length);
    v.z = static_cast<float>(z / length);
    return true;
}

// (p1 - p0) x (p2 - p0) in double precision: products of float differences
// neither overflow nor underflow there.
void FaceCross(const Vector4& p0, const Vector4& p1, const Vector4& p2, double cross[3])
{
    const double a[3] = {static_cast<double>(p1.x) - p0.x, static_cast<double>(p1.y) - p0.y,
                         static_cast<double>(p1.z) - p0.z};
    const double b[3] = {static_cast<double>(p2.x) - p0.x, static_cast<double>(p2.y) - p0.y,
                         static_cast<double>(p2.z) - p0.z};
    // The corner order sets the sign: (0,0,0), (1,0,0), (0,1,0) gives (0, 0, 1), and swapping the
    // last two gives (0, 0, -1).
    cross[0] = a[1] * b[2] - a[2] * b[1];
    cross[1] = a[2] * b[0] - a[0] * b[2];
    cross[2] = a[0] * b[1] - a[1] * b[0];
}

// prev, next and the fraction between them for time t: the last key strictly
// before t and the one after it; key 0 when no key is earlier.
void Interpolate(const std::vector<Keyframe>& keys, float t, Vector4& prev, Vector4& next, float& fraction)
{
    // Without keys these values stand, so Lerp returns the bind value alone.
    prev = next = Vector4(0, 0, 0, 1);
    fraction = 0;
    bool found = false;
    size_t n = keys.size();
    // There is no early exit: a later match overwrites an earlier one, so the keys must be in
    // ascending time order. With keys at 1, 3 and 5 and t = 4, key 0 first gives 1.5, then key 1
    // replaces it with (4 - 3) / (5 - 3) = 0.5. Two keys at the same time divide by zero, but the
    // second of them then overwrites that fraction.
    for (size_t j = 0; j < n; ++j) {
        if (keys[j].time < t) {
            found = true;
            prev = keys[j].value;
            if (j + 1 < n) {
                next = keys[j + 1].value;
                fraction = (t - keys[j].time) / (keys[j + 1].time - keys[j].time);
            } else {
                // Past the last key, prev takes the full weight and the pose holds.
                fraction = 0;
            }
        }
    }
    if (!found && n > 0)
        prev = next = keys[0].value;
}

// Keys are offsets added to the bind value, not absolute values: base 10, keys 2 and 4 and f =
// 0.25 give 10 + 1.5 + 1 = 12.5. Taking w from base keeps the keys' w out of the result.
Vector4 Lerp(Vector4 base, Vector4 prev, Vector4 next, float f)
{
    Vector4 r = base + prev * (1 - f) + next * f;
    r.w = base.w;
    return r;
}

} // namespace

Model::Model()
    : flatNormals(0), frames(0), positionBuffer(0), normalBuffer(0), texCoordBuffer(0), colourBuffer(0),
      renderMode(RenderNone)
{
}

Model::~Model()
{
    // Deletes through bones alone; roots points at the same records, and deleting those too would
    // free them twice.
    for (Bone* bone : bones)
        delete bone;
}

// The base class reads nothing and returns 0, the value a failed load gives; file readers override
// it.
int Model::Load(std::string)
{
    return 0;
}

int Model::Save()
{
    return 0;
}

int Model::Unload()
{
    return 0;
}

// With no vertices every triangle is invalid, so callers need no separate check for an empty mesh.
bool Model::ValidTriangle(const Triangle& t) const
{
    int count = static_cast<int>(vertices.size());
    for (int k = 0; k < 3; ++k)
        if (t.vertex[k] < 0 || t.vertex[k] >= count)
            return false;
    return true;
}

// Appends a table-driven shape and returns 1. The tables' indices are not checked here, so the
// counts and rows passed in must agree.
int Model::BuildShape(const float (*shapePositions)[3], int positionCount, const float (*shapeNormals)[3],
                      int normalCount, const int (*rows)[6], int rowCount)
{
    // Taken before the positions are added: with 8 vertices present, a row starting 0, 1, 2
    // becomes 8, 9, 10.
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < positionCount; ++i) {
        Vertex vertex;
        vertex.position = Vector4(shapePositions[i][0], shapePositions[i][1], shapePositions[i][2], 1);
        vertices.push_back(vertex);
    }
    std::vector<Vector4> normals;
    for (int i = 0; i < normalCount; ++i)
        normals.push_back(Vector4(shapeNormals[i][0], shapeNormals[i][1], shapeNormals[i][2], 1));
    for (int r = 0; r < rowCount; ++r) {
        Triangle triangle;
        for (int k = 0; k < 3; ++k) {
            triangle.vertex[k] = base + rows[r][k];
            // A vertex has one normal, so the last row that names it decides. Cube vertex 6 gets
            // normal 1 from the third row, then normal 4 from the ninth, and ends with (0, 1, 0).
            vertices[base + rows[r][k]].normal = normals[rows[r][3 + k]];
        }
        triangles.push_back(triangle);
    }
    return 1;
}

int Model::BuildCube()
{
    return BuildShape(cubePositions, 20, cubeNormals, 6, cubeTriangles, 12);
}

int Model::BuildTeapot()
{
    return BuildShape(teapotPositions, teapotPositionCount, teapotNormals, teapotNormalCount, teapotTriangles,
                      teapotTriangleCount);
}

void Model::Prepare(int passes)
{
    // Comes before subdivision, so that midpoints are taken between posed corners.
    for (Bone* root : roots)
        ApplyBoneTransform(root, Matrix4(), true);
    for (int pass = 0; pass < passes; ++pass)
        Subdivide();
    // Has to come last: Subdivide replaces the triangles and does not carry colours over.
    for (Triangle& triangle : triangles)
        triangle.colour = Vector4(-1, -1, -1, 1);
}

// One pass turns each valid triangle into four, so a cube goes from 12 to 48 to 192. Vertices
// already present keep their indices, which keeps the bones' vertex lists correct.
void Model::Subdivide()
{
    // Midpoints are not shared: each triangle adds its own three vertices.
    bool bindInStep = bindVertices.size() == vertices.size();
    // New vertices go into a copy, while corners are read from the unchanged original.
    std::vector<Vertex> working = vertices;
    std::vector<Vertex> workingBind;
    if (bindInStep)
        workingBind = bindVertices;
    std::vector<Triangle> divided;
    divided.reserve(triangles.size() * 4);
    working.reserve(vertices.size() + triangles.size() * 3);

    // The normal is not averaged; ComputeNormals can derive one from the new faces. The bone is
    // that of the first corner given.
    auto midpoint = [](const Vertex& p, const Vertex& q) {
        Vertex m;
        m.position = (p.position + q.position) / 2;
        m.u = (p.u + q.u) / 2;
        m.v = (p.v + q.v) / 2;
        m.bone = p.bone;
        return m;
    };

    for (const Triangle& parent : triangles) {
        if (!ValidTriangle(parent)) {
            // Kept undivided rather than dropped, and its indices are not followed.
            divided.push_back(parent);
            continue;
        }
        int c0 = parent.vertex[0], c1 = parent.vertex[1], c2 = parent.vertex[2];
        int base = static_cast<int>(working.size());
        working.push_back(midpoint(vertices[c0], vertices[c1]));
        working.push_back(midpoint(vertices[c1], vertices[c2]));
        working.push_back(midpoint(vertices[c2], vertices[c0]));
        // Pushed in the same order as above, so that one index names the same vertex in both
        // lists.
        if (bindInStep) {
            workingBind.push_back(midpoint(bindVertices[c0], bindVertices[c1]));
            workingBind.push_back(midpoint(bindVertices[c1], bindVertices[c2]));
            workingBind.push_back(midpoint(bindVertices[c2], bindVertices[c0]));
        }
        int m01 = base, m12 = base + 1, m20 = base + 2;
        // Three corner triangles and the middle one, all wound like the parent so that face
        // normals keep their side. Triangle 0, 1, 2 in a mesh of 20 vertices gets midpoints 20,
        // 21, 22 and becomes (0, 20, 22), (20, 1, 21), (22, 21, 2) and (20, 21, 22).
        const int corners[4][3] = {{c0, m01, m20}, {m01, c1, m12}, {m20, m12, c2}, {m01, m12, m20}};
        for (const auto& c : corners) {
            Triangle child;
            child.vertex[0] = c[0];
            child.vertex[1] = c[1];
            child.vertex[2] = c[2];
            child.material = parent.material;
            child.smoothingGroup = parent.smoothingGroup;
            divided.push_back(child);
        }
    }
    vertices.swap(working);
    if (bindInStep)
        bindVertices.swap(workingBind);
    triangles.swap(divided);
}

// A vertex normal is the normalised mean of the unit normals of the faces around it, so large and
// small faces weigh the same and smoothing groups play no part. With faceOnly set, vertex normals
// are left alone.
int Model::ComputeNormals(bool faceOnly)
{
    std::vector<int> counters(vertices.size(), 0);
    std::vector<Vector4> sums(vertices.size(), Vector4(0, 0, 0, 1));
    for (Triangle& triangle : triangles) {
        if (!ValidTriangle(triangle))
            continue;
        double cross[3];
        FaceCross(vertices[triangle.vertex[0]].position, vertices[triangle.vertex[1]].position,
                  vertices[triangle.vertex[2]].position, cross);
        // Only a face whose cross product is zero has no direction: it keeps
        // its old normal and adds nothing.
        Vector4 face(0, 0, 0, 1);
        if (!SetUnit(face, cross[0], cross[1], cross[2]))
            continue;
        triangle.faceNormal = face;
        if (faceOnly)
            continue;
        for (int k = 0; k < 3; ++k) {
            sums[triangle.vertex[k]] += face;
            counters[triangle.vertex[k]] += 1;
        }
    }
    if (faceOnly)
        return 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (counters[i] == 0)
            continue; // unused (or only degenerate faces): left as it is
        // Corners that cancel out (a two-sided sheet) leave the reset normal.
        Vector4 mean = sums[i] / static_cast<float>(counters[i]);
        // Faces along (0, 0, 1) and (1, 0, 0) give the mean (0.5, 0, 0.5) and the normal (0.707,
        // 0, 0.707).
        Vector4 normal(0, 0, 0, 1);
        SetUnit(normal, mean.x, mean.y, mean.z);
        vertices[i].normal = normal;
    }
    return 0;
}

// Walks the skeleton from parent to child, multiplying each bone's translation and rotation onto
// the parent's matrix. The matrix is passed by value, so siblings start from the same one. The
// child lists must not form a cycle, or the recursion would not end.
void Model::ApplyBoneTransform(Bone* bone, Matrix4 parent, bool storeJoint)
{
    if (!bone)
        return;
    Matrix4 m = parent;
    m.Translate(bone->position.x, bone->position.y, bone->position.z);
    m.Rotate(bone->rotation.x, bone->rotation.y, bone->rotation.z);
    // Has to precede the vertex loop, which subtracts it. Draw passes false, so the joint stays
    // where Prepare found it while the bone moves.
    if (storeJoint)
        bone->jointPosition = m * Vector4(0, 0, 0, 1);
    for (int k : bone->vertices) {
        if (k < 0 || static_cast<size_t>(k) >= vertices.size() || static_cast<size_t>(k) >= bindVertices.size())
            continue;
        // Starts from the bind copy rather than the current position, so repeated calls do not add
        // up.
        vertices[k].position = m * (bindVertices[k].position - bone->jointPosition);
    }
    for (int c : bone->children)
        if (c >= 0 && static_cast<size_t>(c) < bones.size())
            ApplyBoneTransform(bones[c], m, storeJoint);
}

void Model::AnimateBone(int index, float time)
{
    if (index < 0 || static_cast<size_t>(index) >= bones.size() || !bones[index])
        return;
    Bone* bone = bones[index];
    Matrix4 parent;
    // The parent's matrix must already be up to date, which is why bones are visited from the
    // roots down.
    if (bone->parent)
        parent = bone->parent->absolute;
    else
        parent.GrabModelview();

    Vector4 prev, next;
    float f;
    Interpolate(bone->positionKeys, time, prev, next, f);
    // Stored on the bone for the next ApplyBoneTransform, even when there are no keys; it is then
    // the bind position.
    bone->position = Lerp(bone->bindPosition, prev, next, f);
    Interpolate(bone->rotationKeys, time, prev, next, f);
    bone->rotation = Lerp(bone->bindRotation, prev, next, f);

    Matrix4 local;
    // A kind of movement without keys adds nothing to the matrix, not even its bind value.
    if (!bone->positionKeys.empty())
        local.Translate(bone->position.x, bone->position.y, bone->position.z);
    if (!bone->rotationKeys.empty())
        local.Rotate(bone->rotation.x, bone->rotation.y, bone->rotation.z);
    bone->absolute = local * parent;

    for (int c : bone->children)
        AnimateBone(c, time);
}

int Model::Animate(float time)
{
    // Wrap into [0, frames]: negative times up into [0, frames), times past
    // the end down into (0, frames]; a time equal to frames stays.
    float length = static_cast<float>(frames);
    // With 30 frames, -5 becomes 25, 65 becomes 5, and 60 leaves remainder 0 and becomes 30. With
    // no frames the time is used as given.
    if (frames > 0) {
        if (time < 0) {
            time = fmodf(time, length);
            if (time < 0)
                time += length;
        } else if (time > length) {
            time = fmodf(time, length);
            if (time == 0)
                time = length;
        }
    }
    // Starts at parentless bones only; AnimateBone reaches the others through the child lists.
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i] && !bones[i]->parent)
            AnimateBone(static_cast<int>(i), time);
    // Passing update as true refreshes the buffers although the mode is unchanged; in other modes
    // nothing is uploaded.
    return SetRenderMode(renderMode, flatNormals != 0, true);
}

// GLEW fills in the flag and the function pointers in glewInit, so this is false until that has
// run.
bool Model::BuffersSupported()
{
    return GLEW_ARB_vertex_buffer_object && glGenBuffers && glBindBuffer && glBufferData;
}

int Model::Draw(bool flat)
{
    // UseFirstMaterial reads triangles[0], so an empty mesh must leave here.
    if (triangles.empty())
        return 0;

    glPointSize(5);
    for (Bone* root : roots)
        ApplyBoneTransform(root, Matrix4(), false);

    Matrix4 m;
    m.Translate(position.x, position.y, position.z);
    m.Rotate(rotation.x, rotation.y, rotation.z);
    m.MultiplyGL();

    glPointSize(10);
    // Black remains the drawing colour when the first triangle has no valid material.
    glColor3f(0, 0, 0);
    UseFirstMaterial();

    if (!BuffersSupported() || renderMode == RenderImmediate) {
        DrawImmediate(flat);
        DrawNormalLines(flat);
    } else {
        DrawBuffers(flat);
    }
    return 0;
}

void Model::UseFirstMaterial()
{
    // With 2 materials, index 0 or 1 is bound, 2 changes nothing, and -1 or 3 turns texturing off.
    int material = triangles[0].material;
    int materialCount = static_cast<int>(materials.size());
    if (material >= 0 && material < materialCount) {
        Material& mat = materials[material];
        mat.textureId.Bind();
        glColor4f(mat.diffuse.x, mat.diffuse.y, mat.diffuse.z, mat.transparency);
    } else if (material != materialCount) {
        // Not a plain else: an index equal to the count (0 without materials) keeps the caller's texturing on purpose.
        glDisable(GL_TEXTURE_2D);
    }
}

void Model::DrawImmediate(bool flat) const
{
    glBegin(GL_TRIANGLES);
    for (const Triangle& triangle : triangles) {
        if (!ValidTriangle(triangle))
            continue;
        if (flat)
            glNormal3f(triangle.faceNormal.x, triangle.faceNormal.y, triangle.faceNormal.z);
        // The normal and texture coordinates must be set before glVertex3f, which emits the corner
        // with the values current at that moment.
        for (int k = 0; k < 3; ++k) {
            const Vertex& vertex = vertices[triangle.vertex[k]];
            if (!flat)
                glNormal3f(vertex.normal.x, vertex.normal.y, vertex.normal.z);
            glTexCoord2f(vertex.u, vertex.v);
            glVertex3f(vertex.position.x, vertex.position.y, vertex.position.z);
        }
    }
    glEnd();
}

void Model::DrawNormalLines(bool flat) const
{
    // Lighting would shade the lines instead of showing plain green. Neither it nor the colour is
    // restored here.
    glDisable(GL_LIGHTING);
    glColor3f(0, 1, 0);
    glBegin(GL_LINES);
    for (const Triangle& triangle : triangles) {
        if (!ValidTriangle(triangle))
            continue;
        if (!flat) {
            for (int k = 0; k < 3; ++k) {
                const Vertex& vertex = vertices[triangle.vertex[k]];
                Vector4 tip = vertex.position + vertex.normal;
                glVertex3f(vertex.position.x, vertex.position.y, vertex.position.z);
                glVertex3f(tip.x, tip.y, tip.z);
            }
        } else {
            Vector4 centre = (vertices[triangle.vertex[0]].position + vertices[triangle.vertex[1]].position +
                              vertices[triangle.vertex[2]].position) /
                             3;
            Vector4 tip = centre + triangle.faceNormal;
            glVertex3f(centre.x, centre.y, centre.z);
            glVertex3f(tip.x, tip.y, tip.z);
        }
    }
    glEnd();
}

void Model::DrawBuffers(bool flat)
{
    // The flat argument matters only for this first build; afterwards the normals are those of the
    // latest SetRenderMode upload.
    if (renderMode == RenderNone)
        SetRenderMode(RenderBuffers, flat, false);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (renderMode != RenderBuffers)
        return;
    // Each pointer call records the buffer bound at that moment, so every bind must come just
    // before its own pointer call. The null pointer means offset 0 in that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, colourBuffer);
    glColorPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, normalBuffer);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 3 * static_cast<GLsizei>(triangles.size()));
}

// With update false, a change of mode to RenderBuffers uploads everything, and a repeated mode
// only records flat. With update true, texture coordinates are left out, so they must have been
// uploaded before and the triangle list must still be the same one.
int Model::SetRenderMode(int mode, bool flat, bool update)
{
    flatNormals = flat ? 1 : 0;
    if (!update && renderMode == mode)
        return 0;
    renderMode = mode;
    // Without vertex buffers the mode is only noted; drawing stays immediate.
    if (!BuffersSupported())
        return 0;
    // The four names are generated together, so one of them stands for all.
    if (positionBuffer == 0) {
        glGenBuffers(1, &positionBuffer);
        glGenBuffers(1, &colourBuffer);
        glGenBuffers(1, &normalBuffer);
        glGenBuffers(1, &texCoordBuffer);
    }
    if (mode != RenderBuffers)
        return 0;

    // The buffers hold 3 corners per triangle; a triangle with a bad index
    // sends zeros so that the corner count still matches the triangle count.
    size_t count = triangles.size();
    std::vector<float> positions(9 * count, 0.0f), colours(9 * count, 0.0f), normals(9 * count, 0.0f);
    std::vector<float> texCoords;
    if (!update)
        texCoords.assign(6 * count, 0.0f);
    for (size_t t = 0; t < count; ++t) {
        const Triangle& triangle = triangles[t];
        if (!ValidTriangle(triangle))
            continue;
        for (int k = 0; k < 3; ++k) {
            const Vertex& vertex = vertices[triangle.vertex[k]];
            // Nine floats per triangle, three per corner: corner 1 of triangle 2 starts at 21, and
            // its texture coordinates at 14.
            size_t at = 9 * t + 3 * k;
            const Vector4& normal = flat ? triangle.faceNormal : vertex.normal;
            const float p[3] = {vertex.position.x, vertex.position.y, vertex.position.z};
            const float c[3] = {triangle.colour.x, triangle.colour.y, triangle.colour.z};
            const float n[3] = {normal.x, normal.y, normal.z};
            std::memcpy(&positions[at], p, sizeof p);
            std::memcpy(&colours[at], c, sizeof c);
            std::memcpy(&normals[at], n, sizeof n);
            if (!update) {
                texCoords[6 * t + 2 * k] = vertex.u;
                texCoords[6 * t + 2 * k + 1] = vertex.v;
            }
        }
    }
    // glBufferData replaces the whole store, so the size may differ from the last upload.
    auto upload = [](unsigned buffer, const std::vector<float>& data) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_DYNAMIC_DRAW);
    };
    upload(positionBuffer, positions);
    upload(colourBuffer, colours);
    upload(normalBuffer, normals);
    if (!update)
        upload(texCoordBuffer, texCoords);
    return 0;
}

namespace {

// Well above any real model file (one with MilkShape 3D's most vertices and
// triangles is some tens of MB).
const size_t maxModelFileBytes = 256u << 20;

} // namespace

// An opened stream passes to the caller, who has to close it.
FILE* Model::OpenModelFile(const std::string& fileName)
{
    FILE* file = OpenRegularFile(fileName, maxModelFileBytes);
    if (!file) {
        ReportLine("'", fileName, "': Invalid model filename");
    }
    return file;
}

// The buffer must hold lineBufferSize characters. fgets keeps one for the terminator, so a line of
// up to 254 characters and its newline arrives in one piece.
int Model::ReadLineInto(FILE* file, char* buffer)
{
    for (;;) {
        // The model's file is read by this thread alone: no stream locking.
        if (!fgets_unlocked(buffer, lineBufferSize, file))
            return -1;
        // Empty, also with a CRLF line end.
        if (buffer[0] == '\n' || (buffer[0] == '\r' && buffer[1] == '\n'))
            continue;
        // A "//" anywhere makes the line a comment. Found with memchr, which
        // is faster than strstr here; the line ends at its first NUL.
        int length = static_cast<int>(strlen(buffer));
        // In "a/b//c" the first slash is followed by b, so the search resumes after it and stops
        // at the pair. Reading slash[1] stays inside the buffer, because the terminator follows
        // the last character.
        const char* slash = static_cast<const char*>(memchr(buffer, '/', length));
        while (slash && slash[1] != '/')
            slash = static_cast<const char*>(memchr(slash + 1, '/', length - (slash + 1 - buffer)));
        if (slash)
            continue;
        // Only the last character goes, whatever it is.
        if (length > 0)
            buffer[--length] = 0;
        // May be 0 for a line whose only character was removed, which is why the end of the file
        // is -1.
        return length;
    }
}

// An empty string can also be a real line, so callers looping to the end need atEnd.
std::string Model::ReadLine(FILE* file, bool* atEnd)
{
    char buffer[lineBufferSize];
    int length = ReadLineInto(file, buffer);
    if (atEnd)
        *atEnd = length < 0;
    if (length < 0)
        return "";
    return std::string(buffer, length);
}
