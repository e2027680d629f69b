#pragma once
// The drawing shared by the window and software backends, over one SDL_Renderer. Screen
// space is flipped to SDL's y-down here; textured quads that stay axis-aligned and unmirrored
// take SDL's plain copy, everything else (turned, mirrored, sheared) goes through its triangle
// path, so every transform draws the same way on both backends.

#include "engine/render/Renderer.h"

#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, BlendMode blend = BlendMode::Alpha) override;
    void DrawTexture(const Texture& texture, const Rect& source, const Quad& quad, Color tint,
                     BlendMode blend = BlendMode::Alpha) override;
    void FillQuad(const Quad& quad, Color color) override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }

protected:
    SdlRenderer() = default;
    /// Takes over `renderer` (destroyed with this backend) of an output `width` x `height`.
    void Init(SDL_Renderer* renderer, int width, int height);
    /// Destroys the SDL renderer and every texture made on it.
    void Shutdown();
    void SetOutputSize(int width, int height);
    /// Writes `surface` as a PNG, encoded in memory first and written atomically; false (logged
    /// under `who`) when it cannot be.
    static bool SavePng(SDL_Surface* surface, const std::string& path, const char* who);
    void ApplyClip(const Rect* rect) override;
    void* CreateHandle(const Texture& texture) override;
    bool UpdateHandle(void* handle, const Texture& texture) override;
    void DestroyHandle(void* handle) override;

    /// Upright copies land on whole pixels, their edges rounded (not their corner and size apart),
    /// so sprites that abut share an edge. A backend that samples smooth textures linearly needs
    /// it: a copy edge between two pixels blends the edge texel with what lies beyond it in the
    /// atlas, and abutting tiles show a seam wherever the camera stands between pixels.
    bool wholePixelCopies_ = false;

private:
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::vector<float> xy_;
    std::vector<unsigned char> rgba_;
    std::vector<float> uv_;
};

}  // namespace engine
