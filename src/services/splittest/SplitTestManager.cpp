/*
 * Connects the player's split-test record to the configuration file and to storage. Initialization
 * creates the record and has it loaded; assignment may then change its group and saves it;
 * overrides look that group up and rewrite nodes of a configuration the caller passes in. The file
 * is parsed anew on each assignment or override call, so no parsed copy is kept between them.
 * Before initialization and after destroy there is no record, and those calls return at once.
 */
#include "services/splittest/SplitTestManager.hpp"

#include <string>

#include "core/IApplicationContext.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/common/Logger.hpp"
#include "core/common/util/SharedRandomSource.hpp"
#include "core/records/IPersistentDataManager.hpp"
#include "services/splittest/SplitTestData.hpp"

namespace services::splittest {

SplitTestManager::SplitTestManager(std::shared_ptr<core::IApplicationContext> context) : context_(std::move(context)) {}

SplitTestManager::~SplitTestManager() = default;

void SplitTestManager::initialize(std::shared_ptr<core::records::IPersistentDataManager> persistentDataManager) {
    persistentDataManager_ = std::move(persistentDataManager);
    // Without a context the file manager stays null, which readConfig handles like a file that is
    // not loaded.
    if (context_) fileManager_ = context_->getRealization<core::assets::fileManager::IFileManager>();
    data_ = std::make_shared<SplitTestData>(context_);
    // The defaults must be in place before the load, because buildDefault adds nothing of its own.
    data_->initialize();
    if (persistentDataManager_) persistentDataManager_->loadData(SplitTestData::SAVE_DATA_KEY, data_);
}

std::optional<pugi::xml_document> SplitTestManager::readConfig(std::string_view caller) const {
    const auto file = fileManager_ ? fileManager_->getFile(CONFIG_FILE) : nullptr;
    if (!file || file->content().empty()) {
        core::common::Logger::log("SplitTestManager." + std::string(caller) + ": " + std::string(CONFIG_FILE) +
                                  " is not loaded; nothing is done");
        return std::nullopt;
    }
    // The document is built inside the optional because pugixml documents cannot be copied.
    std::optional<pugi::xml_document> document(std::in_place);
    const std::string text = file->content().asText();
    // load_string parses a private copy, so the document does not depend on the local text after
    // the return.
    const auto parsed = document->load_string(text.c_str());
    if (!parsed || !document->document_element()) {
        core::common::Logger::log("SplitTestManager." + std::string(caller) + ": " + std::string(CONFIG_FILE) +
                                  " is not XML (" + parsed.description() + "); nothing is done");
        return std::nullopt;
    }
    return document;
}

void SplitTestManager::assignToGroup() {
    if (!data_) return;
    const auto document = readConfig("assignToGroup");
    if (!document) return;
    data_->assignToGroup(document->document_element(), core::common::util::SharedRandomSource::get());
    // Runs after every readable configuration, even when the record kept its old group.
    if (persistentDataManager_) persistentDataManager_->saveData(SplitTestData::SAVE_DATA_KEY, data_);
}

void SplitTestManager::runConfigOverrides(std::string_view configName, pugi::xml_node configToChange) {
    if (!data_ || !configToChange) return;
    const auto document = readConfig("runConfigOverrides");
    if (!document) return;
    const std::string& groupID = data_->currentGroupID();
    // The loop does not stop at the first match: groups sharing the id are applied in document
    // order, and for the same node the last value wins.
    for (const auto group : document->document_element().child("groups").children("group")) {
        if (groupID != group.attribute("id").value()) continue;
        for (const auto entry : group.children()) {
            // Text and comment nodes are passed over, as are entries meant for another
            // configuration.
            if (entry.type() != pugi::node_element || configName != entry.attribute("config").value()) continue;
            const std::string node = entry.attribute("node").value();
            if (node.empty()) continue;
            auto target = configToChange.child(node.c_str());
            if (!target) target = configToChange.append_child(node.c_str());
            // Leaves one node of that name. With node "speed" and value "5", the children
            // <speed>3</speed><speed>4</speed> become <speed>5</speed>.
            for (auto extra = target.next_sibling(node.c_str()); extra;) {
                // The next sibling is fetched first, since removing a node invalidates its handle.
                const auto next = extra.next_sibling(node.c_str());
                configToChange.remove_child(extra);
                extra = next;
            }
            while (target.first_child()) target.remove_child(target.first_child());
            // Only child nodes were cleared, so the target's attributes survive. set_value copies
            // the text, which must outlast the local document.
            target.append_child(pugi::node_pcdata).set_value(entry.attribute("value").value());
        }
    }
}

void SplitTestManager::destroy() {
    // The record drops its share of the context first, so anyone still holding the record no
    // longer keeps the context alive.
    if (data_) data_->destroy();
    data_.reset();
    persistentDataManager_.reset();
    fileManager_.reset();
    context_.reset();
}

double SplitTestManager::currentVersion() const {
    return data_ ? data_->currentVersion() : SplitTestData::NEVER_ASSIGNED;
}

std::string SplitTestManager::currentGroupID() const {
    return data_ ? data_->currentGroupID() : std::string();
}

}  // namespace services::splittest
