#pragma once

#include <cstdint>
#include <memory>

#include "messaging/rooms/directory/KOVADemoFetchChatroomTask.h"
#include "messaging/rooms/directory/KOVADemoRegisterTask.h"

namespace parlivo {

class HttpClient;

// Sends the tasks of the chat-room directory server, only while the messaging client uses one
// of the service's sample app keys. Everything runs on the main thread.
class KOVADemoService {
  public:
    // A reply not come after this many seconds on the clock fails the task with a time-out.
    static constexpr double kTimeoutSeconds = 30;
    // The directory's replies are a few lists of rooms: a longer one fails the task with the
    // client's error (kHttpErrorDataLengthExceedsMaximum).
    static constexpr std::int64_t kMaxReplyBytes = 1 << 20;

    KOVADemoService();
    ~KOVADemoService();

    static std::shared_ptr<KOVADemoService> sharedService();

    void fetchDemoChatrooms(KOVADemoFetchChatroomTask::Handler handler);
    void registerUser_completion(KOVARegisterData data, KOVADemoRegisterTask::Handler completion);
    // Without a sample app key the task hears (-1 "use your own app server") before this
    // returns, and nothing is sent. Otherwise it hears the decoded reply of a status 200, or
    // the error: the loading error, the time-out (-1001), the status as the code of an error,
    // -1 "invalid data" for an empty body, the decoding error. The task is kept until then.
    void runTask(const std::shared_ptr<KOVADemoServiceTask>& task);

  private:
    std::unique_ptr<HttpClient> client_;
};

}  // namespace parlivo
