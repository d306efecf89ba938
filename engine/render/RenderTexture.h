#pragma once
// An image that a camera draws into instead of the screen. The renderer keeps its pixels on the drawing
// backend; Renderer::ReadPixels copies them into a plain texture that a sprite can show.
#include <memory>
#include <string>

namespace engine {

class Camera;

class RenderTexture {
 public:
  RenderTexture(int width, int height, bool depthBuffer = false);
  static std::shared_ptr<RenderTexture> Create(int width, int height, bool depthBuffer = false) {
    return std::make_shared<RenderTexture>(width, height, depthBuffer);
  }

  std::string name = "render texture";

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Kept for the record: a 2D frame is drawn in order and never tests depth.
  bool HasDepthBuffer() const { return depthBuffer_; }

  /// Makes `camera` draw into `texture` (its target size becomes the texture's); none gives it the screen
  /// back.
  static void AttachTo(Camera& camera, std::shared_ptr<RenderTexture> texture);
  /// The texture the camera draws into, or none when it draws to the screen.
  static std::shared_ptr<RenderTexture> Of(const Camera& camera);

 private:
  int width_;
  int height_;
  bool depthBuffer_;
};

}  // namespace engine
