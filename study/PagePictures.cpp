/*
 * Looks up page pictures by position on demand and remembers each result, "no data" included, so a
 * position is looked up once.
 */
#include "study/PagePictures.h"

#include <stdexcept>

namespace parlivo {

PagePictures::PagePictures(const ModelBookDataXml& bookDataXml, std::string bookId)
    : bookId_(std::move(bookId)),
      pages_(ResourceDataUtil::pagesOfPositions(bookDataXml)),
      pictures_(pages_.size()) {}

const std::string& PagePictures::at(std::size_t position) const {
    // back() on an empty book lands here too, as 0 - 1 wraps to the largest size_t.
    if (position >= pages_.size()) {
        throw std::out_of_range("page position " + std::to_string(position) + " of " +
                                std::to_string(pages_.size()));
    }
    auto& picture = pictures_[position];
    if (!picture) {
        picture = ResourceDataUtil::pictureOfPage(pages_[position], bookId_);
    }
    return *picture;
}

}  // namespace parlivo
