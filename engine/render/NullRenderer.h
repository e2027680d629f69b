#pragma once
// The backend that draws nothing: logic tests and benchmarks that still want the draw path
// walked. It counts draw calls and keeps a fixed output size.

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(int width = 720, int height = 1280) : width_(width), height_(height) {}
    ~NullRenderer() override { ReleaseAllHandles(); }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void EndFrame() override {}
    void DrawGeometry(const Texture*, const Vertex*, int, const int*, int,
                      BlendMode = BlendMode::Alpha) override {
        ++drawCalls_;
    }
    void DrawTexture(const Texture&, const Rect&, const Quad&, Color, BlendMode = BlendMode::Alpha) override {
        ++drawCalls_;
    }
    void FillQuad(const Quad&, Color) override { ++drawCalls_; }

protected:
    void ApplyClip(const Rect*) override {}
    void* CreateHandle(const Texture&) override { return nullptr; }
    bool UpdateHandle(void*, const Texture&) override { return true; }
    void DestroyHandle(void*) override {}

private:
    int width_;
    int height_;
};

}  // namespace engine
