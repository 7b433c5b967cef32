#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "study/ResourceDataUtil.h"

namespace parlivo {

// The picture of every page position of a book, in the order of
// ResourceDataUtil::getImageFilePathWithBookDataXml_withBookId, each found in its page's layout
// the first time it is asked for and kept from then on: opening a book reads no layout. Asked
// for while a page's files are in scope (BookFileCache), a picture comes from the parse the
// page's readers share. Used on the main thread.
class PagePictures {
  public:
    // Finds each picture as it is reached.
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        const_iterator() = default;
        const_iterator(const PagePictures* pictures, std::size_t position)
            : pictures_(pictures), position_(position) {}
        reference operator*() const { return pictures_->at(position_); }
        pointer operator->() const { return &pictures_->at(position_); }
        const_iterator& operator++() {
            ++position_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++position_;
            return before;
        }
        bool operator==(const const_iterator& other) const = default;

      private:
        const PagePictures* pictures_ = nullptr;
        std::size_t position_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string;

    PagePictures() = default;
    PagePictures(const ModelBookDataXml& bookDataXml, std::string bookId);

    std::size_t size() const { return pages_.size(); }
    bool empty() const { return pages_.empty(); }
    // The position's picture path, or "no data"; std::out_of_range past the last position.
    const std::string& at(std::size_t position) const;
    const std::string& back() const { return at(size() - 1); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    std::string bookId_;
    std::vector<ResourceDataUtil::PageOfPosition> pages_;
    // Sized once with the pages, so that a reference handed out stays valid.
    mutable std::vector<std::optional<std::string>> pictures_;
};

}  // namespace parlivo
