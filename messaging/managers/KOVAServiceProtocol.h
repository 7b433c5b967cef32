#pragma once

namespace parlivo {

// What a per-account service hears about; every operation is optional.
class KOVAServiceProtocol {
  public:
    virtual ~KOVAServiceProtocol() = default;

    virtual void onCleanData() {}
    virtual void onReceiveMemoryWarning() {}
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
    virtual void onAppWillTerminate() {}
};

// An operation of the protocol, as the service registry delivers it.
using KOVAServiceSelector = void (KOVAServiceProtocol::*)();

}  // namespace parlivo
