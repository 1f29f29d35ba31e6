/*
 * Supplies the OpenGL steps that several widgets share: shading, the panel with two cut corners,
 * textured marks and the walk over children. Shapes are placed through the current matrix, and
 * state that a function does not set carries over from earlier calls, so the order of set-up and
 * drawing matters.
 */
#include "gui/Drawing.h"

#include "gui/GLWidget.h"
#include "gui/Theme.h"
#include "platform/OpenGL.h"

float PanelBrightness(const Theme& theme, float highlight)
{
    // Linear mix: a dim factor of 0.4, a bright factor of 1 and a highlight of 0.5 give 0.7.
    return theme.dimFactor * (1 - highlight) + theme.brightFactor * highlight;
}

Vector4 Shade(const Vector4& colour, float brightness, float alpha)
{
    return Vector4(colour.x * brightness, colour.y * brightness, colour.z * brightness, alpha);
}

// Goes clockwise from the lower-left corner. d is the cut in texture coordinates, cut the same cut
// in drawing units.
static void ChamferPolygon(float w, float h, float d, float cut)
{
    glBegin(GL_POLYGON);
    glTexCoord2f(0, 0);
    glVertex2f(-w / 2, -h / 2);
    glTexCoord2f(0, 1 - d);
    glVertex2f(-w / 2, h / 2 - cut);
    glTexCoord2f(d, 1);
    glVertex2f(-w / 2 + cut, h / 2);
    glTexCoord2f(1, 1);
    glVertex2f(w / 2, h / 2);
    glTexCoord2f(1, d);
    glVertex2f(w / 2, -h / 2 + cut);
    glTexCoord2f(1 - d, 0);
    glVertex2f(w / 2 - cut, -h / 2);
    glTexCoord2f(0, 0);
    glVertex2f(-w / 2, -h / 2);
    glEnd();
}

void DrawChamferPanel(float width, float height, float chamfer, float cutFactor, float cutBase,
                      const std::optional<Vector4>& fill, const Vector4& outline, bool texturedFill)
{
    float d = cutFactor * chamfer;
    // With a chamfer of 0.1, a factor of 1 and a base of 0.5, d is 0.1 and the cut 0.05. Passing
    // the panel's height as base makes the cut a fixed share of that height.
    float cut = d * cutBase;
    if (fill) {
        glColor4f(fill->x, fill->y, fill->z, fill->w);
        // When texturedFill is false the texture state stays as it was, so a caller wanting a
        // plain fill has to turn texturing off beforehand.
        if (texturedFill)
            glEnable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        ChamferPolygon(width, height, d, cut);
    }
    glColor4f(outline.x, outline.y, outline.z, outline.w);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    ChamferPolygon(width, height, d, cut);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void DrawMarkQuad(float x, float y, float side, const Vector4& r)
{
    glBegin(GL_QUADS);
    glTexCoord2f(r.x, r.y);
    glVertex3f(x, y, 0);
    glTexCoord2f(r.x, r.w);
    glVertex3f(x, y + side, 0);
    glTexCoord2f(r.z, r.w);
    glVertex3f(x + side, y + side, 0);
    glTexCoord2f(r.z, r.y);
    glVertex3f(x + side, y, 0);
    glEnd();
}

void DrawChildrenByDepth(GLWidget& container)
{
    // Index loops: a child's Draw must not be able to invalidate the walk.
    for (size_t i = 0; i < container.children.size(); ++i) {
        glPushMatrix();
        if (container.children[i]->GetDepth() > -0.5f)
            container.children[i]->Draw();
        glPopMatrix();
    }
    // Widgets here draw with the depth test off, so whatever is painted later covers what came
    // before; that is why low depths wait for a second pass.
    for (size_t i = 0; i < container.children.size(); ++i) {
        glPushMatrix();
        if (container.children[i]->GetDepth() < -0.5f)
            container.children[i]->Draw();
        glPopMatrix();
    }
}

void DrawChildrenAt(GLWidget& container, const Vector4& origin)
{
    glPushMatrix();
    glTranslatef(origin.x, origin.y, 0);
    DrawChildrenByDepth(container);
    glPopMatrix();
}

void BeginBlendedDrawing()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
}
