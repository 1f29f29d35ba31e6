/*
 * Drives an Application with hand-made events and frame times and checks its frame-rate report,
 * particle motion, Escape handling, camera movement and triangle following. The fixture swaps the
 * global viewport reader and glyph widths, then sends EventInitialSetup, so each test starts from
 * an application that has already been set up. Time is whatever milliseconds a test passes to
 * Update, so the expected values can be worked out by hand.
 */
#include "app/Application.h"
#include "gui/GUI.h"
#include "gui/GLWidget.h"
#include "gui/Label.h"
#include "tests/support/TestSupport.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>
#include <regex>

namespace {

void FakeViewport(int viewport[4])
{
    viewport[0] = viewport[1] = 0;
    viewport[2] = 800;
    viewport[3] = 600;
}

// The application's frame work without a window: no widgets unless a test
// makes them, every glyph half a font unit wide.
class ApplicationFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiReadViewport = FakeViewport;
        guiFont.SetAllAdvances(0.5f);
        app = new Application();
        Event setup;
        setup.type = EventInitialSetup;
        app->HandleEvent(setup);
    }
    // The viewport reader is a global that outlives the fixture, so the real one is put back for
    // tests that run later in the same program.
    void TearDown() override { guiReadViewport = ReadGLViewport; }
    Application* app;
    testsupport::StderrCapture capture;
};

TEST_F(ApplicationFrame, FrameRateIsReportedOnceWhenFiveSecondsHavePassed)
{
    Label* fps = new Label("fps", nullptr, Vector4(0, 0, 0, 1), nullptr, "FPS: -");
    capture.Start();
    // 312 x 16 = 4992 ms, one frame short of the limit.
    for (int i = 0; i < 312; ++i)
        ASSERT_TRUE(app->Update(16));
    EXPECT_EQ(capture.Stop(), "") << "no report before the sum passes 5000 ms";
    EXPECT_EQ(fps->text, "FPS: -");
    capture.Start();
    ASSERT_TRUE(app->Update(16)); // 313 x 16 = 5008
    EXPECT_EQ(capture.Stop(), "313 frames in 5.008 seconds = 62.5 FPS\n");
    // The label shows whole frames per second, while the line on stderr keeps the fraction: 313 /
    // 5.008 = 62.5.
    EXPECT_EQ(fps->text, "FPS: 62");

    // The counters start again.
    capture.Start();
    // These 1600 ms stay silent only if both the time and the frame count went back to zero after
    // the report.
    for (int i = 0; i < 100; ++i)
        app->Update(16);
    EXPECT_EQ(capture.Stop(), "");
    DeleteWidget(fps);
}

TEST_F(ApplicationFrame, WithoutWidgetsTheReportStillComes)
{
    capture.Start();
    for (int i = 0; i < 313; ++i)
        app->Update(16);
    std::string line = capture.Stop();
    EXPECT_TRUE(std::regex_match(line, std::regex("313 frames in 5\\.008 seconds = 62\\.5 FPS\n"))) << line;
}

TEST_F(ApplicationFrame, ParticlesFallUnderGravity)
{
    const std::vector<Particle>& particles = app->GetParticles();
    ASSERT_EQ(particles.size(), 4u);
    const float starts[4][2] = {{-3, 15}, {3, 15}, {-3, 10}, {3, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(particles[i].position.x, starts[i][0]);
        EXPECT_EQ(particles[i].position.y, starts[i][1]);
        EXPECT_EQ(particles[i].mass, 10.0f);
    }
    // From rest, 0.1 s of gravity at 9.8 gives a speed of 0.98 and a drop of 0.5 x 9.8 x 0.1 x 0.1
    // = 0.049.
    app->Update(100);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(particles[i].velocity.x, 0, 1e-6);
        EXPECT_NEAR(particles[i].velocity.y, -0.98f, 1e-5);
        EXPECT_NEAR(particles[i].velocity.z, 0, 1e-6);
        EXPECT_NEAR(particles[i].position.y, starts[i][1] - 0.049f, 1e-5);
        EXPECT_EQ(particles[i].position.w, 1.0f);
        EXPECT_EQ(particles[i].velocity.w, 1.0f);
    }
    // Falling speeds up towards the balance of drag and gravity near 31.3 per second.
    for (int i = 0; i < 2000; ++i)
        app->Update(16);
    EXPECT_NEAR(particles[0].velocity.y, -31.3f, 0.1f);
}

TEST_F(ApplicationFrame, EscapeRefusesTheKeyboardEvent)
{
    Event keys;
    keys.type = EventKeyboard;
    // With no key down the same event is accepted, so the refusal below comes from Escape alone.
    EXPECT_TRUE(app->HandleEvent(keys));
    keys.keyboard.down[SDLK_ESCAPE] = 1;
    EXPECT_FALSE(app->HandleEvent(keys));
}

TEST_F(ApplicationFrame, CameraMovesWithTheKeysOfTheFrame)
{
    Event keys;
    keys.type = EventKeyboard;
    keys.keyboard.down[SDLK_w] = 1;
    app->HandleEvent(keys);
    app->Update(10);
    app->Update(10); // the frame time of the first update applies from the second on
    Vector4 p = app->GetCamera().GetPosition();
    // Two updates ran but only one 10 ms step counts, and forward is towards negative z.
    EXPECT_NEAR(p.z, -10 * FPSCamera::defaultMoveSpeed, 1e-6);
    EXPECT_EQ(p.x, 0.0f);
}

} // namespace

#include "models/Model.h"

namespace {

TEST_F(ApplicationFrame, FollowTriangleMovesTheApplicationsCamera)
{
    app->FollowTriangle(0, 0); // no model: nothing happens
    EXPECT_EQ(app->GetFollowNormal().y, 0.0f);

    Model model;
    model.BuildCube();
    model.ComputeNormals(true);
    app->SetModel(&model);
    app->FollowTriangle(0, 7); // an unknown mode only sets the axes
    Vector4 n = app->GetFollowNormal();
    EXPECT_NEAR(n.Length(), 1.0f, 1e-4);
    EXPECT_EQ(app->GetCamera().GetPosition().x, 0.0f);
    app->FollowTriangle(0, 0);
    Vector4 eye = app->GetCamera().GetPosition();
    EXPECT_NE(eye.Length(), 0.0f) << "the camera moved to the triangle's centre";
}

} // namespace
