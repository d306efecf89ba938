#pragma once
// The screen in pixels, origin at the bottom left; the reference is 1080 x 1920 portrait.
namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Screen {
  static constexpr int kReferenceWidth = 1080;
  static constexpr int kReferenceHeight = 1920;
  int width = kReferenceWidth;
  int height = kReferenceHeight;
  Rect safeArea{0, 0, kReferenceWidth, kReferenceHeight};

  void Resize(int w, int h) {
    bool fullSafe = safeArea == Rect{0, 0, float(width), float(height)};
    width = w;
    height = h;
    if (fullSafe) safeArea = {0, 0, float(w), float(h)};
  }
};

}  // namespace engine
