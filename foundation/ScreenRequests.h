#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/MessagingCallHandling.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"

namespace parlivo {

namespace ui {
class ViewController;
}

// How the success block of an endpoint is read (see whenAccepted, whenReceived, whenAnswered).
enum class ReplyReading { Accepted, Received, Answered };

// Whether a PlainSuccess reply is a refusal: a message that is not blank. Nothing or a blank
// text means the server accepted.
inline bool isRefusalMessage(const std::optional<std::string>& reply) {
    return reply && !text::isBlank(*reply);
}

// What a screen does when a request did not succeed, besides the screen's own handling: the
// refusal's server message, or the failure tip, as a HUD tip over the screen (or an alert).
class FailureHandling {
  public:
    // The server refused: its message (none for the replies that carry no message).
    void refused(ui::ViewController& screen, const std::optional<std::string>& message) const;
    // No usable answer came (no connection, an error status).
    void unanswered(ui::ViewController& screen) const;
    // The network service kept the reply from the screen (an expired session's sign-in prompt
    // took its place): the screen's failure handlers run, so it may send again, with no tip
    // over the prompt; nothing runs for a screen that stays as the request left it.
    void dropped() const;
    bool wanted() const { return !wanted_ || wanted_(); }

  private:
    template <ReplyReading, class>
    friend class ReplyHandling;

    void show(ui::ViewController& screen, const std::optional<std::string>& text) const;
    void runFailureHandlers() const;

    std::optional<std::string> tip_;
    std::optional<std::string> refusalTip_;
    std::function<void()> onFailure_;
    std::function<void()> onNoAnswer_;
    std::function<bool()> wanted_;
    bool inAlert_ = false;
    bool quietRefusal_ = false;
    bool untouchedWhenWithheld_ = false;
};

namespace replyreading {
template <class T>
constexpr bool isOptional = false;
template <class T>
constexpr bool isOptional<std::optional<T>> = true;
}  // namespace replyreading

// What happens with the reply of one request: the screen's handler for success, and the
// failure handling. Made by whenAccepted, whenReceived or whenAnswered; the options chain:
//
//     whenAccepted([this] { showSuccessTips("修改成功"); }).orTip("服务器未知错误，修改失败")
template <ReplyReading Reading, class Handler>
class ReplyHandling {
  public:
    explicit ReplyHandling(Handler handler) : handler_(std::move(handler)) {}

    // The tip when no answer came (no connection, an error status); without it, none.
    ReplyHandling orTip(std::string tip) && {
        failure_.tip_ = std::move(tip);
        return std::move(*this);
    }
    // The tip for a refusal, in place of the server's message; for the replies that carry no
    // message (an optional reply that came empty) the only one. Without it a refusal shows
    // its message, when it has one.
    ReplyHandling refusalTip(std::string tip) && {
        failure_.refusalTip_ = std::move(tip);
        return std::move(*this);
    }
    // A refusal shows nothing (its handlers still run): for a list that keeps its rows quietly.
    ReplyHandling quietRefusal() && {
        failure_.quietRefusal_ = true;
        return std::move(*this);
    }
    // Runs on a refusal and when no answer came (also when the reply never reached the
    // screen, unless untouchedWhenWithheld), before the tip (so it may hide a loading HUD). Given twice, both
    // run, in order.
    ReplyHandling onFailure(std::function<void()> handler) && {
        failure_.onFailure_ = chained(std::move(failure_.onFailure_), std::move(handler));
        return std::move(*this);
    }
    // A reply the network service keeps from the screen runs no handler: the screen stays as
    // the request left it (a send button still disabled) until the user acts again.
    ReplyHandling untouchedWhenWithheld() && {
        failure_.untouchedWhenWithheld_ = true;
        return std::move(*this);
    }
    // Runs only when no answer came, before the tip.
    ReplyHandling onNoAnswer(std::function<void()> handler) && {
        failure_.onNoAnswer_ = chained(std::move(failure_.onNoAnswer_), std::move(handler));
        return std::move(*this);
    }
    // The server's message and the tip are the title of an alert with "确定", not a HUD tip.
    ReplyHandling inAlert() && {
        failure_.inAlert_ = true;
        return std::move(*this);
    }
    // A reply that arrives while `wanted` answers false is dropped whole: no handler, no tip.
    // For a reply that a later request has made stale.
    ReplyHandling whileWanted(std::function<bool()> wanted) && {
        failure_.wanted_ = std::move(wanted);
        return std::move(*this);
    }

    // The endpoint's success block, run on the main thread while `screen` lives.
    auto successBlock(ui::ViewController& screen) const {
        return [screen = &screen, handler = handler_, failure = failure_](const auto& reply) {
            if (failure.wanted()) {
                read(*screen, handler, failure, reply);
            }
        };
    }
    // The endpoint's failure block (ErrorBlock and its kin).
    auto failureBlock(ui::ViewController& screen) const {
        return [screen = &screen, failure = failure_](const auto&) {
            if (failure.wanted()) {
                failure.unanswered(*screen);
            }
        };
    }
    // Runs when the endpoint let go of both blocks without calling either.
    auto droppedBlock() const {
        return [failure = failure_] {
            if (failure.wanted()) {
                failure.dropped();
            }
        };
    }

  private:
    template <class Reply>
    static void read(ui::ViewController& screen, const Handler& handler, const FailureHandling& failure,
                     const Reply& reply) {
        if constexpr (Reading == ReplyReading::Accepted) {
            static_assert(std::is_same_v<Reply, std::optional<std::string>>,
                          "whenAccepted is for PlainSuccess");
            if (isRefusalMessage(reply)) {
                failure.refused(screen, *reply);
                return;
            }
            handler();
        } else if constexpr (Reading == ReplyReading::Received) {
            if constexpr (replyreading::isOptional<Reply>) {
                if (!reply) {
                    failure.refused(screen, std::nullopt);
                    return;
                }
                handler(*reply);
            } else {
                if (const auto* message = std::get_if<std::string>(&reply)) {
                    failure.refused(screen, *message);
                    return;
                }
                handler(std::get<0>(reply));
            }
        } else {
            handler(reply);
        }
    }

    static std::function<void()> chained(std::function<void()> first, std::function<void()> second) {
        if (!first) {
            return second;
        }
        return [first = std::move(first), second = std::move(second)] {
            first();
            second();
        };
    }

    Handler handler_;
    FailureHandling failure_;
};

// For a PlainSuccess (nothing: accepted; a message: refused): runs `handler()` when the server
// accepted, else shows its message.
template <class Handler>
auto whenAccepted(Handler handler) {
    return ReplyHandling<ReplyReading::Accepted, Handler>(std::move(handler));
}

// For a model or a message (ModelOrMessage, ModelSuccess): runs `handler(model)` with the model
// as it came (a ModelSuccess model may be null); a message is a refusal and shows. For an
// optional reply (a list, a text, an address): runs `handler(value)` when there is one; none is
// a refusal without a message. A PlainSuccess takes whenAccepted, never this.
template <class Handler>
auto whenReceived(Handler handler) {
    return ReplyHandling<ReplyReading::Received, Handler>(std::move(handler));
}

// Runs `handler(reply)` with the success block's reply as it came, for a screen that reads it
// itself; failures still go through the failure handling.
template <class Handler>
auto whenAnswered(Handler handler) {
    return ReplyHandling<ReplyReading::Answered, Handler>(std::move(handler));
}

// Watches the two blocks of one request: when the endpoint lets go of both without calling
// either (the network service answered an expired session with the sign-in prompt, or dropped
// the request), it tells the screen, so that a screen waiting for the reply does not wait for
// ever. The blocks may be called and let go on any thread.
class ReplyWatch {
  public:
    // `dropped` is the screen's callback (ScreenRequests::callback): on the main thread, and
    // only while the screen lives.
    explicit ReplyWatch(std::function<void()> dropped) : dropped_(std::move(dropped)) {}
    ReplyWatch(const ReplyWatch&) = delete;
    ReplyWatch& operator=(const ReplyWatch&) = delete;
    ~ReplyWatch();

    // `block` marking the reply as answered when it is called.
    template <class Block>
    static auto watching(std::shared_ptr<ReplyWatch> watch, Block block) {
        return [watch = std::move(watch), block = std::move(block)](auto&&... arguments) {
            watch->answered_ = true;
            block(std::forward<decltype(arguments)>(arguments)...);
        };
    }

  private:
    std::function<void()> dropped_;
    std::atomic<bool> answered_{false};
};

// A screen's request sender, `requests()` of every screen (BaseViewController, or any other
// screen through WithScreenRequests). It sends a request of an endpoint family, or calls the
// messaging client, with the screen's reply handling: the callbacks run on the main thread,
// after the current turn, and only while the screen lives, so they may use `this`. For an
// endpoint, a refusal shows the server's message and a failure the given tip, so a screen
// writes what happens on success:
//
//     requests().send(NetworkServiceUser::requestChangePsdWithOldPsd_newPsd_success_failure,
//                     oldPassword, newPassword,
//                     whenAccepted([this] { confirmSignOut(); }).orTip("服务器未知错误，修改失败"));
//
// For a messaging client call (or any service whose completion carries an std::optional error),
// the activity HUD and its status, the toasts, their places and how long they show are options
// of the handling (foundation/MessagingCallHandling.h), so a screen writes none by hand:
//
//     requests().call(&ImTeamService::addUsers, ImClient::instance()->teamService(), users, teamId, "",
//                     whenDone([this] { reloadMembers(); }).withHud().toastOnError("邀请失败"));
//
// `keepingScreen()` is the exception: the screen lives until the reply has been handled, for
// a reply whose outcome must show even after the user has left; say why beside it.
class ScreenRequests {
  public:
    explicit ScreenRequests(ui::ViewController& screen) : screen_(&screen) {}

    // The same sender, keeping the screen alive until each reply has been handled.
    ScreenRequests keepingScreen() const;

    // Calls `endpoint(arguments..., successBlock, failureBlock)`: the last argument given is
    // the reply handling, the others go to the endpoint before its two blocks. A reply that
    // never reaches the screen runs its failure handlers (without a tip).
    template <class Endpoint, class... ArgumentsThenReply>
    void send(Endpoint&& endpoint, ArgumentsThenReply&&... argumentsThenReply) const {
        static_assert(sizeof...(ArgumentsThenReply) >= 1, "the reply handling comes last");
        sendSplit(endpoint, std::forward_as_tuple(std::forward<ArgumentsThenReply>(argumentsThenReply)...),
                  std::make_index_sequence<sizeof...(ArgumentsThenReply) - 1>{});
    }

    // Calls `operation(arguments..., completion)` of the messaging client (a member function
    // with its service first, as std::invoke takes it): the last argument given is the call's
    // handling (whenDone), the others go to the operation before its completion.
    template <class Operation, class... ArgumentsThenHandling>
    void call(Operation&& operation, ArgumentsThenHandling&&... argumentsThenHandling) const {
        static_assert(sizeof...(ArgumentsThenHandling) >= 1, "the call's handling comes last");
        callSplit(operation,
                  std::forward_as_tuple(std::forward<ArgumentsThenHandling>(argumentsThenHandling)...),
                  std::make_index_sequence<sizeof...(ArgumentsThenHandling) - 1>{});
    }

    // Any other callback of the screen's (a service that is not an endpoint family): on the
    // main thread, while the screen lives (or kept, after keepingScreen()).
    template <class Callback>
    auto callback(Callback handler) const {
        return weakCallbackOnMain(owner(),
                                  [kept = kept_, handler = std::move(handler)](auto&&... args) mutable {
                                      handler(std::forward<decltype(args)>(args)...);
                                  });
    }

    // Runs `work` on the main thread after the current turn while the screen lives: how a
    // manager's report from its own queue reaches the screen.
    void onMain(std::function<void()> work) const { callback(std::move(work))(); }

    // Runs `step` on the main thread once the Clock has moved `seconds` on, if the screen
    // still lives then (or kept): a screen's delayed step or time-out.
    void after(double seconds, std::function<void()> step) const;

    // A toast over the screen, at once, for an outcome that is no request's (a check of what
    // the user typed, the peer's answer, a file that could not be written): at `place` for
    // `seconds`, as a call's toasts show.
    void toast(const std::string& text, ToastPlace place = ToastPlace::Centre,
               double seconds = kScreenToastSeconds) const;
    // A toast for an outcome that comes later, over the view `place` names now: for an outcome
    // that arrives once the screen has left its stack, shown where the stack still is (nothing
    // once that view has gone).
    std::function<void(const std::string&)> toastPlacedNow(ToastPlace place,
                                                           double seconds = kScreenToastSeconds) const;

    // The activity HUD, showing `status` when given, for a wait that is no call of the screen's
    // (a page its kit fetches): up until its end(), until it is let go, or until the end of the
    // screen's life.
    std::shared_ptr<CallHud> showHud(std::optional<std::string> status = std::nullopt) const;

  private:
    template <class Endpoint, class Tuple, std::size_t... Index>
    void sendSplit(Endpoint& endpoint, Tuple&& all, std::index_sequence<Index...>) const {
        const auto& reply = std::get<sizeof...(Index)>(all);
        auto watch = std::make_shared<ReplyWatch>(callback(reply.droppedBlock()));
        std::invoke(endpoint, std::get<Index>(std::move(all))...,
                    ReplyWatch::watching(watch, callback(reply.successBlock(*screen_))),
                    ReplyWatch::watching(watch, callback(reply.failureBlock(*screen_))));
    }

    template <class Operation, class Tuple, std::size_t... Index>
    void callSplit(Operation& operation, Tuple&& all, std::index_sequence<Index...>) const {
        const auto& handling = std::get<sizeof...(Index)>(all);
        const CallOutcome& outcome = handling.outcome();
        auto hud = outcome.started();
        if (hud && outcome.hudGoesWithScreen()) {
            life_->hold(hud);
        }
        // The HUD goes whatever has become of the screen; the rest happens only while it lives.
        // (Copied, not moved: the arguments may be made in any order.)
        std::invoke(operation, passing(std::get<Index>(std::move(all)), hud)...,
                    [hud, onScreen = callback(handling.completionBlock(*screen_))](const auto&... arguments) {
                        if (hud) {
                            hud->end();
                        }
                        onScreen(arguments...);
                    });
    }

    // An argument of a call as the operation takes it: kHudProgress becomes the call's HUD's
    // progress.
    template <class Argument>
    static decltype(auto) passing(Argument&& argument, const std::shared_ptr<CallHud>& hud) {
        if constexpr (std::is_same_v<std::decay_t<Argument>, HudProgress>) {
            return [hud](float fraction) {
                if (hud) {
                    hud->showProgress(fraction);
                }
            };
        } else {
            return std::forward<Argument>(argument);
        }
    }

    // What ends with the screen's life: the HUDs that go with it. Shared by the copies of the
    // screen's sender; the screen's own outlives the others.
    class ScreenLife {
      public:
        ScreenLife() = default;
        ScreenLife(const ScreenLife&) = delete;
        ScreenLife& operator=(const ScreenLife&) = delete;
        ~ScreenLife();
        void hold(const std::shared_ptr<CallHud>& hud);

      private:
        std::vector<std::weak_ptr<CallHud>> huds_;
    };

    std::weak_ptr<const void> owner() const;

    ui::ViewController* screen_;
    std::shared_ptr<ScreenLife> life_ = std::make_shared<ScreenLife>();
    std::shared_ptr<const void> kept_;  // set by keepingScreen()
};

}  // namespace parlivo
