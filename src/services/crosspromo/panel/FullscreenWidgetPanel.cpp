/*
 * Builds a widget from its layout text and turns presses into events and landing pages. Loading
 * runs init, which copies the opening data, has the GUI builder fill the content sprite and the
 * name-to-control tree, then wires the close button and lays the hit area from that tree. A close
 * press is only reported, while a hit-area press is reported first and then opens the landing
 * page. The stage comes from the context's parameters, and the helpers here cope with its absence.
 */
#include "services/crosspromo/panel/FullscreenWidgetPanel.hpp"

#include <cctype>

#include "core/CommonContextParams.hpp"
#include "core/common/Logger.hpp"
#include "core/modules/Parameters.hpp"
#include "core/ui/guiSystem/UIButton.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/crosspromo/panel/CrossPromoWidgetEvent.hpp"
#include "services/crosspromo/panel/FullScreenWidgetPanelParams.hpp"
#include "services/crosspromo/panel/PopupWithMenuWidgetParams.hpp"

namespace services::crosspromo::panel {

namespace {

/// A 1 x 1 picture without pixels: nothing is drawn for it, and it needs no GPU context.
class TransparentTexture final : public platform::display::Texture {
public:
    [[nodiscard]] double width() const override { return 1; }
    [[nodiscard]] double height() const override { return 1; }
    [[nodiscard]] double nativeWidth() const override { return 1; }
    [[nodiscard]] double nativeHeight() const override { return 1; }
    [[nodiscard]] double scale() const override { return 1; }
    [[nodiscard]] const std::optional<platform::geom::Rectangle>& frame() const override { return frame_; }
    [[nodiscard]] const platform::display::ConcreteTexture* base() const override { return nullptr; }
    // Corners go left to right, then top to bottom: 0 is (0,0), 1 is (1,0), 2 is (0,1) and 3 is
    // (1,1). Texture coordinates equal the positions because the picture is one unit wide and
    // high.
    void setupVertices(platform::display::QuadVertices& vertices) const override {
        for (int i = 0; i < 4; ++i) {
            vertices[i].x = (i == 1 || i == 3) ? 1.0F : 0.0F;
            vertices[i].y = i >= 2 ? 1.0F : 0.0F;
            vertices[i].u = vertices[i].x;
            vertices[i].v = vertices[i].y;
        }
    }
    void dispose() override {}

private:
    std::optional<platform::geom::Rectangle> frame_;
};

// The stored pointer type must match exactly, so a derived record needs its own line here; a new
// record type that is not listed gives null, and the panel opens without parameters.
const FullScreenWidgetPanelParams* paramsOf(const std::any& data) {
    if (const auto* p = std::any_cast<std::shared_ptr<FullScreenWidgetPanelParams>>(&data)) return p->get();
    if (const auto* p = std::any_cast<std::shared_ptr<FullScreenWithMenuWidgetParams>>(&data)) return p->get();
    if (const auto* p = std::any_cast<std::shared_ptr<PopupWithMenuWidgetParams>>(&data)) return p->get();
    if (const auto* p = std::any_cast<std::shared_ptr<const FullScreenWidgetPanelParams>>(&data)) return p->get();
    return nullptr;
}

// The parameter holds a pointer to the stage, so the lookup yields a pointer to that pointer,
// which is dereferenced only when found.
platform::native::NativeStage* stageOf(const core::IApplicationContext* context) {
    if (context == nullptr) return nullptr;
    const auto params = context->getInitParameters();
    const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    return stage != nullptr ? *stage : nullptr;
}

/// An absolute http or https address with a host, without blanks or control characters.
bool isWebAddress(std::string_view url) {
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (const char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(colon + 1);
    return rest.starts_with("//") && rest.size() > 2 && rest[2] != '/';
}

}  // namespace

FullscreenWidgetPanel::FullscreenWidgetPanel(core::IApplicationContext* context)
    : BaseGamePanel(context), _content(std::make_shared<platform::display::Sprite>()) {
    if (context != nullptr) _guiBuilder = context->getRealization<core::ui::guiSystem::IGuiBuilder>();
    addChild(_content);
}

// init is virtual, so a derived panel's wiring also runs here, before the base loading step and
// before assetsLoaded.
void FullscreenWidgetPanel::loadAssets() {
    init();
    BaseGamePanel::loadAssets();
    assetsLoaded();
}

// Overrides call this first, since it creates the control tree they search. Without parameters the
// texts keep their empty defaults, so no close button is wired and no hit area is laid.
void FullscreenWidgetPanel::init() {
    if (const auto* params = paramsOf(data())) {
        _guiConfig = params->guiConfig();
        _btnCloseName = params->closeButtonName();
        _btnHitAreaName = params->hitAreaName();
        _landingUrl = params->landingUrl();
    } else {
        core::common::Logger::log("FullscreenWidgetPanel: opened without widget parameters");
    }
    // The tree exists even when there is no builder, so the lookups below then simply find
    // nothing.
    guiButtonsTree = std::make_shared<core::ui::guiSystem::TreeDictionary>();
    if (_guiBuilder) guiButtonsTree = _guiBuilder->buildUIFromText(_guiConfig, *_content, guiButtonsTree, 1);

    if (!_btnCloseName.empty()) {
        const auto found = guiButtonsTree->find(_btnCloseName);
        if (found != guiButtonsTree->end())
            if (auto* button = dynamic_cast<core::ui::guiSystem::UIButton*>(found->second.get()))
                buttonListeners_.push_back(button->subscribe(
                    platform::display::Event::TRIGGERED, [this](platform::display::Event& e) { handleCloseButton(e); },
                    this));
    }
    layHitArea();
}

// Leaves the panel without a hit area when the name is empty, unknown, or belongs to an element
// that has no parent.
void FullscreenWidgetPanel::layHitArea() {
    if (_btnHitAreaName.empty()) return;
    const auto found = guiButtonsTree->find(_btnHitAreaName);
    if (found == guiButtonsTree->end() || !found->second) return;
    const std::shared_ptr<core::ui::guiSystem::Control> element = found->second;
    auto* parent = element->parent();
    if (parent == nullptr) return;
    // The picture is only 1 x 1, so the button takes its size and position from the named element.
    // Sharing that element's parent lets x and y be copied without conversion.
    auto button = std::make_shared<core::ui::guiSystem::UIButton>(HIT_AREA_BUTTON_NAME, context_,
                                                                  std::make_shared<TransparentTexture>());
    const double width = element->width();
    const double height = element->height();
    button->setWidth(width);
    button->setHeight(height);
    button->x = element->x;
    button->y = element->y;
    // The button goes directly after the element: with the element at index 2 it lands at 3, and
    // siblings that followed the element still follow the button.
    parent->addChildAt(button, static_cast<std::size_t>(parent->getChildIndex(element.get()) + 1));
    buttonListeners_.push_back(button->subscribe(
        platform::display::Event::TRIGGERED, [this](platform::display::Event& e) { handleHitArea(e); }, this));
    (*guiButtonsTree)[std::string(HIT_AREA_BUTTON_NAME)] = button;
}

void FullscreenWidgetPanel::handleCloseButton(platform::display::Event& /*event*/) {
    CrossPromoWidgetEvent event(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
    dispatchEvent(event);
}

void FullscreenWidgetPanel::handleHitArea(platform::display::Event& /*event*/) {
    // The manager closes and disposes this panel while the event is handled: keep what comes after.
    const std::string url = _landingUrl;
    // The stage is looked up before dispatching for the same reason, and the static overload then
    // needs nothing from the panel.
    auto* stage = stageOf(context_);
    CrossPromoWidgetEvent event(CrossPromoWidgetEvent::TYPE_WIDGET_HIT_AREA_PRESSED);
    dispatchEvent(event);
    openLandingPage(url, stage);
}

void FullscreenWidgetPanel::openLandingPage(std::string_view url) const {
    openLandingPage(url, stageOf(context_));
}

void FullscreenWidgetPanel::openLandingPage(std::string_view url, platform::native::NativeStage* stage) {
    if (!isWebAddress(url)) {
        // At most 256 characters of a refused address are logged, as its length is not limited
        // here.
        core::common::Logger::log("CrossPromo: landing page ignored, not an http or https address:",
                                  std::string(url.substr(0, 256)));
        return;
    }
    if (stage == nullptr) {
        core::common::Logger::log("CrossPromo: no runtime to open the landing page", std::string(url));
        return;
    }
    if (!stage->runtime().system().openURL(url))
        core::common::Logger::log("CrossPromo: the system did not open the landing page", std::string(url));
}

platform::native::NativeStage* FullscreenWidgetPanel::nativeStage() const {
    return stageOf(context_);
}

std::pair<double, double> FullscreenWidgetPanel::stageSize() const {
    if (auto* stage = stageOf(context_))
        return {static_cast<double>(stage->stageWidth()), static_cast<double>(stage->stageHeight())};
    return {0, 0};
}

// Uses the content's current size, so call it after the layout is built or rescaled. With a stage
// 1000 wide and content 400 wide, x becomes 300; without a stage it would be -200.
void FullscreenWidgetPanel::alignContent() {
    const auto [w, h] = stageSize();
    _content->x = (w - _content->width()) / 2;
    _content->y = (h - _content->height()) / 2;
}

void FullscreenWidgetPanel::dispose() {
    // The handlers capture this panel by raw pointer, so their subscriptions are dropped before
    // the base disposal.
    buttonListeners_.clear();
    BaseGamePanel::dispose();
}

}  // namespace services::crosspromo::panel
