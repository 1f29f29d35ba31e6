/*
 * Shares out the fixed-function lights through one static table: a light looks for a free slot
 * when constructed, sends its parameters to OpenGL under that slot's number, and gives the slot
 * back when destroyed.
 */
#include "platform/Light.h"

#include "platform/OpenGL.h"

#include <cstring>

unsigned char Light::slotUsed[Light::slotCount];
bool Light::slotTableReady = false;

Light::Light()
{
    if (!slotTableReady) {
        std::memset(slotUsed, 0, sizeof slotUsed);
        slotTableReady = true;
    }
    number = 0;
    Allocate();
}

Light::~Light()
{
    Release();
}

bool Light::Allocate()
{
    // The lowest free slot wins: with 0 and 1 taken, number becomes GL_LIGHT0 + 2. When none is
    // free, number keeps its value.
    for (int i = 0; i < slotCount; ++i) {
        if (!slotUsed[i]) {
            slotUsed[i] = 1;
            number = GL_LIGHT0 + i;
            return true;
        }
    }
    return false;
}

int Light::Release()
{
    // 0 means no slot is held, so releasing twice is harmless.
    if (number != 0)
        slotUsed[number - GL_LIGHT0] = 0;
    number = 0;
    return 1;
}

int Light::SetPosition(float x, float y, float z, bool positional)
{
    // OpenGL transforms the position by the modelview matrix current at this call.
    float position[4] = {x, y, z, positional ? 1.0f : 0.0f};
    glLightfv(number, GL_POSITION, position);
    return 1;
}

void Light::SetSpotDirection(Vector4 direction)
{
    glLightfv(number, GL_SPOT_DIRECTION, direction.ToArray());
}
void Light::SetAmbient(Vector4 colour)
{
    glLightfv(number, GL_AMBIENT, colour.ToArray());
}
void Light::SetDiffuse(Vector4 colour)
{
    glLightfv(number, GL_DIFFUSE, colour.ToArray());
}
void Light::SetSpecular(Vector4 colour)
{
    glLightfv(number, GL_SPECULAR, colour.ToArray());
}

void Light::SetAttenuation(float constant, float linear, float quadratic)
{
    glLightf(number, GL_CONSTANT_ATTENUATION, constant);
    glLightf(number, GL_LINEAR_ATTENUATION, linear);
    glLightf(number, GL_QUADRATIC_ATTENUATION, quadratic);
}
