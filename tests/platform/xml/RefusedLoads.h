#pragma once

#include <libxml/parserInternals.h>

namespace parlivo::testing {

// While alive, replaces libxml2's loader of external resources (DTDs, entities) by one that
// counts the attempts and loads nothing, so a test can show that nothing was even tried.
class RefusedLoads {
  public:
    RefusedLoads() : previous_(xmlGetExternalEntityLoader()) {
        count_ = 0;
        xmlSetExternalEntityLoader(refuse);
    }
    ~RefusedLoads() { xmlSetExternalEntityLoader(previous_); }
    RefusedLoads(const RefusedLoads&) = delete;
    RefusedLoads& operator=(const RefusedLoads&) = delete;

    int count() const { return count_; }

  private:
    static xmlParserInputPtr refuse(const char*, const char*, xmlParserCtxtPtr) {
        ++count_;
        return nullptr;
    }

    static inline int count_ = 0;
    xmlExternalEntityLoader previous_;
};

}  // namespace parlivo::testing
