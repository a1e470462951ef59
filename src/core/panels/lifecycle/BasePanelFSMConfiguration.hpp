// The panel state machine: five states in a ring of transitions, starting hided.
#pragma once

#include "core/fsm/BaseFSMConfiguration.hpp"

namespace core::panels::lifecycle {

/// Construct, then call initialize() (a subclass may override it to configure another machine).
class BasePanelFSMConfiguration : public core::fsm::BaseFSMConfiguration {
public:
    /// Adds shown, hided, transitionToHide, transitionToShow and loadingAssets; the ring hided -> loadingAssets
    /// -> transitionToShow -> shown -> transitionToHide -> hided; hided first.
    virtual void initialize();
};

}  // namespace core::panels::lifecycle
