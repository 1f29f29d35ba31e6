// The demonstration application: builds the engine, reacts to the main
// loop's events, polls the widgets of "my.gui" every frame, shows
// message-box answers and the frame rate, and integrates four particles.
#pragma once

#include "core/Kernel.h"
#include "platform/FPSCamera.h"
#include "platform/Light.h"
#include "platform/Vector4.h"

#include <vector>

struct Particle {
    Vector4 position;
    Vector4 velocity;
    float mass;
};

class Application : public EventCatcher {
public:
    Application();
    ~Application() override;

    // Builds the engine and runs the main loop; false when the loop never
    // started because a start-up event was refused.
    bool Run();
    bool HandleEvent(Event event) override;
    // One frame of work; false ends the program.
    bool Update(int elapsedMs);
    bool Render(bool);
    bool ReleaseResources();

    const std::vector<Particle>& GetParticles() const { return particles; }
    FPSCamera& GetCamera() { return camera; }

private:
    FPSCamera camera;
    Light light;
    KeyboardState keys;
    std::vector<Particle> particles;
    int32_t frames;
    int32_t elapsedSum;
    MMPointer<Kernel> kernel;
};
