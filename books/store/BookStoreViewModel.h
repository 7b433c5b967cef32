#pragma once

#include "platform/core/Value.h"

namespace parlivo {

// The earlier catalogue's companion model: books by category, empty until filled. The screen
// does not use it.
class BookStoreViewModel {
  public:
    Value& dicBooksInCategory() { return dicBooksInCategory_; }
    const Value& dicBooksInCategory() const { return dicBooksInCategory_; }

  private:
    Value dicBooksInCategory_ = Value::object();
};

}  // namespace parlivo
