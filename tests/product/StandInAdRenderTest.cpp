// The placeholder ad drawn headless at 480 x 762 on the software renderer over a plain game, with the embedded
// pictures, against its golden image: first with its countdown, then with the close button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/DisplayFramework.hpp"
#include "platform/display/Quad.hpp"
#include "platform/ext/standin/AdMediationStandInService.hpp"
#include "platform/ext/standin/StandInAdMediationExtension.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "product/EmbeddedPictures.hpp"
#include "support/GoldenImage.hpp"

namespace {

using platform::ext::standin::AdMediationStandInService;
using platform::ext::standin::StandInAdMediationExtension;
using platform::ext::standin::StandInAdOverlay;

// Decodes one embedded picture and hands it out as a shared read-only object. A failed decode is
// reported with EXPECT because the function returns a value, and gtest's ASSERT macros work only
// in functions returning void. The test is then marked failed but runs on.
std::shared_ptr<const platform::image::DecodedPicture> picture(std::span<const std::uint8_t> bytes) {
    auto decoded = platform::image::PictureDecoder::decode(bytes);
    EXPECT_TRUE(decoded) << decoded.error;
    return std::make_shared<const platform::image::DecodedPicture>(std::move(decoded.picture));
}

TEST(StandInAdRender, ThePlaceholderAdOverTheGame) {
    platform::runtime::Runtime::Services services;
    auto ownedClock = std::make_unique<platform::time::ManualClock>();
    // The raw pointer is taken before the move: the services own the clock from the next line on,
    // yet the host must be given that same clock.
    auto* clock = ownedClock.get();
    services.clock = std::move(ownedClock);
    platform::runtime::Runtime runtime(std::move(services));
    runtime.stage().setSize(480, 762);
    platform::runtime::HeadlessHost host(runtime, *clock, platform::runtime::RendererBackend::Software);
    platform::display::DisplayFramework::Settings settings;
    settings.viewport = {0, 0, 480, 762};
    platform::display::DisplayFramework framework(runtime.stage(), settings);
    // One run comes before the check that the framework has a root. The ASSERT guards the later
    // calls through that pointer.
    host.run(1);
    ASSERT_NE(framework.root(), nullptr);
    framework.start();
    framework.root()->addChild(std::make_shared<platform::display::Quad>(480, 762, 0x30C050));

    StandInAdOverlay::Pictures pictures{picture(product::embedded::standin_ad_card_png()),
                                        picture(product::embedded::standin_ad_close_png())};
    StandInAdMediationExtension ads(runtime, std::make_shared<AdMediationStandInService>(runtime.clock()),
                                    std::move(pictures));
    ads.start("0123456789abcdef0123456789abcdef", 1);
    ads.incentivized().fetch("bonus");
    // The offer is fetched first and given time to arrive. Showing follows only once it is
    // available.
    host.run(60);
    ASSERT_TRUE(ads.incentivized().isAvailable("bonus"));
    ads.incentivized().show("bonus");
    host.run(2);
    ASSERT_NE(ads.placeholder(), nullptr);
    std::string error;
    auto counting = host.surface().capture(error);
    ASSERT_TRUE(counting) << error;
    EXPECT_TRUE(render_test::matchesGolden(counting.get(), "standin_ad_countdown"));

    // Carries the ad past its countdown. canClose is asserted before the capture, so too short a
    // wait fails there and not as a puzzling image mismatch.
    host.run(190);
    ASSERT_NE(ads.placeholder(), nullptr);
    ASSERT_TRUE(ads.placeholder()->canClose());
    auto closable = host.surface().capture(error);
    ASSERT_TRUE(closable) << error;
    EXPECT_TRUE(render_test::matchesGolden(closable.get(), "standin_ad_close"));
    framework.dispose();
}

}  // namespace
