#pragma once

#include <string>

namespace parlivo {

// What the earlier book panel asks its owner to do; every operation is optional.
class BookInfoViewDelegate {
  public:
    virtual ~BookInfoViewDelegate() = default;

    virtual void downloadBookWithId(const std::string& bookId) { (void)bookId; }
    virtual void studyBookWithId(const std::string& bookId) { (void)bookId; }
    virtual void downLoadTaskPause() {}
    virtual void downLoadTaskResume() {}
};

}  // namespace parlivo
