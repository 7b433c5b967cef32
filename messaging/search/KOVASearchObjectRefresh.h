#pragma once

namespace parlivo {

class KOVASearchLocalHistoryObject;

// A search list's cell: shows its row object.
class KOVASearchObjectRefresh {
  public:
    virtual ~KOVASearchObjectRefresh() = default;
    virtual void refresh(const KOVASearchLocalHistoryObject& object) = 0;
};

}  // namespace parlivo
