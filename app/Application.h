// The demonstration application: builds the engine, reacts to the main
// loop's events, polls the widgets of "my.gui" every frame, shows
// message-box answers and the frame rate, and integrates four particles.
#pragma once

#include "core/Kernel.h"
#include "platform/FPSCamera.h"
#include "platform/Light.h"
#include "platform/Vector4.h"

#include <vector>

class Model;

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

    // Puts the camera on triangle number triangle of model and turns it along
    // one of the triangle's axes (mode 0 to 4); nothing without a model.
    void FollowTriangle(int triangle, int mode);
    void SetModel(Model* m) { model = m; }

    const std::vector<Particle>& GetParticles() const { return particles; }
    FPSCamera& GetCamera() { return camera; }

    Vector4 GetFollowNormal() const { return followNormal; }

private:
    // The stages of Update, in its order.
    void MoveCamera(int elapsedMs);
    // The clear colour and the two labels from the sliders.
    void ShowSliderValues();
    // The exit button held or the combo box's quitting entry chosen.
    bool QuitAsked();
    void ShowMessageBoxAnswer();
    void OpenAskedMessageBoxes();
    // Every five seconds, on the "fps" label and on stderr.
    void ReportFrameRate();
    void MoveParticles(int elapsedMs);

    Model* model; // nothing in the demonstration assigns one
    FPSCamera camera;
    Light light;
    KeyboardState keys;
    Vector4 followNormal, followSide, followUp;
    std::vector<Particle> particles;
    int32_t frames;
    int32_t elapsedSum;
    MMPointer<Kernel> kernel;
};
