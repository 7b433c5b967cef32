/*
 * Loads one book's description, pictures and module lists at construction, then follows the page
 * on show. Each page change goes through followPageAtPosition, which resets the page state and
 * derives the names that the per-page readers and the login check depend on. The readers share one
 * cache of files, kept for a single page at a time and dropped when the page or the book code
 * changes. That cache is changed even by const methods, so constness does not make calls from
 * several threads possible.
 */
#include "study/BookStudyViewModel.h"

#include <algorithm>
#include <limits>

#include "account/UtilLoginMethod.h"
#include "library/BookPackageFiles.h"
#include "platform/core/Text.h"
#include "platform/core/TextOccurrences.h"

namespace parlivo {
namespace {

// The counts come from book.xml as written; sums of them must not overflow.
std::int32_t saturated(std::int64_t value) {
    // A sum of 2147483650 becomes 2147483647 instead of wrapping to a negative count.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// More positions than any real book has: such a description is damaged, and listing its
// pictures would read the disk billions of times. The book opens as one without pages.
constexpr std::int64_t kMaxPagePositions = 10000;

// Takes the number after the last space, so "MODULE 2" gives 2.
std::int32_t lastNumberOf(const std::string& name) {
    return text::intValue(text::componentsSeparatedByString(name, " ").back());
}

}  // namespace

// When book.xml cannot be read, modelXml_ stays as default-constructed and the counts are worked
// out from it all the same, so modelXml_ and arrPaths_ are not null after construction.
BookStudyViewModel::BookStudyViewModel(std::string bookId, std::string bookEid)
    : bookId_(std::move(bookId)),
      bookEid_(std::move(bookEid)),
      modelXml_(std::make_shared<ModelBookDataXml>()),
      arrPaths_(std::make_shared<PagePictures>()) {
    if (const auto description = BookPackageFiles::readBookDictionary(bookEid_, "book.xml")) {
        modelXml_->initWithDictionaryTrimText(*description);
    }
    // Widened to 64 bits before adding, since the sum could overflow before saturated() sees it.
    countTotal_ = saturated(std::int64_t{modelXml_->totalpages()} + 3);
    countCovers_ = modelXml_->coverpages();
    countContents_ = modelXml_->contentpages();
    // With totalpages 100, 4 covers and 90 content pages, the total is 103 and this gives 103 - 4
    // - 90 - 2 = 7. Inconsistent counts in the description can make it negative.
    countAppends_ = saturated(std::int64_t{countTotal_} - countCovers_ - countContents_ - 2);
    // A totalpages of 9997 still gets its pictures; from 9998 on the list stays the empty one made
    // above.
    if (std::int64_t{modelXml_->totalpages()} + 3 <= kMaxPagePositions) {
        arrPaths_ = std::make_shared<PagePictures>(*modelXml_, bookEid_);
    }
    // Both lists come from the book's "units.xml": read and parsed once for the two.
    BookFileCache moduleFiles;
    // Has to stay alive across both calls below for them to share the cache.
    const BookFileCache::Scope scope(moduleFiles);
    setArrModules(ResourceDataUtil::getDownloadEableModuleListWithBookid(bookEid_));
    arrModuleUnitList_ = ResourceDataUtil::getModuleListWithBookid(bookEid_);
}

// The page index is rebuilt with the list, because the name look-ups read only unitsByPage_. It is
// built from the member, as the parameter has already been moved from.
void BookStudyViewModel::setArrModules(ResourceDataUtil::ModuleUnits modules) {
    arrModules_ = std::move(modules);
    unitsByPage_ = ModuleUnitsByPage(arrModules_);
}

// Files cached under the old code would otherwise answer for the new book. The description,
// pictures and module lists are not reloaded here.
void BookStudyViewModel::setBookEid(std::string bookEid) {
    bookEid_ = std::move(bookEid);
    pageFiles_.clear();
    pageOfFiles_.reset();
}

template <class Read>
auto BookStudyViewModel::readPage(std::int32_t index, const Read& read) const {
    // An empty pageOfFiles_ differs from every index, so the first read after a reset also starts
    // with a cleared cache. Asking alternately for two pages clears it each time.
    if (pageOfFiles_ != index) {
        pageFiles_.clear();
        pageOfFiles_ = index;
    }
    const BookFileCache::Scope scope(pageFiles_);
    return read();
}

void BookStudyViewModel::followPageAtPosition(std::int32_t position) {
    // Dropped even when the position is unchanged, which is what makes a page shown again read the
    // disk afresh.
    pageFiles_.clear();
    pageOfFiles_.reset();
    currentPage_ = 0;
    // Empty strings, not nullopt: the readers answer none only for nullopt, so from the first page
    // change on they run even outside every unit, with an empty name.
    currentModule_ = "";
    currentModuleUnit_ = "";
    currentUnit_ = "";
    lastReadPage_ = position;
    // With 4 covers, position 5 is content page 1 and returns below with currentPage_ 0, while
    // position 6 is content page 2 and gets its names.
    const std::int64_t page = std::int64_t{position} - countCovers_;
    if (page < 2) {
        return;  // covers and the first content page have no module
    }
    currentPage_ = saturated(page);
    currentUnit_ = getUnitNameWithPageIndex(currentPage_);
    currentModule_ = getModuleNameWithPageIndex(currentPage_);
    currentModuleUnit_ = getModuleUnitNameWithPageIndex(currentPage_);
    // Found here, the picture comes from the parse of the layout that the readers share.
    if (const auto shown = static_cast<std::size_t>(position); shown < arrPaths_->size()) {
        // The result is not used; the call is made so that the picture is looked up inside this
        // page's cache scope.
        readPage(currentPage_, [&] { arrPaths_->at(shown); });
    }
}

std::optional<std::vector<std::shared_ptr<ModelClickRead>>>
BookStudyViewModel::getBlockInfosWithContentPageIndex(std::int32_t index) const {
    if (!currentModuleUnit_) {
        return std::nullopt;
    }
    return readPage(index, [&] {
        return ResourceDataUtil::getBlockInfosWithPageIndex_withBookId_withModuleName(index, bookEid_,
                                                                                      *currentModuleUnit_);
    });
}

std::optional<std::vector<std::shared_ptr<ModelContentMenus>>>
BookStudyViewModel::getMenusWithContentPageIndex(std::int32_t index) const {
    if (!currentModuleUnit_) {
        return std::nullopt;
    }
    return readPage(index, [&] {
        return ResourceDataUtil::getMenusWithPageIndex_withBookId_withModuleName(index, bookEid_,
                                                                                 *currentModuleUnit_);
    });
}

std::optional<std::vector<std::shared_ptr<ModelTranslate>>>
BookStudyViewModel::getTranslateWithContentPageIndex(std::int32_t index) const {
    if (!currentModuleUnit_) {
        return std::nullopt;
    }
    return readPage(index, [&] {
        // Translation and grammar come from the same reader; the last argument selects between
        // them.
        return ResourceDataUtil::getTranslateOrGrammarWithPageIndex_withBookId_withModuleName_isTranslate(
            index, bookEid_, *currentModuleUnit_, true);
    });
}

std::optional<std::vector<std::shared_ptr<ModelTranslate>>>
BookStudyViewModel::getGrammarWithContentPageIndex(std::int32_t index) const {
    if (!currentModuleUnit_) {
        return std::nullopt;
    }
    return readPage(index, [&] {
        return ResourceDataUtil::getTranslateOrGrammarWithPageIndex_withBookId_withModuleName_isTranslate(
            index, bookEid_, *currentModuleUnit_, false);
    });
}

std::optional<std::vector<std::shared_ptr<ModelWord>>> BookStudyViewModel::getNewWordsWithContentPageIndex(
    std::int32_t index) const {
    if (!currentModuleUnit_) {
        return std::nullopt;
    }
    return readPage(index, [&] {
        return ResourceDataUtil::getNewWordsWithPageIndex_withBookId_withModuleName(index, bookEid_,
                                                                                    *currentModuleUnit_);
    });
}

std::string BookStudyViewModel::getModuleUnitNameWithPageIndex(std::int32_t index) const {
    // This and the two look-ups below split one full unit name, found by page, into its different
    // parts.
    return ResourceDataUtil::moduleUnitNameOf(unitsByPage_.unitNameOfPage(index));
}

std::string BookStudyViewModel::getModuleNameWithPageIndex(std::int32_t index) const {
    return ResourceDataUtil::moduleNameOf(unitsByPage_.unitNameOfPage(index));
}

std::string BookStudyViewModel::getUnitNameWithPageIndex(std::int32_t index) const {
    return ResourceDataUtil::unitNameOf(unitsByPage_.unitNameOfPage(index));
}

// Works from currentPage_ and the module list, not from the stored names, so setCurrentModule and
// setCurrentUnit don't affect the answer. On a page of "MODULE 1", a unit name ending in 1 is
// open, and one ending in 2 asks for a signed-in user.
bool BookStudyViewModel::needLoginIn() const {
    if (currentPage_ <= 0) {
        return false;
    }
    const auto module = getModuleNameWithPageIndex(currentPage_);
    // Module 2 and later always need a user; of "MODULE 1", only unit 1 is open to everyone.
    if (lastNumberOf(module) <= 1 && text::componentsSeparatedByString(module, " ").front() == "MODULE" &&
        lastNumberOf(getUnitNameWithPageIndex(currentPage_)) == 1) {
        return false;
    }
    return !UtilLoginMethod::userIsLogined();
}

std::int32_t BookStudyViewModel::localModuleVersion() const {
    return ResourceDataUtil::getModuleVersionWithBookId_moduleName(bookEid_,
                                                                   getModuleNameWithPageIndex(currentPage_));
}

}  // namespace parlivo
