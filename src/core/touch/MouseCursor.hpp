// The pointer cursor the UI toolkit asks for ("auto", "button", "hand"); the game connects it to the window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace core::touch {

/// One process-wide handler; without one, requests are only remembered.
class MouseCursor {
public:
    using Handler = std::function<void(std::string_view form)>;
    static void setHandler(Handler handler) { handler_() = std::move(handler); }
    static void set(std::string_view form) {
        last_() = form;
        if (handler_()) handler_()(form);
    }
    [[nodiscard]] static const std::string& last() { return last_(); }

private:
    static Handler& handler_() {
        static Handler handler;
        return handler;
    }
    static std::string& last_() {
        static std::string form = "auto";
        return form;
    }
};

}  // namespace core::touch
