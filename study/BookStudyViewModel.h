#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/BookFileCache.h"
#include "platform/core/Value.h"
#include "study/ModuleUnitsByPage.h"
#include "study/PagePictures.h"
#include "study/ResourceDataUtil.h"

namespace parlivo {

// One opened book for the study screen: its description, page pictures and module lists, the
// page counters, and the page on show with its module and unit. Used on the main thread.
//
// Page numbers: positions run main cover, covers, content pages, appends, back cover; the
// content page number of a position is position - countCovers.
class BookStudyViewModel {
  public:
    // initWithBookid:withBookEid: the shelf id and the book code (the book folder's name).
    // Reads the book description, the page pictures and both module lists.
    BookStudyViewModel(std::string bookId, std::string bookEid);

    const std::string& bookId() const { return bookId_; }
    void setBookId(std::string bookId) { bookId_ = std::move(bookId); }
    const std::string& bookEid() const { return bookEid_; }
    void setBookEid(std::string bookEid);

    std::int32_t countTotal() const { return countTotal_; }  // totalpages + 3
    void setCountTotal(std::int32_t count) { countTotal_ = count; }
    std::int32_t countCovers() const { return countCovers_; }
    void setCountCovers(std::int32_t count) { countCovers_ = count; }
    std::int32_t countContents() const { return countContents_; }
    void setCountContents(std::int32_t count) { countContents_ = count; }
    // The appends and the back cover together.
    std::int32_t countAppends() const { return countAppends_; }
    void setCountAppends(std::int32_t count) { countAppends_ = count; }

    const std::shared_ptr<ModelBookDataXml>& modelXml() const { return modelXml_; }
    void setModelXml(std::shared_ptr<ModelBookDataXml> modelXml) { modelXml_ = std::move(modelXml); }
    // The picture of every position, each found when first asked for; none for a book of more
    // than 10,000 positions.
    const PagePictures& arrPaths() const { return *arrPaths_; }
    // The same list, for a view that keeps it.
    std::shared_ptr<const PagePictures> sharedArrPaths() const { return arrPaths_; }
    // The module units; every name look-up by page uses them.
    const ResourceDataUtil::ModuleUnits& arrModules() const { return arrModules_; }
    void setArrModules(ResourceDataUtil::ModuleUnits modules);
    // The table of contents.
    const std::vector<std::shared_ptr<ModelBookModuleInfo>>& arrModuleUnitList() const {
        return arrModuleUnitList_;
    }
    void setArrModuleUnitList(std::vector<std::shared_ptr<ModelBookModuleInfo>> list) {
        arrModuleUnitList_ = std::move(list);
    }
    // The module units the server offers for this book; the study screen fills it.
    const Value& arrDownloadableModules() const { return arrDownloadableModules_; }
    void setArrDownloadableModules(Value modules) { arrDownloadableModules_ = std::move(modules); }

    // The page on show: its content page number (0 for covers and the first content page),
    // its position, and the names of its module unit ("" outside every unit; none before
    // the first page change).
    std::int32_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::int32_t page) { currentPage_ = page; }
    std::int32_t lastReadPage() const { return lastReadPage_; }
    void setLastReadPage(std::int32_t position) { lastReadPage_ = position; }
    const std::optional<std::string>& currentModule() const { return currentModule_; }
    void setCurrentModule(std::optional<std::string> name) { currentModule_ = std::move(name); }
    const std::optional<std::string>& currentUnit() const { return currentUnit_; }
    void setCurrentUnit(std::optional<std::string> name) { currentUnit_ = std::move(name); }
    // The unit name handed to every per-page reader.
    const std::optional<std::string>& currentModuleUnit() const { return currentModuleUnit_; }
    void setCurrentModuleUnit(std::optional<std::string> name) { currentModuleUnit_ = std::move(name); }

    // The page state for the position now on show, as the page browser sets it on every page
    // change: everything reset, lastReadPage = position, then, for content page 2 and later,
    // currentPage and the unit, module and module-unit names of that page. The files read for
    // the previous page are let go, so a page shown again reads what is on disk now. A page
    // with readers finds its picture here, from the layout parse the readers then share.
    void followPageAtPosition(std::int32_t position);

    // The readers of content page `index` in the current module unit; none while there is no
    // current module unit.
    std::optional<std::vector<std::shared_ptr<ModelClickRead>>> getBlockInfosWithContentPageIndex(
        std::int32_t index) const;
    std::optional<std::vector<std::shared_ptr<ModelContentMenus>>> getMenusWithContentPageIndex(
        std::int32_t index) const;
    std::optional<std::vector<std::shared_ptr<ModelTranslate>>> getTranslateWithContentPageIndex(
        std::int32_t index) const;
    std::optional<std::vector<std::shared_ptr<ModelTranslate>>> getGrammarWithContentPageIndex(
        std::int32_t index) const;
    std::optional<std::vector<std::shared_ptr<ModelWord>>> getNewWordsWithContentPageIndex(
        std::int32_t index) const;

    std::string getModuleUnitNameWithPageIndex(std::int32_t index) const;
    std::string getModuleNameWithPageIndex(std::int32_t index) const;
    std::string getUnitNameWithPageIndex(std::int32_t index) const;

    // Whether the page on show needs a signed-in user: a signed-out reader may use the covers,
    // the first content page and the first unit of "MODULE 1".
    bool needLoginIn() const;
    // The installed version of the current page's module (1 without a version file).
    std::int32_t localModuleVersion() const;

  private:
    // Runs a reader of content page `index` through the files read for that page so far: the
    // five readers share one reading of the page's layout file.
    template <class Read>
    auto readPage(std::int32_t index, const Read& read) const;

    std::string bookId_;
    std::string bookEid_;
    std::int32_t countTotal_ = 0;
    std::int32_t countCovers_ = 0;
    std::int32_t countContents_ = 0;
    std::int32_t countAppends_ = 0;
    std::shared_ptr<ModelBookDataXml> modelXml_;
    std::shared_ptr<PagePictures> arrPaths_;
    ResourceDataUtil::ModuleUnits arrModules_;
    ModuleUnitsByPage unitsByPage_;
    std::vector<std::shared_ptr<ModelBookModuleInfo>> arrModuleUnitList_;
    Value arrDownloadableModules_;
    std::int32_t currentPage_ = 0;
    std::int32_t lastReadPage_ = 0;
    std::optional<std::string> currentModule_;
    std::optional<std::string> currentUnit_;
    std::optional<std::string> currentModuleUnit_;
    mutable BookFileCache pageFiles_;
    mutable std::optional<std::int32_t> pageOfFiles_;
};

}  // namespace parlivo
