#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/im/ImError.h"

namespace parlivo {

namespace ui {
class ViewController;
}

// Where a toast of a screen's shows: at the centre, the bottom or the top of the screen's view;
// at the centre of its navigation stack's view (the screen's own without one), where it stays
// when the screen leaves the stack with the outcome; at the centre of its window, where it
// stays when the screen's stack goes too; or at the centre or the bottom of the application's
// key window, whatever window the screen is in, if any.
enum class ToastPlace {
    Centre,
    Bottom,
    Top,
    CentreOfStack,
    CentreOfWindow,
    CentreOfKeyWindow,
    BottomOfKeyWindow
};

// How long a toast shows unless told otherwise.
inline constexpr double kScreenToastSeconds = 2.0;

// Shows `text` over `screen` at `place` for `seconds`: the one way the sender's toasts show.
void showScreenToast(ui::ViewController& screen, const std::string& text, ToastPlace place, double seconds);

// Takes the view that `place` names over `screen` now, and answers how to show a text there
// later for `seconds`: nothing once that view has gone.
std::function<void(const std::string&)> screenToastPlacedNow(ui::ViewController& screen, ToastPlace place,
                                                             double seconds);

// A toast that is no screen's (a stream's report): over the application's key window, at
// CentreOfKeyWindow or BottomOfKeyWindow, for `seconds`.
void showKeyWindowToast(const std::string& text, ToastPlace place, double seconds);

// The activity HUD of one call or wait, while it is up: the completion ends it, and so does the
// end of the screen's life for a HUD that goes with the screen. Main thread only.
class CallHud {
  public:
    explicit CallHud(std::optional<std::string> status);
    CallHud(const CallHud&) = delete;
    CallHud& operator=(const CallHud&) = delete;
    // Shows the fraction 0 … 1 done (with the status), while the HUD is up.
    void showProgress(float fraction) const;
    // Takes the HUD away, the first time only.
    void end();

  private:
    std::optional<std::string> status_;
    bool up_ = true;
};

// Among a call's arguments, in the place of the operation's progress callback: the fraction done
// shows in the call's HUD (withHud) while it is up.
//
//     requests().call(&ImResourceService::download, service, url, path, kHudProgress,
//                     whenDone([this] { startPlay(); }).withHud());
struct HudProgress {};
inline constexpr HudProgress kHudProgress{};

// What a screen shows around a messaging client call, besides its own handling and the error
// toasts: the app-wide activity HUD until the completion, and the success toast.
class CallOutcome {
  public:
    // When the call leaves: the HUD, when asked for (none otherwise).
    std::shared_ptr<CallHud> started() const;
    // Whether the HUD also goes when the screen's life ends before the completion.
    bool hudGoesWithScreen() const { return hudGoesWithScreen_; }
    // While the screen lives: the success toast.
    void succeeded(ui::ViewController& screen) const;

  private:
    template <class, class, class>
    friend class CallHandling;

    bool hud_ = false;
    bool hudGoesWithScreen_ = false;
    std::optional<std::string> hudStatus_;
    std::optional<std::string> successToast_;
    ToastPlace successPlace_ = ToastPlace::Centre;
    double successSeconds_ = kScreenToastSeconds;
};

namespace callhandling {
template <class Error, class Argument>
constexpr bool isError = std::is_same_v<std::decay_t<Argument>, std::optional<Error>>;

// The argument as a one-element tuple, or none for the error.
template <class Error, class Argument>
auto valueOf(const Argument& argument) {
    if constexpr (isError<Error, Argument>) {
        return std::tuple<>();
    } else {
        return std::tuple<const Argument&>(argument);
    }
}

template <class Handler, class Values>
struct takesValues;
template <class Handler, class... Values>
struct takesValues<Handler, std::tuple<Values...>> : std::is_invocable<Handler, Values...> {};

template <class TextOf, class Error, class Values>
struct takesErrorAndValues;
template <class TextOf, class Error, class... Values>
struct takesErrorAndValues<TextOf, Error, std::tuple<Values...>>
    : std::is_invocable<TextOf, const Error&, Values...> {};

// The error's code in place of each "%zd" of `text` (for an error that has a code).
std::string withCode(const std::string& text, long long code);

// A fixed error toast: its "%zd" is the error's code.
struct FixedText {
    std::string text;
    template <class Error>
    std::string operator()(const Error& error) const {
        if constexpr (requires { error.code; }) {
            return withCode(text, static_cast<long long>(error.code));
        } else {
            return text;
        }
    }
};

// One error toast: its text made from the error (and the completion's other values, for a text
// function that takes them), and its place.
template <class TextOf>
struct ErrorToast {
    TextOf textOf;
    ToastPlace place;
    double seconds;
};

inline std::optional<std::string> asShown(std::string text) {
    return text;
}
inline std::optional<std::string> asShown(std::optional<std::string> text) {
    return text;
}
}  // namespace callhandling

// What happens with the completion of one messaging client call: the screen's handler for
// success, and the outcome's HUD and toasts. Made by whenDone; the options chain:
//
//     whenDone([this] { reloadMembers(); }).withHud().toastOnError("邀请失败")
//
// `Error` is the type of the completion's error (an std::optional<Error> among its arguments);
// `ErrorToasts` the toasts given for a failure, in order.
template <class Handler, class Error = ImError, class ErrorToasts = std::tuple<>>
class CallHandling {
  public:
    explicit CallHandling(Handler handler) : handler_(std::move(handler)) {}

    // The activity HUD from the call until its completion, showing `status` when given.
    CallHandling withHud(std::optional<std::string> status = std::nullopt) && {
        outcome_.hud_ = true;
        outcome_.hudStatus_ = std::move(status);
        return std::move(*this);
    }
    // The HUD goes at the completion or when the screen's life ends, whichever is first: for a
    // screen the user closes to give the call up (the completion still shows nothing then).
    CallHandling hudGoesWithScreen() && {
        outcome_.hudGoesWithScreen_ = true;
        return std::move(*this);
    }
    // A toast when the call fails, after the error handler, at `place` for `seconds`; a "%zd"
    // in it is the error's code. Given more than once, each shows, in order.
    auto toastOnError(std::string text, ToastPlace place = ToastPlace::Centre,
                      double seconds = kScreenToastSeconds) && {
        return std::move(*this).withErrorToast(callhandling::FixedText{std::move(text)}, place, seconds);
    }
    // A toast when the call fails, its text made by `textOf(error)` or, for a text that needs
    // them, `textOf(error, values...)` with the completion's other arguments. `textOf` may answer
    // an std::optional<std::string>: none shows nothing.
    template <class TextOf>
    requires(!std::is_convertible_v<TextOf, std::string>) auto toastOnError(
        TextOf textOf, ToastPlace place = ToastPlace::Centre, double seconds = kScreenToastSeconds) && {
        return std::move(*this).withErrorToast(std::move(textOf), place, seconds);
    }
    // The toast when the call went through, before the handler runs, at `place` for `seconds`;
    // none for a call whose success shows nothing only sometimes.
    CallHandling toastOnSuccess(std::optional<std::string> text, ToastPlace place = ToastPlace::Centre,
                                double seconds = kScreenToastSeconds) && {
        outcome_.successToast_ = std::move(text);
        outcome_.successPlace_ = place;
        outcome_.successSeconds_ = seconds;
        return std::move(*this);
    }
    // Runs with the error when the call fails, before the toasts.
    CallHandling onError(std::function<void(const Error&)> handler) && {
        onError_ = std::move(handler);
        return std::move(*this);
    }

    const CallOutcome& outcome() const { return outcome_; }

    // The completion as the screen reads it, run on the main thread while `screen` lives: the
    // error (wherever the completion carries it) fails the call, else the handler gets the
    // completion's other arguments (or none, when it takes none).
    auto completionBlock(ui::ViewController& screen) const {
        return [screen = &screen, handler = handler_, outcome = outcome_, onError = onError_,
                toasts = errorToasts_](const auto&... arguments) {
            read(*screen, handler, outcome, onError, toasts, arguments...);
        };
    }

  private:
    template <class, class, class>
    friend class CallHandling;

    template <class TextOf>
    auto withErrorToast(TextOf textOf, ToastPlace place, double seconds) && {
        using More = decltype(std::tuple_cat(std::declval<ErrorToasts>(),
                                             std::declval<std::tuple<callhandling::ErrorToast<TextOf>>>()));
        return CallHandling<Handler, Error, More>(
            std::move(handler_), std::move(outcome_), std::move(onError_),
            std::tuple_cat(std::move(errorToasts_), std::tuple<callhandling::ErrorToast<TextOf>>(
                                                        {std::move(textOf), place, seconds})));
    }

    CallHandling(Handler handler, CallOutcome outcome, std::function<void(const Error&)> onError,
                 ErrorToasts toasts)
        : handler_(std::move(handler)),
          outcome_(std::move(outcome)),
          onError_(std::move(onError)),
          errorToasts_(std::move(toasts)) {}

    template <class... Arguments>
    static void read(ui::ViewController& screen, const Handler& handler, const CallOutcome& outcome,
                     const std::function<void(const Error&)>& onError, const ErrorToasts& toasts,
                     const Arguments&... arguments) {
        static_assert((0 + ... + int(callhandling::isError<Error, Arguments>)) == 1,
                      "a messaging completion carries one error");
        const std::optional<Error>* error = nullptr;
        (
            [&] {
                if constexpr (callhandling::isError<Error, Arguments>) {
                    error = &arguments;
                }
            }(),
            ...);
        auto values = std::tuple_cat(callhandling::valueOf<Error>(arguments)...);
        if (*error) {
            if (onError) {
                onError(**error);
            }
            std::apply([&](const auto&... toast) { (showErrorToast(screen, toast, **error, values), ...); },
                       toasts);
            return;
        }
        outcome.succeeded(screen);
        if constexpr (callhandling::takesValues<const Handler&, decltype(values)>::value) {
            std::apply(handler, values);
        } else {
            handler();
        }
    }

    template <class TextOf, class Values>
    static void showErrorToast(ui::ViewController& screen, const callhandling::ErrorToast<TextOf>& toast,
                               const Error& error, const Values& values) {
        std::optional<std::string> text;
        if constexpr (callhandling::takesErrorAndValues<const TextOf&, Error, Values>::value &&
                      std::tuple_size_v < Values >> 0) {
            text = callhandling::asShown(
                std::apply([&](const auto&... value) { return toast.textOf(error, value...); }, values));
        } else {
            text = callhandling::asShown(toast.textOf(error));
        }
        if (text) {
            showScreenToast(screen, *text, toast.place, toast.seconds);
        }
    }

    Handler handler_;
    CallOutcome outcome_;
    std::function<void(const Error&)> onError_;
    ErrorToasts errorToasts_;
};

// For a messaging client call: runs `handler(values...)` with the completion's arguments other
// than the error when the call went through, or `handler()` for a handler that takes none.
template <class Handler>
auto whenDone(Handler handler) {
    return CallHandling<Handler>(std::move(handler));
}

// The same for a completion whose error is of another type than the messaging client's: its
// argument is an std::optional<Error> (the demo server's registration, for one):
//
//     whenDone<KOVADemoError>([this] { signIn(); }).toastOnError("注册失败")
template <class Error, class Handler>
auto whenDone(Handler handler) {
    return CallHandling<Handler, Error>(std::move(handler));
}

// A call whose outcome is only what the options show.
inline auto whenDone() {
    return whenDone([] {});
}

template <class Error>
auto whenDone() {
    return whenDone<Error>([] {});
}

}  // namespace parlivo
