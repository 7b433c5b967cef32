#include "messaging/rooms/directory/KOVADemoService.h"

#include "messaging/rooms/directory/KOVADemoReply.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Timer.h"
#include "platform/im/ImClient.h"
#include "platform/net/HttpClient.h"

namespace parlivo {

namespace {

KOVADemoError passedOn(const HttpError& error) {
    return KOVADemoError{error.domain, error.code, error.description};
}

// One task on its way: the first outcome (reply, failure or time-out) reaches the task, and
// whatever comes after it is dropped.
struct Run {
    std::shared_ptr<KOVADemoServiceTask> task;
    std::shared_ptr<HttpTask> request;
    std::shared_ptr<Timer> timer;

    void finish(const std::optional<Value>& reply, const std::optional<KOVADemoError>& error) {
        if (!task) {
            return;
        }
        if (timer) {
            timer->invalidate();
        }
        const auto finished = std::move(task);
        finished->onGetResponse_error(reply, error);
    }
};

}  // namespace

KOVADemoService::KOVADemoService() {
    HttpClientConfiguration configuration;
    // The time-out is the clock's (kTimeoutSeconds); the client's own idle limit lies beyond it.
    configuration.timeoutSeconds = 2 * kTimeoutSeconds;
    // Whatever the server calls its reply, the body is read as JSON.
    configuration.acceptableContentTypes = {};
    // A server of others: a few redirects on its own host and port, and a bounded reply.
    configuration.redirects = kSameHostRedirects;
    configuration.maxBodyBytes = kMaxReplyBytes;
    client_ = std::make_unique<HttpClient>(std::move(configuration));
}

KOVADemoService::~KOVADemoService() = default;

std::shared_ptr<KOVADemoService> KOVADemoService::sharedService() {
    return SingleInstance<KOVADemoService>::get();
}

void KOVADemoService::fetchDemoChatrooms(KOVADemoFetchChatroomTask::Handler handler) {
    runTask(std::make_shared<KOVADemoFetchChatroomTask>(std::move(handler)));
}

void KOVADemoService::registerUser_completion(KOVARegisterData data,
                                              KOVADemoRegisterTask::Handler completion) {
    runTask(std::make_shared<KOVADemoRegisterTask>(std::move(data), std::move(completion)));
}

void KOVADemoService::runTask(const std::shared_ptr<KOVADemoServiceTask>& task) {
    if (!ImClient::instance()->isUsingDemoAppKey()) {
        task->onGetResponse_error(std::nullopt,
                                  KOVADemoError{kKOVADemoErrorDomain, -1, "use your own app server"});
        return;
    }
    auto run = std::make_shared<Run>();
    run->task = task;
    run->request = client_->send(
        task->taskRequest(),
        [run](const std::shared_ptr<HttpTask>& request, const HttpReply& reply) {
            const auto response = request->response();
            const int status = response ? response->statusCode : 0;
            const auto* body = std::get_if<Value>(&reply);
            if (status != 200) {
                run->finish(std::nullopt, KOVADemoError{kKOVADemoErrorDomain, status, ""});
            } else if (body == nullptr || body->is_null()) {
                run->finish(std::nullopt, kovademo::invalidData());
            } else {
                run->finish(*body, std::nullopt);
            }
        },
        [run](const std::shared_ptr<HttpTask>&, const HttpError& error) {
            // A status outside 200-299 is the server's answer, reported with its code rather
            // than as a loading error (or, as it once was, as no error at all).
            const int status = error.statusCode();
            if (status != 0 && status != 200) {
                run->finish(std::nullopt, KOVADemoError{kKOVADemoErrorDomain, status, ""});
            } else {
                run->finish(std::nullopt, passedOn(error));
            }
        });
    run->timer = Timer::scheduled(kTimeoutSeconds, false, [run](Timer&) {
        const auto request = run->request;
        run->finish(std::nullopt,
                    KOVADemoError{kHttpErrorDomain, kHttpErrorTimedOut, "The request timed out."});
        request->cancel();
    });
}

}  // namespace parlivo
