// A headless world for the tutorial framework: the widgets' world (services, bus, tweens, sounds) with an
// in-memory store, a touch layer holding a parent layer, and a small script whose steps are given as a table.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/storage/IStorageManager.hpp"
#include "puzzle/tutorial/messaging/CalloutArrow.hpp"
#include "puzzle/tutorial/messaging/MessagingEvent.hpp"
#include "puzzle/tutorial/messaging/MessagingHandler.hpp"
#include "puzzle/widgets/Narrator.hpp"
#include "puzzle/widgets/WidgetWorld.hpp"

namespace messaging_test {

/// Keeps values in a map; can be told to fail on reads.
class MemoryStore : public core::storage::IStorageManager {
public:
    std::map<std::string, platform::store::StoreValue, std::less<>> values;
    bool failReads = false;

    void saveData(std::string_view dataName, platform::store::StoreValue value) override {
        values[std::string(dataName)] = std::move(value);
    }
    [[nodiscard]] std::optional<platform::store::StoreValue> loadData(std::string_view dataName) const override {
        if (failReads) throw std::runtime_error("the store cannot be read");
        const auto it = values.find(dataName);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    platform::store::StoreValue loadOrSetDefaultData(std::string_view dataName,
                                                     platform::store::StoreValue dataDefaultValue) override {
        auto [it, added] = values.emplace(std::string(dataName), std::move(dataDefaultValue));
        return it->second;
    }
    void clearData() override { values.clear(); }
    void destroy() override {}
};

using puzzle::tutorial::messaging::MessagingHandler;

/// A script whose sequences are lists of steps; the step after the last completes the sequence. Exposes the
/// protected operations to the tests.
class TableScript : public MessagingHandler {
public:
    using Step = std::function<void(TableScript&)>;
    using MessagingHandler::MessagingHandler;

    std::map<std::string, std::vector<Step>> sequences;
    /// "<sequence> <step>" for every step run.
    std::vector<std::string> ran;

    using MessagingHandler::addBranchingPath;
    using MessagingHandler::addSequenceToQueue;
    using MessagingHandler::completeSequence;
    using MessagingHandler::haveShownSequence;
    using MessagingHandler::hideEverything;
    using MessagingHandler::hideScrim;
    using MessagingHandler::isInSequenceNotListeningForEvent;
    using MessagingHandler::removeSpecialImage;
    using MessagingHandler::returnDisplayObjectsAboveScrimToParents;
    using MessagingHandler::showBlackScrim;
    using MessagingHandler::showCalloutArrowAt;
    using MessagingHandler::showScrim;
    using MessagingHandler::showSpecialImageAt;
    using MessagingHandler::showSpeechAt;
    using MessagingHandler::startSequence;

    void stepToNextMessage() override {
        MessagingHandler::stepToNextMessage();
        ++currentMessageStep_;
        if (!currentSequenceName_) return;
        const auto name = *currentSequenceName_;
        const auto found = sequences.find(name);
        const auto count = found == sequences.end() ? 0 : found->second.size();
        if (static_cast<std::size_t>(currentMessageStep_) > count) {
            completeSequence();
            return;
        }
        ran.push_back(name + " " + std::to_string(currentMessageStep_));
        found->second[static_cast<std::size_t>(currentMessageStep_) - 1](*this);
    }
};

/// A step that waits for a tap and does nothing else.
inline void tapStep(TableScript& /*script*/) {}

class MessagingWorld {
public:
    MessagingWorld() {
        widgets.managers.setStorageManager(store);
        widgets.textures->regions["calloutArrow"] = display_test::FakeTexture::make(120, 180);
        widgets.content->addChild(parentLayer);
        inputUps_ = widgets.bus->subscribeDisplay(
            puzzle::tutorial::messaging::MessagingEvent::INPUT_UP_WHILE_WAITING_FOR_EVENT,
            core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event&) { ++inputUps; }));
    }
    ~MessagingWorld() {
        if (script) script->destroy();
    }
    MessagingWorld(const MessagingWorld&) = delete;
    MessagingWorld& operator=(const MessagingWorld&) = delete;

    /// A new script over this world's store, initialized on the layers.
    TableScript& make() {
        if (script) script->destroy();
        script = std::make_shared<TableScript>(widgets.managers);
        script->initialize(widgets.content, parentLayer, "font");
        return *script;
    }

    /// A touch that begins and ends on the parent layer.
    void tap() {
        widgets_test::WidgetWorld::touch(parentLayer, platform::display::TouchPhase::Began, {10, 10});
        widgets_test::WidgetWorld::touch(parentLayer, platform::display::TouchPhase::Ended, {10, 10});
    }
    void run(double seconds) { widgets.run(seconds); }
    void send(std::string_view type) { widgets.bus->dispatchDisplayEventWith(type); }
    [[nodiscard]] int clicks() const { return widgets.soundCount("FUEClick"); }

    widgets_test::WidgetWorld widgets;
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<platform::display::Sprite> parentLayer = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<TableScript> script;
    int inputUps = 0;

private:
    platform::events::Subscription inputUps_;
};

}  // namespace messaging_test
