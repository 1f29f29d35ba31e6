/*
 * Checks how lights share the fixed table of OpenGL light numbers, and that each setter's values
 * arrive in OpenGL. The table is common to all living Light objects, so the exact numbers expected
 * here hold only if no light from elsewhere is still alive; each test's lights are locals that
 * free their slots at its end. The slot tests look only at numbers, while the LightGL test reads
 * the parameters back through glGetLightfv.
 */
#include "platform/Light.h"
#include "platform/OpenGL.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(Light, SlotsAreTakenLowestFirstAndReused)
{
    // Held by pointer so that the first light can be destroyed while the second keeps its slot.
    auto first = std::make_unique<Light>();
    auto second = std::make_unique<Light>();
    EXPECT_EQ(first->GetNumber(), static_cast<unsigned>(GL_LIGHT0));
    EXPECT_EQ(second->GetNumber(), static_cast<unsigned>(GL_LIGHT0 + 1));
    first.reset();
    Light third;
    EXPECT_EQ(third.GetNumber(), static_cast<unsigned>(GL_LIGHT0));

    // Releasing twice frees the slot once.
    third.Release();
    third.Release();
    EXPECT_EQ(third.GetNumber(), 0u);
    // Slot 0 is free again and slot 1 still belongs to second, so the next two lights get 0 and 2.
    // A slot freed twice could be handed out twice.
    Light fourth;
    Light fifth;
    EXPECT_EQ(fourth.GetNumber(), static_cast<unsigned>(GL_LIGHT0));
    EXPECT_EQ(fifth.GetNumber(), static_cast<unsigned>(GL_LIGHT0 + 2));
}

TEST(Light, FullTableGivesNumberZero)
{
    std::vector<std::unique_ptr<Light>> lights;
    for (int i = 0; i < Light::slotCount; ++i) {
        lights.push_back(std::make_unique<Light>());
        EXPECT_EQ(lights.back()->GetNumber(), static_cast<unsigned>(GL_LIGHT0 + i));
    }
    Light extra;
    EXPECT_EQ(extra.GetNumber(), 0u);
    EXPECT_FALSE(extra.Allocate());
    // Freeing a slot does not give extra a number by itself; it has to call Allocate again, which
    // then finds slot 3.
    lights[3].reset();
    EXPECT_TRUE(extra.Allocate());
    EXPECT_EQ(extra.GetNumber(), static_cast<unsigned>(GL_LIGHT0 + 3));
}

class LightGL : public testsupport::GLTest {};

TEST_F(LightGL, SettersReachOpenGL)
{
    Light light;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity(); // positions are stored in eye space
    // With false the fourth component is stored as 0, which OpenGL treats as a direction and not a
    // place.
    light.SetPosition(1, 2, 3, false);
    light.SetSpotDirection(Vector4(0, -1, 0, 0));
    light.SetAmbient(Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    light.SetDiffuse(Vector4(0.5f, 0.6f, 0.7f, 0.8f));
    light.SetSpecular(Vector4(0.9f, 1.0f, 0.25f, 0.5f));
    light.SetAttenuation(2, 3, 4);

    GLenum n = light.GetNumber();
    auto expect4 = [&](GLenum what, const float(&values)[4], int count) {
        // Starts from a value that no case expects, so a query that writes nothing is noticed. The
        // count limits the comparison to what OpenGL returns: three floats for the spot direction,
        // one for each attenuation.
        float got[4] = {-7, -7, -7, -7};
        glGetLightfv(n, what, got);
        for (int i = 0; i < count; ++i)
            EXPECT_FLOAT_EQ(got[i], values[i]) << "parameter " << what << " [" << i << "]";
    };
    expect4(GL_POSITION, {1, 2, 3, 0}, 4);
    expect4(GL_SPOT_DIRECTION, {0, -1, 0, 0}, 3);
    expect4(GL_AMBIENT, {0.1f, 0.2f, 0.3f, 0.4f}, 4);
    expect4(GL_DIFFUSE, {0.5f, 0.6f, 0.7f, 0.8f}, 4);
    expect4(GL_SPECULAR, {0.9f, 1.0f, 0.25f, 0.5f}, 4);
    expect4(GL_CONSTANT_ATTENUATION, {2, 0, 0, 0}, 1);
    expect4(GL_LINEAR_ATTENUATION, {3, 0, 0, 0}, 1);
    expect4(GL_QUADRATIC_ATTENUATION, {4, 0, 0, 0}, 1);
    // Reading the error also clears it, so the one found after Release must come from the
    // SetAmbient call there.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A light without a slot addresses number 0, which OpenGL rejects.
    light.Release();
    light.SetAmbient(Vector4(1, 1, 1, 1));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
}

} // namespace
