#include "runtime/mGraphics.h"

#include <algorithm>

namespace mGraphics {

quint32 GradientColor(int d, int height, quint32 startColor, quint32 endColor) {
    if (height <= 0) {
        return startColor & 0xFFFFFF;
    }
    const double wStart = double(height - d) / double(height);
    const double wEnd = double(d) / double(height);
    quint32 result = 0;
    for (int shift : {16, 8, 0}) {
        const double s = double((startColor >> shift) & 0xFF);
        const double e = double((endColor >> shift) & 0xFF);
        const int component = std::clamp(int(e * wEnd + s * wStart), 0, 255);
        result |= quint32(component) << shift;
    }
    return result;
}

void gradient(Graphics& g, int x1, int x2, int top, int height, quint32 startColor, quint32 endColor) {
    for (int d = 0; d <= height; ++d) {
        g.SetForeColor(GradientColor(d, height, startColor, endColor));
        g.DrawLine(x1, top + d, x2, top + d);
    }
}

void gradient(Graphics& g, int top, int height, quint32 startColor, quint32 endColor) {
    gradient(g, -1, g.Width() + 5, top, height, startColor, endColor);
}

PicturePtr ScaleAspectRatio(const PicturePtr& pic, int maxWidth, int maxHeight) {
    if (!pic || (maxWidth == 0 && maxHeight == 0)) {
        return nullptr;
    }
    const int w = pic->Width();
    const int h = pic->Height();
    const double ratioW = maxWidth > 0 ? double(maxWidth) / double(w) : 1.0;
    const double ratioH = maxHeight > 0 ? double(maxHeight) / double(h) : 1.0;
    const double scale = std::min(ratioW, ratioH);
    const int newW = int(std::max(1.0, scale * w));
    const int newH = int(std::max(1.0, scale * h));
    if (newW < w || newH < h) {
        return pic->Scaled(newW, newH);
    }
    return pic;
}

} // namespace mGraphics
