// The exit of the native application.
#pragma once

namespace platform::runtime {
class Runtime;
}

namespace product {

class NativeAppUtility {
public:
    /// Ends the application: every open store is written, then the main loop stops after this frame and the
    /// process exits with code 0. Without a running application it does nothing.
    static void exit();
    /// The same on the given runtime.
    static void exit(platform::runtime::Runtime& runtime);
};

}  // namespace product
