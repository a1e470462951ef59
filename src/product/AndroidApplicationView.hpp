// The product's view: the base view as it stands.
#pragma once

#include "core/app/ApplicationView.hpp"

namespace product {

class AndroidApplicationView : public core::app::ApplicationView {
public:
    using ApplicationView::ApplicationView;
};

}  // namespace product
