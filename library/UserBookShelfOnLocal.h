#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

// The state of a book's package on the device.
enum BookPackageState : std::uint64_t {
    BookPackageStatePresent = 1,      // the book's folder exists
    BookPackageStateMissing = 2,      //
    BookPackageStateDownloading = 3,  // no folder, but a download of the book is recorded
};

// Whether a book of a shelf can be opened.
enum ShelfBookCheck : std::uint64_t {
    ShelfBookCheckReady = 0,
    ShelfBookCheckNotYetDownloaded = 1,  // a download of the book is recorded
    ShelfBookCheckPackageMissing = 2,    // not on the device, or not on the signed-out shelf
};

// One book on one user's shelf: a shelf row joined with the device book row. Never stored.
struct UserBookShelfOnLocal {
    std::string bookId;
    std::string bookCode;
    std::string bookName;
    std::string bookCachePath;  // empty while the package is missing
    std::string bookCover;
    std::string bookUnits;  // module names separated by ","
    double timeStampDownload = 0;
    std::int32_t userId = 0;
    double lastReadTime = 0;
    std::int32_t lastReadPage = 0;
    std::uint64_t bookState = BookPackageStateMissing;
};

}  // namespace parlivo
