#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/im/ImError.h"

namespace parlivo {

namespace ui {
class ViewController;
}

// What a screen shows around a messaging client call, besides its own handling: the app-wide
// activity HUD until the completion, and a toast of 2 s in the centre of the screen's view.
class CallOutcome {
  public:
    // When the call leaves: the HUD, when asked for.
    void started() const;
    // When the completion comes, whatever has become of the screen: the HUD goes.
    void finished() const;
    // While the screen lives: the screen's error handler, then the error toast.
    void failed(ui::ViewController& screen, const ImError& error) const;
    void succeeded(ui::ViewController& screen) const;

  private:
    template <class>
    friend class CallHandling;

    bool hud_ = false;
    std::optional<std::string> errorToast_;
    std::optional<std::string> successToast_;
    std::function<void(const ImError&)> onError_;
};

namespace callhandling {
template <class Argument>
constexpr bool isError = std::is_same_v<std::decay_t<Argument>, std::optional<ImError>>;

// The argument as a one-element tuple, or none for the error.
template <class Argument>
auto valueOf(const Argument& argument) {
    if constexpr (isError<Argument>) {
        return std::tuple<>();
    } else {
        return std::tuple<const Argument&>(argument);
    }
}

template <class Handler, class Values>
struct takesValues;
template <class Handler, class... Values>
struct takesValues<Handler, std::tuple<Values...>> : std::is_invocable<Handler, Values...> {};
}  // namespace callhandling

// What happens with the completion of one messaging client call: the screen's handler for
// success, and the outcome's HUD and toasts. Made by whenDone; the options chain:
//
//     whenDone([this] { reloadMembers(); }).withHud().toastOnError("邀请失败")
template <class Handler>
class CallHandling {
  public:
    explicit CallHandling(Handler handler) : handler_(std::move(handler)) {}

    // The activity HUD from the call until its completion.
    CallHandling withHud() && {
        outcome_.hud_ = true;
        return std::move(*this);
    }
    // The toast when the call fails; a "%zd" in it is the error's code.
    CallHandling toastOnError(std::string text) && {
        outcome_.errorToast_ = std::move(text);
        return std::move(*this);
    }
    // The toast when the call went through, before the handler runs.
    CallHandling toastOnSuccess(std::string text) && {
        outcome_.successToast_ = std::move(text);
        return std::move(*this);
    }
    // Runs with the error when the call fails, before the toast.
    CallHandling onError(std::function<void(const ImError&)> handler) && {
        outcome_.onError_ = std::move(handler);
        return std::move(*this);
    }

    const CallOutcome& outcome() const { return outcome_; }

    // The completion as the screen reads it, run on the main thread while `screen` lives: the
    // error (wherever the completion carries it) fails the call, else the handler gets the
    // completion's other arguments (or none, when it takes none).
    auto completionBlock(ui::ViewController& screen) const {
        return [screen = &screen, handler = handler_, outcome = outcome_](const auto&... arguments) {
            read(*screen, handler, outcome, arguments...);
        };
    }

  private:
    template <class... Arguments>
    static void read(ui::ViewController& screen, const Handler& handler, const CallOutcome& outcome,
                     const Arguments&... arguments) {
        static_assert((0 + ... + int(callhandling::isError<Arguments>)) == 1,
                      "a messaging completion carries one error");
        const std::optional<ImError>* error = nullptr;
        (
            [&] {
                if constexpr (callhandling::isError<Arguments>) {
                    error = &arguments;
                }
            }(),
            ...);
        if (*error) {
            outcome.failed(screen, **error);
            return;
        }
        outcome.succeeded(screen);
        auto values = std::tuple_cat(callhandling::valueOf(arguments)...);
        if constexpr (callhandling::takesValues<const Handler&, decltype(values)>::value) {
            std::apply(handler, values);
        } else {
            handler();
        }
    }

    Handler handler_;
    CallOutcome outcome_;
};

// For a messaging client call: runs `handler(values...)` with the completion's arguments other
// than the error when the call went through, or `handler()` for a handler that takes none.
template <class Handler>
auto whenDone(Handler handler) {
    return CallHandling<Handler>(std::move(handler));
}

// A call whose outcome is only what the options show.
inline auto whenDone() {
    return whenDone([] {});
}

}  // namespace parlivo
