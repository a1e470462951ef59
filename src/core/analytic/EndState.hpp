// How the play of a level ended, as reported to analytics.
#pragma once

namespace core::analytic {

enum class EndState { Succeeded, Failed, Quit };

}  // namespace core::analytic
