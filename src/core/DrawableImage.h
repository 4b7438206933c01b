#pragma once
// A drawable with its own mirror flags (level decorations and arrow signs).
#include <string>

#include "core/Drawable.h"

class DrawableImage : public Drawable {
public:
    DrawableImage(const std::string& sheet, const std::string& dir,
                  int frames, int sourceX, int sourceY, int width, int height, double speed,
                  int x, int y, bool pingPong);
    // The arrow sign: pointing right when facing is "right", else left.
    DrawableImage(const std::string& facing, int x, int y);
    DrawableImage(const std::string& path, int frames, int sourceX, int sourceY, int width, int height,
                  double speed);
    ~DrawableImage() override = default;

    // Mirrored as the flags say; the image transform is none afterwards.
    void draw(const DrawContext& ctx) override;

    bool mirrorX = false;
    bool mirrorY = false;
};
