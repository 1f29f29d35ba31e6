// Drawing operations shared by the widgets: panel brightness, the panel
// with two cut corners, texture-mapped marks and children drawn by depth.
#pragma once

#include "platform/Vector4.h"

#include <optional>

class GLWidget;
class Theme;

// colour's red, green and blue times brightness, with the given alpha.
Vector4 Shade(const Vector4& colour, float brightness, float alpha);

// dimFactor at highlight 0 to brightFactor at highlight 1.
float PanelBrightness(const Theme& theme, float highlight);

// A width by height panel centred on the current origin, its top-left and
// bottom-right corners cut by cutFactor x chamfer x cutBase. Colours are
// (r, g, b, alpha). The fill (when given) is textured with the bound
// texture if texturedFill; the outline never is. The caller sets the line
// width and blending; the polygon mode is left at fill.
void DrawChamferPanel(float width, float height, float chamfer, float cutFactor, float cutBase,
                      const std::optional<Vector4>& fill, const Vector4& outline, bool texturedFill);

// One side by side square at (x, y) showing the texture rectangle
// r = (s0, t0, s1, t1) of the bound texture, in the current colour.
void DrawMarkQuad(float x, float y, float side, const Vector4& r);

// The container's children from its client origin: first those with depth
// above -0.5, then those below it.
void DrawChildrenByDepth(GLWidget& container);
// The same with the origin moved to origin, the matrix saved and restored.
void DrawChildrenAt(GLWidget& container, const Vector4& origin);

// The set-up of the widgets that blend by source alpha and draw
// untextured: blend function set, blending on, texturing and depth test off.
void BeginBlendedDrawing();
