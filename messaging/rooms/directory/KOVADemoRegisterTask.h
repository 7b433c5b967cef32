#pragma once

#include <functional>
#include <optional>
#include <string>

#include "messaging/rooms/directory/KOVADemoServiceTask.h"
#include "messaging/rooms/directory/KOVARegisterData.h"

namespace parlivo {

// The registration of a test account. The handler gets the error (none on success) and the
// server's "errmsg", "unknown error" when the reply was no JSON object.
class KOVADemoRegisterTask : public KOVADemoServiceTask {
  public:
    using Handler = std::function<void(const std::optional<KOVADemoError>& error,
                                       const std::optional<std::string>& errorMsg)>;

    KOVADemoRegisterTask(KOVARegisterData data, Handler handler)
        : data(std::move(data)), handler(std::move(handler)) {}

    // A form body, each value percent-encoded: an account, token or nickname holding "&", "="
    // or "+" cannot cut a field short or add one.
    HttpRequest taskRequest() const override;
    void onGetResponse_error(const std::optional<Value>& reply,
                             const std::optional<KOVADemoError>& error) override;

    const KOVARegisterData data;
    const Handler handler;
};

}  // namespace parlivo
