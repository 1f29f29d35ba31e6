// Hands out OpenGL's fixed-function light numbers so that no two live
// lights share one, and sets a light's parameters.
#pragma once

#include "platform/Vector4.h"

class Light {
public:
    Light();
    ~Light();
    // A light owns its slot: copying would free it twice.
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    bool Allocate();
    int Release();
    unsigned GetNumber() const { return number; }

    int SetPosition(float x, float y, float z, bool positional);
    void SetSpotDirection(Vector4 direction);
    void SetAmbient(Vector4 colour);
    void SetDiffuse(Vector4 colour);
    void SetSpecular(Vector4 colour);
    void SetAttenuation(float constant, float linear, float quadratic);

    // OpenGL guarantees 8 lights; the first light is made before any
    // context exists, so the table cannot be sized by asking it.
    static const int slotCount = 8;
    static unsigned char slotUsed[slotCount];
    static bool slotTableReady;

private:
    unsigned number;
};
