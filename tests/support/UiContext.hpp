// A test application context for the UI toolkit: a realization map with a state-machine factory, a tween
// engine and, when given, a texture manager; the test owns everything in it.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "core/ApplicationContext.hpp"
#include "core/IRealizationProvider.hpp"
#include "core/fsm/DefaultFSMFactory.hpp"
#include "core/fsm/IFSMFactory.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace ui_test {

class MapProvider : public core::IRealizationProvider {
public:
    [[nodiscard]] std::any getRealizationByName(std::string_view name) const override {
        const auto it = map_.find(std::string(name));
        return it == map_.end() ? std::any{} : it->second;
    }
    void addRealization(std::string_view name, std::any realization) override {
        map_[std::string(name)] = std::move(realization);
    }
    void clear() override { map_.clear(); }

private:
    std::map<std::string, std::any> map_;
};

struct UiContext {
    UiContext() {
        context->setRealizationProvider(provider);
        add<core::fsm::IFSMFactory>(core::fsm::DefaultFSMFactory::create(nullptr, nullptr));
        add<platform::tween::TweenEngine>(tweens);
    }
    template <class I>
    void add(std::shared_ptr<I> realization) {
        provider->addRealization(I::kQualifiedName, std::any(std::move(realization)));
    }

    std::shared_ptr<platform::tween::TweenEngine> tweens = std::make_shared<platform::tween::TweenEngine>();
    std::shared_ptr<MapProvider> provider = std::make_shared<MapProvider>();
    std::shared_ptr<core::ApplicationContext> context = std::make_shared<core::ApplicationContext>();
};

}  // namespace ui_test
