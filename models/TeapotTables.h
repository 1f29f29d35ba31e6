// The built-in teapot: positions, unit normals and triangle rows (three
// position indices, then three normal indices). TeapotTables.cpp is written
// by GenerateTeapot.py; run it again rather than editing the table.
#pragma once

const int teapotPositionCount = 301;
const int teapotNormalCount = 302;
const int teapotTriangleCount = 576;

extern const float teapotPositions[teapotPositionCount][3];
extern const float teapotNormals[teapotNormalCount][3];
extern const int teapotTriangles[teapotTriangleCount][6];
