#pragma once
// Draws the world and its UI through SDL2's 2D renderer, in the frame's render phase. It draws only while a
// backend is attached (a window's renderer, or an offscreen image), so runs and tests without one pay
// nothing.
//
// A frame:
//  - The screen area is black where no camera's background fills it (outside it, a window's letterbox bars
//    stay black).
//  - Cameras draw in increasing depth, each into its render texture (RenderTexture::AttachTo) or the screen,
//    inside its viewport. The first camera to draw into a target in a frame fills its viewport with its
//    background colour; later ones draw over what is there.
//  - What a camera draws: sprites, particle systems and root canvases that it does not cull (object layer in
//    its mask, sorting layer among its sorting layers) and that overlap its view, by sorting layer, then
//    order in layer, then depth (higher z first, so the lower z is in front), then tree order. A canvas
//    counts with its sorting layer, its sort order and the depth of its plane; its graphics follow in tree
//    order. Canvases without any camera cover the screen after the last camera.
//  - Sprites are quads through their object's whole transform (a 180° turn about y mirrors them); particles
//    are squares facing the camera.
//  - Labels are laid out at the pixel size they are drawn at, and the layout is kept until the text, the
//    size or the rectangle changes.
// On a software renderer, opaque pictures at full opacity are copied without blending, large pictures drawn
// at half their size or less come from the texture cache's halved copies, pictures shown at their own
// size land on whole pixels, and turned pictures drawn into the screen are copied into its pixels by our
// own filler (the same look as SDL's, at a tenth of its cost).
// Material parameters honoured: "_Alpha" and "_ParentAlpha" multiply the opacity, "_Dissolve" (0..1) fades
// it out; a shader name containing "Additive" blends additively. Other parameters are left to the look.
#include <SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Sprite.h"
#include "engine/ads/AdPanel.h"
#include "engine/core/Runtime.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class AdService;
class Camera;
class Canvas;
class FontLibrary;
class Graphic;
class OffscreenTarget;
class ParticleSystem;
class RenderTexture;
class SpriteRenderer;
class TextDraw;
class Material;

class Renderer : public FrameSystem {
 public:
  explicit Renderer(Runtime& runtime);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// What the last frame drew.
  struct Stats {
    int cameras = 0;
    int sprites = 0;
    int particles = 0;
    int graphics = 0;  // images, raw images and labels
    int labels = 0;
    int layouts = 0;  // labels laid out anew
    int geometryCalls = 0;
    int copies = 0;             // upright quads copied as rectangles (software renderer)
    int stretchedCopies = 0;    // of those, sharp pictures at another size copied from a kept stretch
    int opaqueInsides = 0;      // of those, pictures at their own size whose opaque inside went unblended
    int turnedCopies = 0;       // turned quads copied into the target's pixels (software renderer)
    int stretchesFilled = 0;    // sharp pictures at another size or mirrored, with no kept stretch, likewise
    int decodes = 0;            // pictures decoded for the drawing itself, not ahead of it
    int adPanelsKept = 0;       // ad panels copied back as the last frame drew them
    long backgroundPixels = 0;  // pixels filled with a camera's background colour
  };

  /// Draws into `target` from now on, the screen going to `screenArea` of its output. The caller keeps the
  /// SDL renderer alive until Detach (or until this renderer goes).
  void Attach(SDL_Renderer* target, SDL_Rect screenArea);
  /// Where the screen lies in the attached output (a window's letterboxed area).
  void SetScreenArea(SDL_Rect screenArea);
  /// Draws into an image of its own, of the screen's size, with a software renderer; no display is needed.
  /// False (with an error line) when it cannot be made.
  bool UseOffscreen();
  /// Stops drawing and frees what was made for the attached output.
  void Detach();
  bool IsAttached() const { return target_ != nullptr; }
  SDL_Renderer* Target() const { return target_; }
  SDL_Rect ScreenArea() const { return screenArea_; }

  /// Draws the current state of the world (the render phase does this every frame while attached).
  void DrawFrame();
  /// Uploads the pictures of the loaded scenes now, before the first frame, so that it does not decode
  /// what it shows; nothing while nothing is attached.
  void PrepareFirstFrame();
  /// The screen as drawn last (RGBA32, top row first); null when nothing is attached.
  std::shared_ptr<Texture> ReadScreen();
  /// Draws the current state again and writes the screen to a PNG file; false with an error line on failure.
  bool SaveScreenshot(const std::string& path);
  /// A new texture (RGBA32) holding what the render texture holds now, the same size; transparent where no
  /// camera has drawn into it (always so without a backend).
  std::shared_ptr<Texture> ReadPixels(const RenderTexture& texture);

  /// The font of every label.
  FontLibrary& Fonts();
  const Stats& LastFrame() const { return stats_; }

  void Step(Runtime& runtime) override;

 private:
  /// The ad service's house-ad panels, over everything else. Their pictures are prepared while their ads
  /// load, in textures of their own that go with the ads.
  void DrawAdPanels();
  void DrawAdPanel(const AdPanel& panel, SDL_FRect box, bool covered);
  /// The screen pixels under `box` (in the screen's viewport) when they can be kept and copied back.
  bool KeepableArea(const SDL_Surface* screen, SDL_FRect box, SDL_Rect& area) const;
  void DrawAdText(const std::string& text, SDL_FRect box, float size, SDL_Color color);
  /// The named picture covering `box`; false when there is no such picture.
  bool DrawAdPicture(const std::string& name, SDL_FRect box);
  /// Keeps the pictures of the panels on screen and of those the ads will show (AdService::
  /// UpcomingPictures), these prepared ahead of their showing; lets the others go.
  void KeepAdPictures(const AdService& ads, const std::vector<AdPanel>& panels);

  enum class Kind { Sprite, Particles, Canvas };
  struct Item {
    Kind kind;
    int layer;
    int order;
    float z;
    int sequence;
    Component* component;
    int first;  // first of its 4 corners in corners_ (sprites)
  };
  struct Quad {
    SDL_BlendMode blend;
    SDL_FPoint uv[4];
    SDL_Color color;
  };
  struct View {
    Camera* camera = nullptr;  // null: the screen itself, for canvases without a camera
    glm::mat4 worldToPixel{1};
    glm::vec2 size{0};  // viewport in pixels
  };
  struct LabelStyle {
    float fontSize;
    TextAlignment alignment;
    bool wordWrap;
    float lineSpacing;
    float emScale;
    bool autoSize = false;
    float fontSizeMin = 8;
  };
  struct LabelKey {
    uint64_t label;
    uint64_t camera;
    friend bool operator==(const LabelKey&, const LabelKey&) = default;
  };
  struct LabelKeyHash {
    std::size_t operator()(const LabelKey& k) const { return std::hash<uint64_t>()(k.label * 31 + k.camera); }
  };
  struct LabelEntry {
    std::string text;
    bool plain = false;
    TextLayout::Options options;
    long usedFrame = 0;
    TextLayout::Result result;
  };

  /// Black over the output where no camera's background will fill the screen.
  void ClearScreen(const std::vector<Camera*>& cameras);
  /// What may draw: a component of a kind the renderer draws, live, in the tree's order.
  struct Drawable {
    Kind kind;
    Component* component;
    friend bool operator==(const Drawable&, const Drawable&) = default;
  };
  void Gather();
  void FindDrawables(std::vector<Drawable>& out);
  void FindDrawables(SceneObject& object, std::vector<Drawable>& out);
  void GatherDrawable(const Drawable& drawable);
  void DrawCamera(Camera& camera, std::vector<const void*>& cleared);
  static bool Culled(const Item& item, const Camera& camera);
  /// The part of the view (in its pixels) that the first thing it draws covers with an opaque picture,
  /// upright: filling the background under it would be writes for nothing. Empty when there is none.
  SDL_Rect FirstItemCover(const View& view);
  /// Fills the view with the camera's background colour, but for `covered`.
  void FillBackground(const Camera& camera, const View& view, const SDL_Rect& covered);
  void DrawItems(const View& view);
  void DrawSprite(const Item& item, const View& view);
  void DrawParticles(ParticleSystem& particles, const View& view);
  void DrawCanvas(Canvas& canvas, const View& view);
  void DrawCanvasObject(SceneObject& object, const View& view, const glm::mat4& toPixel);
  void DrawGraphic(Graphic& graphic, const View& view, const glm::mat4& toPixel);
  void DrawLabel(Graphic& graphic, const std::string& text, bool plain, const LabelStyle& style,
                 SDL_Color color, const View& view, const glm::mat4& toPixel);
  /// A rectangle of the picture `source` (none: flat colour).
  void DrawRect(const std::shared_ptr<Texture>& source, SDL_BlendMode blend, const glm::mat4& toPixel,
                float x0, float y0, float x1, float y1, const SDL_FPoint uv[4], SDL_Color color);
  /// Which of the cache's copies of a picture to draw a quad from.
  int Level(const Texture& texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4]) const;
  /// Asks for the copy a turned quad of `source` is best drawn from, where it has not that one yet.
  void TurnedCopyWanted(const std::shared_ptr<Texture>& source, const SDL_FPoint corners[4],
                        const SDL_FPoint uv[4]);
  SDL_Texture* TargetTexture(const std::shared_ptr<RenderTexture>& texture);
  /// Screen pixels per picture pixel of a sprite of 100 pixels a unit, as the work ahead plans with.
  float AheadScale() const;
  /// The pixels of the screen when this renderer can write them itself (software renderers); else null.
  SDL_Surface* ScreenPixels() const;
  /// What the batch and the text copy into directly from now on (null: only through SDL).
  void SetTargetPixels(SDL_Surface* pixels);
  void ClearTargets();
  void Prune();

  Runtime& runtime_;
  SDL_Renderer* target_ = nullptr;
  SDL_Rect screenArea_{0, 0, 0, 0};
  std::unique_ptr<OffscreenTarget> offscreen_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextDraw> textDraw_;
  TextureCache textures_;
  GeometryBatch batch_;
  struct TargetEntry {
    std::weak_ptr<RenderTexture> owner;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<const RenderTexture*, TargetEntry> targets_;
  std::unordered_map<LabelKey, LabelEntry, LabelKeyHash> labels_;
  std::unique_ptr<TextLayout> layout_;
  // The ads' pictures by sprite name: textures of their own, so that they go with the ads that show them.
  std::unordered_map<std::string, std::shared_ptr<Texture>> adPictures_;
  std::vector<std::string> upcoming_;
  // The covered panels of the last frame as they were drawn, to copy back while they stay the same.
  struct KeptPanel {
    AdPanel panel;
    SDL_Rect area;
    std::shared_ptr<void> pixels;  // an SDL_Surface in the screen's format, copied without blending
  };
  std::vector<KeptPanel> keptPanels_;

  // The frame being drawn.
  std::vector<Drawable> drawables_;
  std::uint64_t drawablesVersion_ = ~std::uint64_t(0);
  std::vector<Item> items_;
  std::vector<glm::vec3> corners_;
  std::vector<Quad> quads_;  // parallel to the sprite items, by their `first / 4`
  std::vector<Canvas*> screenCanvases_;
  long frame_ = 0;
  Stats stats_;
  bool warnedTargets_ = false;
};

}  // namespace engine
