/*
 * Turns kernel events into the work of the demonstration: start-up events load the GUI and create
 * the particles, input events feed the camera and the GUI, and update and render events drive each
 * frame. Run blocks in the kernel's loop, which calls back into HandleEvent. Widgets are looked up
 * by name on every update instead of being cached, and a missing one is skipped. State passed
 * between events lives in members: the stored keyboard state steers the camera in later updates,
 * and two counters collect the frame rate.
 */
#include "app/Application.h"

#include "app/FollowTriangle.h"

#include "core/Debug.h"
#include "core/Report.h"
#include "gui/GLWidget.h"
#include "gui/GUI.h"
#include "gui/LayoutFile.h"
#include "gui/MessageBox.h"
#include "platform/GLRender.h"
#include "platform/OpenGL.h"
#include "platform/SDLInput.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

namespace {

// The entry of "combo1" that ends the program: its fourth, "Quit".
const int comboQuitEntry = 3;

} // namespace

Application::Application()
    : EventCatcher(MMPointer<EventCatcher>()), model(nullptr), followNormal(0, 0, 0, 1), followSide(0, 0, 0, 1),
      followUp(0, 0, 0, 1), frames(0), elapsedSum(0)
{
}

Application::~Application() {}

// The kernel is created first because the input and render objects take it in their constructors.
// This object is registered before the loop starts, so that it is there to receive the start-up
// events. StartupRefused is asked only after the loop has returned.
bool Application::Run()
{
    InstallSignalHandlers();
    kernel = new Kernel();
    new SDLInput(kernel, false);
    new GLRender(kernel);
    kernel->AddCatcher(this, applicationMask, 500);
    kernel->Run();
    return !kernel->StartupRefused();
}

bool Application::HandleEvent(Event event)
{
    switch (event.type) {
    case EventLoadGraphicsResources:
        glClearColor(0, 0, 0, 0);
        LoadGUI("my.gui");
        return true;
    case EventInitialSetup: {
        srand(static_cast<unsigned>(time(nullptr)));
        const Vector4 positions[] = {Vector4(-3, 15, 0), Vector4(3, 15, 0), Vector4(-3, 10, 0), Vector4(3, 10, 0)};
        for (const Vector4& position : positions)
            particles.push_back(Particle{position, Vector4(0, 0, 0, 1), 10});
        return true;
    }
    case EventUpdate:
        // When Update asks to stop, a quit event is broadcast before this handler returns false.
        if (!Update(static_cast<int>(event.time.elapsed))) {
            Event quit;
            quit.type = EventQuit;
            kernel->Broadcast(MMPointer<EventCatcher>(), quit);
            return false;
        }
        return true;
    // Drawing comes before the post-render broadcast, whose result becomes the result of this
    // event.
    case EventRender: {
        Event postRender;
        postRender.type = EventPostRender;
        Render(true);
        return kernel->Broadcast(this, postRender);
    }
    case EventMouse:
        camera.Look(static_cast<float>(event.mouse.dx), static_cast<float>(event.mouse.dy),
                    static_cast<float>(event.mouse.dz));
        GUIMouseMove(Vector4(static_cast<float>(event.mouse.x), static_cast<float>(event.mouse.y), 0, 1));
        GUIMouseButtons(event.mouse.left, event.mouse.middle, event.mouse.right);
        return true;
    case EventKeyboard:
        // The whole state is kept because MoveCamera polls held keys during updates, when no
        // keyboard event need arrive.
        keys = event.keyboard;
        // Escape returns before GUIKeyInput, so the keys typed in that event do not reach the GUI.
        if (keys.down[SDLK_ESCAPE])
            return false;
        GUIKeyInput(keys.typed);
        return true;
    case EventReleaseResources: return ReleaseResources();
    default: return true;
    }
}

// The quit check cuts the frame short: no message box opens, no particle moves and the GUI is not
// updated. GUIUpdate runs last, so the polls above it see its effects only in the next frame.
bool Application::Update(int elapsedMs)
{
    ++frames;
    elapsedSum += elapsedMs;
    MoveCamera(elapsedMs);
    ShowSliderValues();
    if (QuitAsked())
        return false;
    ShowMessageBoxAnswer();
    OpenAskedMessageBoxes();
    ReportFrameRate();
    MoveParticles(elapsedMs);
    GUIUpdate(elapsedMs);
    return true;
}

void Application::MoveCamera(int elapsedMs)
{
    // Left Ctrl is read from the modifier bits, the other five controls from the array of held
    // keys.
    camera.Move(keys.down[SDLK_w], keys.down[SDLK_s], keys.down[SDLK_SPACE], (keys.modifiers & KMOD_LCTRL) != 0,
                keys.down[SDLK_a], keys.down[SDLK_d]);
    camera.SetFrameTime(static_cast<float>(elapsedMs));
}

void Application::ShowSliderValues()
{
    GLWidget* red = GetWidget("red");
    GLWidget* green = GetWidget("green");
    GLWidget* blue = GetWidget("blue");
    // All three sliders are needed to make a colour. If one is missing, the colour set by Render
    // stays in force.
    if (red && green && blue)
        glClearColor(red->GetValue(), green->GetValue(), blue->GetValue(), 0);

    struct SliderLabel {
        const char* slider;
        const char* label;
        const char* format;
    };
    // Each format must hold exactly one floating-point conversion, since the loop passes a single
    // double. A value of 0.5 gives "Slider 1: 0.50".
    static const SliderLabel sliderLabels[] = {
        {"horz1", "horzl1", "Slider 1: %01.2f"},
        {"horz2", "horzl2", "Slider 2: %01.2f"},
    };
    for (const SliderLabel& row : sliderLabels) {
        GLWidget* slider = GetWidget(row.slider);
        GLWidget* label = GetWidget(row.label);
        if (slider && label) {
            char text[64];
            std::snprintf(text, sizeof text, row.format, static_cast<double>(slider->GetValue()));
            label->SetText(text);
        }
    }
}

bool Application::QuitAsked()
{
    GLWidget* exitButton = GetWidget("exitbut");
    GLWidget* combo = GetWidget("combo1");
    return (exitButton && exitButton->IsChecked()) || (combo && combo->GetSelection() == comboQuitEntry);
}

void Application::ShowMessageBoxAnswer()
{
    struct Answer {
        MessageBoxAnswer code;
        const char* text;
    };
    static const Answer answers[] = {
        {AnswerOK, "YOU CLICKED OK LOL"},
        {AnswerCancel, "YOU CLICKED CANCEL LOL"},
        {AnswerYes, "YOU CLICKED YES LOL"},
        {AnswerNo, "YOU CLICKED NO LOL"},
    };
    // Fetched once before the loop, so every row is compared with the same answer. A result that
    // matches no row leaves the status text as it was.
    int result = TakeMessageBoxResult();
    for (const Answer& answer : answers) {
        if (answer.code == result) {
            if (GLWidget* status = GetWidget("status"))
                status->SetText(std::string("Status: ") + answer.text);
        }
    }
}

void Application::OpenAskedMessageBoxes()
{
    struct Opener {
        const char* button;
        const char* text;
        MessageBoxButtons buttons;
    };
    static const Opener openers[] = {
        {"redbut", "Odrin wanted this to do something, so it does something.", MessageBoxOKCancel},
        {"greenbut", "Odrin also wanted this to do something, so it does something.", MessageBoxYesNo},
        {"bluebut", "Odrin also wanted this to do something, so it does something.", MessageBoxYesNoCancel},
        {"tovik",
         "This is a test of the emergency broadcast system.\nIf it had been a real emergency, you would be dead by "
         "now.",
         MessageBoxOK},
    };
    // The loop does not stop at the first hit: two buttons clicked before the same update open two
    // boxes, in table order.
    for (const Opener& opener : openers) {
        GLWidget* button = GetWidget(opener.button);
        if (button && button->TakeClicked())
            MessageBox(opener.text, opener.buttons);
    }
}

void Application::ReportFrameRate()
{
    // The sum must exceed 5000 ms, so a total of exactly 5000 waits for another frame.
    if (elapsedSum <= 5000)
        return;
    // Multiplying by 1000.0 keeps the arithmetic in double. With 301 frames in 5017 ms the result
    // is about 59.996: the label cuts it to 59, while the report line gets the fraction.
    double fps = static_cast<double>(frames) * 1000.0 / elapsedSum;
    if (GLWidget* label = GetWidget("fps"))
        label->SetText("FPS: " + std::to_string(static_cast<int>(fps)));
    ReportLine(frames, " frames in ", static_cast<float>(elapsedSum) / 1000.0f, " seconds = ", static_cast<float>(fps),
               " FPS");
    // Both counters restart together, so each report covers only the frames since the last one.
    frames = 0;
    elapsedSum = 0;
}

void Application::MoveParticles(int elapsedMs)
{
    // Milliseconds become seconds here, to match the 9.8 of gravity.
    float dt = static_cast<float>(elapsedMs) / 1000.0f;
    for (Particle& p : particles) {
        Vector4 force = Vector4(0, -9.8f, 0) * p.mass + (p.velocity * p.velocity) * 0.1f;
        Vector4 a = force / p.mass;
        // The position must be advanced before the velocity, because the step uses the velocity
        // from the start of the frame. For gravity alone, starting at rest, 100 ms gives a drop of
        // 9.8 / 2 * 0.1 * 0.1 = 0.049 and a downward speed of 0.98.
        p.position += p.velocity * dt + (a / 2) * dt * dt;
        p.velocity += a * dt;
    }
}

// Draws only the GUI; the particles are integrated but not drawn here. The unnamed argument has no
// effect.
bool Application::Render(bool)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // Set after the clear on purpose: the next frame clears with it unless the sliders set a colour first.
    glClearColor(0, 0, 1, 1);
    GUIDraw();
    return true;
}

void Application::FollowTriangle(int triangle, int mode)
{
    ::FollowTriangle(camera, model, triangle, mode, followNormal, followSide, followUp);
}

// Runs on the release event and not from the destructor, which does nothing itself, so the GUI is
// shut down only if that event is delivered or this is called directly.
bool Application::ReleaseResources()
{
    GUIShutdown();
    return true;
}
