// A small world for leaderboard rows and picture boxes: a texture manager whose downloads the test answers, the
// atlas regions the rows draw (fake sizes, or the build's atlas), the popups' movies when drawing, the screens'
// tween engine and a locator that hands them out.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/assets/fileManager/IResource.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/friends/rows/LeaderboardItemRenderer.hpp"
#include "puzzle/screens/friends/rows/LeaderboardItemRendererData.hpp"
#include "puzzle/screens/friends/rows/RemoteImageContainer.hpp"
#include "services/social/ILeaderboardItemData.hpp"
#include "services/social/LeaderboardData.hpp"
#include "support/AssetRoot.hpp"
#include "support/FakeAnimations.hpp"
#include "support/FakeTexture.hpp"
#include "support/FakeTextureManager.hpp"

namespace rows_test {

using puzzle::screens::friends::rows::LeaderboardItemRenderer;
using puzzle::screens::friends::rows::LeaderboardItemRendererData;
using puzzle::screens::friends::rows::RemoteImageContainer;

/// One board item as the communicator hands it out.
struct Item final : services::social::ILeaderboardItemData {
    std::string id, name, pic;
    double points = 0;
    bool mine = false, playing = true;
    std::int32_t at = 0;
    [[nodiscard]] std::string uid() const override { return id; }
    [[nodiscard]] std::int32_t index() const override { return at; }
    [[nodiscard]] bool isMine() const override { return mine; }
    [[nodiscard]] bool isPlayApp() const override { return playing; }
    [[nodiscard]] std::string fullName() const override { return name; }
    [[nodiscard]] std::string picture() const override { return pic; }
    [[nodiscard]] std::int32_t rank() const override { return at + 1; }
    [[nodiscard]] double score() const override { return points; }
};

inline std::shared_ptr<Item> item(std::string name, double score, std::string picture = {}, bool mine = false,
                                  bool playing = true, std::int32_t index = 0) {
    auto made = std::make_shared<Item>();
    made->id = "uid-" + name;
    made->name = std::move(name);
    made->pic = std::move(picture);
    made->points = score;
    made->mine = mine;
    made->playing = playing;
    made->at = index;
    return made;
}

inline std::shared_ptr<LeaderboardItemRendererData> rowOf(const Item& from) {
    auto row = std::make_shared<LeaderboardItemRendererData>();
    row->populate(from);
    return row;
}

/// A download the test ends by hand; it counts its load() calls.
class Download final : public core::assets::fileManager::IResource {
public:
    explicit Download(std::string url) : url_(std::move(url)) {}
    [[nodiscard]] std::string path() const override { return url_; }
    [[nodiscard]] std::string resourceId() const override { return "LoaderFactoryTexture"; }
    [[nodiscard]] bool isLoaded() const override { return done_; }
    [[nodiscard]] double progress() const override { return done_ ? 1 : 0; }
    void load() override { ++loads; }
    void unload() override {}
    void complete() {
        done_ = true;
        dispatchEventType(COMPLETE);
    }
    void fail() { dispatchError(); }
    int loads = 0;

private:
    std::string url_;
    bool done_ = false;
};

/// Downloads are recorded and answered by the test: answer() registers a texture under the URL first.
class DownloadingTextures final : public ui_test::FakeTextureManager {
public:
    struct Asked {
        std::string url;
        bool useVersion;
        std::shared_ptr<Download> download;
    };
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IResource> createTextureFromUrl(const std::string& url,
                                                                                             bool useVersion) override {
        asked.push_back({url, useVersion, std::make_shared<Download>(url)});
        return asked.back().download;
    }
    /// Registers a picture of that size under the download's URL and reports "complete".
    void answer(std::size_t which, std::shared_ptr<Texture> picture) {
        ASSERT_LT(which, asked.size());
        singles[asked[which].url] = std::move(picture);
        asked[which].download->complete();
    }
    std::vector<Asked> asked;
};

class RowsWorld {
public:
    /// Fake regions, or with `art` the build's atlas and the popups' movies on that context.
    explicit RowsWorld(platform::display::RenderContext* art = nullptr) {
        if (art != nullptr) {
            atlas = assets_test::AssetRoot::gameAtlas(*art);
            for (const auto& name : atlas->getNames()) textures->regions[name] = atlas->getTexture(name);
            EXPECT_TRUE(assets_test::AssetRoot::addLibrary(animations->factory, *art, "dbPopups"));
        } else {
            textures->regions[std::string(RemoteImageContainer::SPINNER)] = display_test::FakeTexture::make(40, 40);
            textures->regions[std::string(LeaderboardItemRenderer::HIGHLIGHT)] =
                display_test::FakeTexture::make(860, 150);
        }
        managers.setGameServices(
            std::make_shared<puzzle::locator::GameServices>(puzzle::locator::GameServices::Managers{
                .textures = textures, .movies = animations, .sounds = nullptr, .texts = nullptr, .tweens = tweens}));
    }
    ~RowsWorld() {
        tweens->killAll();
        managers.clear();
    }
    RowsWorld(const RowsWorld&) = delete;
    RowsWorld& operator=(const RowsWorld&) = delete;

    void run(double seconds, double step = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            tweens->advanceTime(step);
            animations->clock.advanceTime(step);
        }
    }
    /// A row as the list makes one, shown at that list position with that data.
    std::shared_ptr<LeaderboardItemRenderer> row() {
        return std::static_pointer_cast<LeaderboardItemRenderer>(LeaderboardItemRenderer::factory(managers)(nullptr));
    }
    static void show(LeaderboardItemRenderer& row, int position,
                     const std::shared_ptr<LeaderboardItemRendererData>& data) {
        row.reset();
        row.setIndex(position);
        row.setData(data);
    }

    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<DownloadingTextures> textures = std::make_shared<DownloadingTextures>();
    std::shared_ptr<support_test::FakeAnimations> animations = std::make_shared<support_test::FakeAnimations>();
    std::shared_ptr<platform::tween::TweenEngine> tweens = std::make_shared<platform::tween::TweenEngine>();
    puzzle::locator::CommonManagers managers;
};

}  // namespace rows_test
