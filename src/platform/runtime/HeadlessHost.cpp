#include "platform/runtime/HeadlessHost.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/runtime/FramePipeline.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::runtime {

/// A memory surface with SDL's software renderer on it (never an accelerated one: runs repeat to the pixel).
class HeadlessHost::SoftwareSurface final : public native::IRenderSurface {
public:
    SoftwareSurface(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_ == nullptr) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ == nullptr) {
            const std::string why = SDL_GetError();
            SDL_FreeSurface(surface_);
            throw std::runtime_error("cannot make a software renderer: " + why);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    ~SoftwareSurface() override {
        alive_.reset();  // before the renderer frees its textures
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SoftwareSurface(const SoftwareSurface&) = delete;
    SoftwareSurface& operator=(const SoftwareSurface&) = delete;

    [[nodiscard]] SDL_Renderer* renderer() override { return renderer_; }
    [[nodiscard]] int pixelWidth() const override { return surface_->w; }
    [[nodiscard]] int pixelHeight() const override { return surface_->h; }
    void present() override { SDL_RenderFlush(renderer_); }
    bool writePng(const std::string& path, std::string& error) override {
        SDL_RenderFlush(renderer_);
        if (IMG_SavePNG(surface_, path.c_str()) != 0) {
            error = std::string("cannot write ") + path + ": " + IMG_GetError();
            return false;
        }
        return true;
    }
    [[nodiscard]] std::weak_ptr<const void> lifetime() const override { return alive_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

HeadlessHost::HeadlessHost(Runtime& runtime, time::ManualClock& clock)
    : runtime_(runtime), clock_(clock), startMs_(clock.nowMs()) {
    const int width = runtime.stage().stageWidth() > 0 ? runtime.stage().stageWidth() : 480;
    const int height = runtime.stage().stageHeight() > 0 ? runtime.stage().stageHeight() : 762;
    surface_ = std::make_unique<SoftwareSurface>(width, height);
    runtime_.stage().setRenderSurface(surface_.get());
    runtime_.frames().add(
        FramePhase::Input, "input", [this] { onInputPhase(); }, this);
}

HeadlessHost::~HeadlessHost() {
    runtime_.frames().removeOwner(this);
    if (runtime_.stage().renderSurface() == surface_.get()) runtime_.stage().setRenderSurface(nullptr);
}

native::IRenderSurface& HeadlessHost::surface() {
    return *surface_;
}

void HeadlessHost::onInputPhase() {
    if (!driving_) return;
    // Set, not summed: a step at 1000 ms lands on frame 60, not one frame late.
    ++frame_;
    clock_.set(startMs_ + static_cast<double>(frame_) * kFrameMs);
    if (input_) input_->deliverDue(clock_.nowMs(), runtime_.stage());
}

std::uint64_t HeadlessHost::run(std::uint64_t frames) {
    std::uint64_t ran = 0;
    runtime_.stage().setRenderSurface(surface_.get());
    while (ran < frames && !runtime_.exitRequested()) {
        driving_ = true;
        runtime_.pumpFrame();
        driving_ = false;
        ++ran;
        if (hook_) {
            try {
                hook_(frame_, ran == frames || runtime_.exitRequested());
            } catch (const std::exception& e) {
                trace::Trace::write(std::string("Error after a frame: ") + e.what());
            }
        }
    }
    return ran;
}

}  // namespace platform::runtime
