#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

class ModelBookStoreUser;

// The shelf logic of the whole system: class operations only, no state. The login user is the
// one held by ConfigGlobal (user 0 while nobody is signed in).
class UtilBooksOnLocal {
  public:
    // Reading position of the login user's shelf rows of a book. A page below 0 and a time
    // below 1.0 are "not known" and leave the stored value.
    static void updateBookStoreUserInfoOfStateReadWithBookId_lastReadTime(const std::string& bookId,
                                                                          double lastReadTime);
    static void updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage(const std::string& bookId,
                                                                          std::int32_t lastReadPage);
    static void updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage_lastReadTime(
        const std::string& bookId, std::int32_t lastReadPage, double lastReadTime);
    static void updatedBookOfUserInfoWithBookId_lastReadPage_lastReadTime(const std::string& bookId,
                                                                          std::int32_t lastReadPage,
                                                                          double lastReadTime);
    static void updateBookStoreUser_lastReadPage_lastReadTime(const ModelBookStoreUser& row,
                                                              std::int32_t lastReadPage, double lastReadTime);
};

}  // namespace parlivo
