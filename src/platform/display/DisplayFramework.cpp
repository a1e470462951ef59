#include "platform/display/DisplayFramework.hpp"

#include "platform/runtime/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::display {

bool DisplayFramework::multitouchEnabled = false;
bool DisplayFramework::handleLostContext = false;

DisplayFramework::DisplayFramework(platform::runtime::NativeStage& nativeStage, Settings settings)
    : nativeStage_(nativeStage.weakRef()),
      settings_(std::move(settings)),
      stage_(std::make_shared<Stage>(static_cast<int>(settings_.viewport.width),
                                     static_cast<int>(settings_.viewport.height))) {
    profile_ = settings_.profiles.empty() ? std::string("baseline") : settings_.profiles.front();
    std::weak_ptr<bool> alive = alive_;
    nativeStage.runtime().tasks().post([this, alive] {
        if (!alive.expired()) createRoot();  // dispose() lets the token go
    });
}

DisplayFramework::~DisplayFramework() {
    dispose();
}

void DisplayFramework::createRoot() {
    root_ = std::make_shared<Sprite>();
    stage_->addChild(root_);
    dispatchEventType(ROOT_CREATED);
}

void DisplayFramework::start() {
    if (started_ || disposed_) return;
    started_ = true;
    auto native = nativeStage_.lock();
    if (!native) return;
    native->addEventListener(
        platform::runtime::Event::ENTER_FRAME, [this](platform::runtime::Event&) { onNativeEnterFrame(); }, this);
}

void DisplayFramework::stop() {
    if (!started_) return;
    started_ = false;
    if (auto native = nativeStage_.lock()) native->removeEventListenersOf(this);
}

void DisplayFramework::onNativeEnterFrame() {
    if (!disposed_) stage_->dispatchEventWith(Event::ENTER_FRAME);
}

void DisplayFramework::dispose() {
    if (disposed_) return;
    stop();
    disposed_ = true;
    alive_.reset();
    removeAllEventListeners();
    if (stage_) stage_->dispose();
    root_.reset();
    nativeStage_.reset();
}

}  // namespace platform::display
