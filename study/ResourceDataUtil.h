#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "study/ModelBookDataXml.h"
#include "study/ModelBookDownloadEnableModuleUnit.h"
#include "study/ModelBookModuleInfo.h"
#include "study/ModelClickRead.h"
#include "study/ModelContentMenus.h"
#include "study/ModelTranslate.h"
#include "study/ModelWord.h"

namespace parlivo {

// Reads the package of one book (see BookPackageFiles for where its files lie) into models
// for the study screen. Every `bookId` argument is the book code, the name of the book's
// folder. Nothing is cached and nothing is reported: a missing, unreadable or malformed file
// reads as an empty one.
class ResourceDataUtil {
  public:
    using ModuleUnits = std::vector<std::shared_ptr<ModelBookDownloadEnableModuleUnit>>;

    // --- Pages ---
    // The page at a position of the page list, whose layout names the position's picture.
    struct PageOfPosition {
        enum class Kind : std::uint8_t { mainCover, cover, contentPage, append, backCover };
        Kind kind;
        std::int32_t number;  // of the cover, content page or append; 0 for the main and back cover
    };

    // The picture of every page position in order: main cover, covers, content pages,
    // appends, back cover; "no data" for a page whose layout names no background.
    static std::vector<std::string> getImageFilePathWithBookDataXml_withBookId(
        const ModelBookDataXml& bookDataXml, const std::string& bookId);
    // The page of every position of that list, in the same order; no file is read.
    static std::vector<PageOfPosition> pagesOfPositions(const ModelBookDataXml& bookDataXml);
    // The picture of one page of that list, read from its layout. With a book file cache in
    // scope the layout is parsed whole through it, for the page's readers to share; without
    // one only its backgrounds are built.
    static std::string pictureOfPage(const PageOfPosition& page, const std::string& bookId);
    static std::optional<std::string> getMainCoverFilePathWithBookId(const std::string& bookId);
    static std::optional<std::string> getBackCoverFilePathWithBookId(const std::string& bookId);
    // Pictures of covers (content pages) startIndex ... count; pages without one are skipped.
    static std::vector<std::string> getCoversFileNameWithCount_startIndex_bookId(std::int32_t count,
                                                                                 std::int32_t startIndex,
                                                                                 const std::string& bookId);
    static std::vector<std::string> getContentsFileNameWithCount_startIndex_bookId(std::int32_t count,
                                                                                   std::int32_t startIndex,
                                                                                   const std::string& bookId);

    // --- Text clean-up shared by the readers ---
    static std::string trimPrefixSpace(const std::string& text);
    static std::string trimSuffixSpace(const std::string& text);
    static std::string trimLineWithSpace(const std::string& text);

    // --- Modules and units ("units.xml") ---
    static std::vector<std::shared_ptr<ModelBookModuleInfo>> getModuleListWithBookid(
        const std::string& bookId);
    static ModuleUnits getDownloadEableModuleListWithBookid(const std::string& bookId);
    // Names of the first module unit whose page range holds the content page, or "".
    static std::string getModuleUnitNameWithIndex_withModuleList(std::int32_t index,
                                                                 const ModuleUnits& moduleList);
    static std::string getModuleNameWithIndex_withModuleList(std::int32_t index,
                                                             const ModuleUnits& moduleList);
    static std::string getUnitNameWithIndex_withModuleList(std::int32_t index, const ModuleUnits& moduleList);
    // The same three names of a module unit's name as written ("" for no unit).
    static std::string moduleUnitNameOf(const std::string& unitName);
    static std::string moduleNameOf(const std::string& unitName);
    static std::string unitNameOf(const std::string& unitName);
    // The version of the module's installed data; 1 when its version file is missing.
    static std::int32_t getModuleVersionWithBookId_moduleName(const std::string& bookId,
                                                              const std::string& moduleName);

    // --- Hot spots and menus of content page `pageIndex` of unit `moduleName` ---
    static std::vector<std::shared_ptr<ModelClickRead>> getBlockInfosWithPageIndex_withBookId_withModuleName(
        std::int32_t pageIndex, const std::string& bookId, const std::string& moduleName);
    // isTranslate: translations, else grammar notes.
    static std::vector<std::shared_ptr<ModelTranslate>>
    getTranslateOrGrammarWithPageIndex_withBookId_withModuleName_isTranslate(std::int32_t pageIndex,
                                                                             const std::string& bookId,
                                                                             const std::string& moduleName,
                                                                             bool isTranslate);
    static std::vector<std::shared_ptr<ModelContentMenus>> getMenusWithPageIndex_withBookId_withModuleName(
        std::int32_t pageIndex, const std::string& bookId, const std::string& moduleName);

    // --- New words of a content page, each with its entry from the unit's word file ---
    static std::vector<std::shared_ptr<ModelWord>> getNewWordsWithPageIndex_withBookId_withModuleName(
        std::int32_t pageIndex, const std::string& bookId, const std::string& moduleName);
};

}  // namespace parlivo
