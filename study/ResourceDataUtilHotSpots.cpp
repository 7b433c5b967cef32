// The hot-spot and menu readers of ResourceDataUtil (a content page's layout file).
#include <filesystem>

#include "foundation/text/MarkupDictParser.h"
#include "foundation/text/MarkupNodes.h"
#include "library/BookPackageFiles.h"
#include "platform/core/Text.h"
#include "platform/core/TextOccurrences.h"
#include "study/ResourceDataUtil.h"

namespace parlivo {
namespace {

constexpr const char* kMp3 = ".mp3";

// A coordinate of the page design space: single precision, as the files are written.
double coordinate(const Value* node, std::string_view name) {
    return static_cast<double>(text::floatValue(markup::safeText(node, name)));
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Adds the extension only where it is missing, so "a12" and "a12.mp3" both give "a12.mp3". An
// empty name would give ".mp3", which is why addClickReadAreas tests for emptiness before calling
// this.
std::string withMp3(const std::string& name) {
    return endsWith(name, kMp3) ? name : name + kMp3;
}

// A file of the unit's "data/<unit>/<kind>/" folder.
std::optional<std::string> unitMediaPath(const std::string& bookId, const std::string& unit, const char* kind,
                                         const std::string& file) {
    // The unit is passed twice: once to select the unit and once as a segment of the path inside
    // it. The result is optional, so callers that open the file must test it first.
    return BookPackageFiles::unitFilePath(bookId, unit, "data/" + unit + "/" + kind + "/" + file);
}

// The options go to the parser unchanged. The hot-spot reader keeps the default of 0, while the
// translation and menu readers ask for namespace processing.
SharedDictionary pageLayout(std::int32_t pageIndex, const std::string& bookId, unsigned options = 0) {
    return BookPackageFiles::readBookDictionary(bookId, BookPackageFiles::contentPageLayout(pageIndex),
                                                options);
}

// Serves the elements that state their position and size directly, "clickRead" and "translate".
// Blocks give two corners instead and are built in addBlocks. The area has no text or recording
// yet; the caller adds both.
std::shared_ptr<ModelClickRead> areaOf(const Value* element) {
    auto area = std::make_shared<ModelClickRead>();
    area->cid = markup::safeText(element, "cid");
    area->startX = coordinate(element, "x");
    area->startY = coordinate(element, "y");
    area->width = coordinate(element, "width");
    area->height = coordinate(element, "height");
    area->visible = true;
    return area;
}

// Adds the areas in layout order. The recording's path is stored without looking whether the file
// exists, unlike in addTranslationRecordings.
void addClickReadAreas(const Value* page, const std::string& bookId, const std::string& unit,
                       std::vector<std::shared_ptr<ModelClickRead>>& areas) {
    for (const Value* element : markup::elements(page, "clickRead")) {
        auto area = areaOf(element);
        const auto recording = markup::safeText(element, "text");
        // This must look at the name as written: once withMp3 has run, the text is never empty.
        if (recording.empty()) {
            continue;
        }
        area->text = withMp3(recording);
        area->filePath = unitMediaPath(bookId, unit, "audio", area->text);
        areas.push_back(std::move(area));
    }
}

// A translation area plays the recording named after its id, when the unit has one.
void addTranslationRecordings(const Value* page, const std::string& bookId, const std::string& unit,
                              std::vector<std::shared_ptr<ModelClickRead>>& areas) {
    for (const Value* element : markup::elements(page, "translate")) {
        auto area = areaOf(element);
        // An area with the id "t5" looks for "t5.mp3" in the unit's audio folder.
        area->text = withMp3(area->cid);
        area->filePath = unitMediaPath(bookId, unit, "audio", area->text);
        std::error_code error;
        // The path is tested before it is dereferenced. With the error code overload, a failed
        // lookup does not throw and reads as no recording, so the area is left out.
        if (area->filePath && std::filesystem::exists(*area->filePath, error)) {
            areas.push_back(std::move(area));
        }
    }
}

// "goto" holds a recording path, maybe followed by ":" and more: its last "\" segment counts.
std::string blockRecording(const std::string& target) {
    std::string name = target.substr(0, target.find(':'));
    const auto backslash = name.rfind('\\');
    if (backslash != std::string::npos) {
        name = name.substr(backslash + 1);
    }
    return ResourceDataUtil::trimSuffixSpace(name);
}

void addBlocks(const Value* page, const std::string& bookId, const std::string& unit,
               std::vector<std::shared_ptr<ModelClickRead>>& areas) {
    // Blocks lie one level deeper than the other areas, inside "blockInfos".
    for (const Value* block : markup::elements(markup::element(page, "blockInfos"), "block")) {
        auto area = std::make_shared<ModelClickRead>();
        area->cid = markup::safeText(block, "code");
        // Top-left and bottom-right corners; a number that is not there reads as 0.
        const auto point = text::componentsSeparatedByString(markup::safeText(block, "point"), ",");
        // The bounds test lets a short "point" list be read without running past its end.
        const auto number = [&point](std::size_t index) {
            return index < point.size() ? static_cast<double>(text::floatValue(point[index])) : 0.0;
        };
        area->startX = number(0);
        area->startY = number(1);
        // Width and height are the differences of the corners: "10,20,110,70" gives a start of
        // 10,20, a width of 100 and a height of 50.
        area->width = number(2) - number(0);
        area->height = number(3) - number(1);
        // The name is used as blockRecording returns it; no ".mp3" is added here.
        area->text = blockRecording(markup::safeText(block, "goto"));
        // Blocks carry their own visibility, whereas areaOf marks its areas visible without asking
        // the file. A hidden block is still added, so the user of the list has to check the flag.
        area->visible = text::boolValue(markup::safeText(block, "visible"));
        area->filePath = unitMediaPath(bookId, unit, "audio", area->text);
        areas.push_back(std::move(area));
    }
}

// Holds what the area element itself says. The text is provisional, as the page's text table may
// replace it, and the description is filled in only once a table entry has been found.
std::shared_ptr<ModelTranslate> translationCandidate(const Value* element) {
    auto area = std::make_shared<ModelTranslate>();
    area->cid = markup::safeText(element, "cid");
    area->text = markup::safeText(element, "text");
    area->version = markup::safeText(element, "version");
    area->x = coordinate(element, "x");
    area->y = coordinate(element, "y");
    area->width = coordinate(element, "width");
    area->height = coordinate(element, "height");
    return area;
}

// The first entry wins when several share an id. The returned pointer refers to a node of the
// layout and is valid only as long as the layout is held.
const Value* entryWithCid(const std::vector<const Value*>& entries, const std::string& cid) {
    for (const Value* entry : entries) {
        if (markup::safeText(entry, "cid") == cid) {
            return entry;
        }
    }
    return nullptr;
}

// These four actions get no file path. classifyMenuItem gives them a file name, the book and the
// unit instead.
bool isVoiceMenuAction(const std::string& action) {
    return action == "FollowRead" || action == "Read" || action == "RolePlay" || action == "Recite";
}

// Sets the item's target by its kind; false for an item the menu does not offer. With several
// menus on the page and several items in the menu, every "导教" that does not play audio is
// the teaching guide, whatever its action.
bool classifyMenuItem(ModelContentMenuAction& item, bool guideByNameOnly, const std::string& bookId,
                      const std::string& unit) {
    const bool guide = item.name == "导教";
    // The order of the tests decides. Audio comes first, so a "导教" item that plays audio keeps its
    // recording even when guides are recognised by name alone.
    if (item.action == "PlayAudio") {
        item.filePath = unitMediaPath(bookId, unit, "audio", item.file);
    } else if (guideByNameOnly && guide) {
        // Here a "导教" item with the action "ShowText" gets the path of a PDF. With guideByNameOnly
        // false, the same item falls through to the "ShowText" case and gets its text.
        item.filePath = unitMediaPath(bookId, unit, "pdf", item.file);
    } else if (item.action == "PlayFlash" && item.name == "播放动画") {
        // The layout names the Flash file, but the path points to its MP4 counterpart: "a1.swf"
        // becomes "a1.mp4" in the "mp4" folder.
        item.filePath =
            unitMediaPath(bookId, unit, "mp4", text::replacingOccurrences(item.file, ".swf", ".mp4"));
    } else if (item.action == "ShowText") {
        // For this action filePath holds the text to show, not the path of a file, so readers of
        // the item must look at the action before using it.
        item.filePath = item.text;
    } else if (isVoiceMenuAction(item.action)) {
        // Keeps what stands before the first slash: "u1/p2.mp3" gives "u1", and a name without a
        // slash stays whole.
        item.fileName = item.file.substr(0, item.file.find('/'));
        item.bid = bookId;
        item.moduleName = unit;
    } else if (item.action == "PlayFlash" && guide) {
        item.filePath = unitMediaPath(bookId, unit, "pdf", item.file);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Uses one of two layouts per page: blocks alone, or click-read areas followed by translation
// areas. The order of the list is therefore the order of the calls below and, within each, that of
// the file.
std::vector<std::shared_ptr<ModelClickRead>>
ResourceDataUtil::getBlockInfosWithPageIndex_withBookId_withModuleName(std::int32_t pageIndex,
                                                                       const std::string& bookId,
                                                                       const std::string& moduleName) {
    std::vector<std::shared_ptr<ModelClickRead>> areas;
    const auto layout = pageLayout(pageIndex, bookId);
    if (!layout) {
        return areas;
    }
    // The element pointers lead into the layout's dictionary, so layout has to stay in scope until
    // the areas are built.
    const Value* page = markup::element(&*layout, "page");
    const auto background = markup::attribute(markup::element(page, "background"), "file");
    // Pages of the "jh" series, and pages without a background name, are laid out in blocks.
    if (!background || background->find("jh") != std::string::npos) {
        addBlocks(page, bookId, moduleName, areas);
    } else {
        addClickReadAreas(page, bookId, moduleName, areas);
        addTranslationRecordings(page, bookId, moduleName, areas);
    }
    return areas;
}

// Joins two parts of the page by "cid": the areas, which have the positions, and the entries under
// "sql", which have the texts. The result follows the order of the areas. The unit name is not
// used, since everything comes from the page layout.
std::vector<std::shared_ptr<ModelTranslate>>
ResourceDataUtil::getTranslateOrGrammarWithPageIndex_withBookId_withModuleName_isTranslate(
    std::int32_t pageIndex, const std::string& bookId, const std::string&, bool isTranslate) {
    std::vector<std::shared_ptr<ModelTranslate>> result;
    const auto layout = pageLayout(pageIndex, bookId, MarkupDictParser::kOptionProcessNamespaces);
    if (!layout) {
        return result;
    }
    const Value* page = markup::element(&*layout, "page");
    const Value* sql = markup::element(page, "sql");
    // Without the text table no area could find its entry, so the result is empty.
    if (sql == nullptr) {
        return result;
    }
    // Areas without a text of their own in the page's text table are left out.
    const auto entries = markup::elements(sql, isTranslate ? "tranSql" : "graSql");
    // The element name and the entry name above must be chosen by the same flag, or ids of
    // translations would be looked up among grammar notes.
    for (const Value* element : markup::elements(page, isTranslate ? "translate" : "grammar")) {
        auto candidate = translationCandidate(element);
        const Value* entry = entryWithCid(entries, candidate->cid);
        if (entry == nullptr) {
            continue;
        }
        candidate->des = markup::safeText(entry, "des");
        // A text in the table replaces the area's own, while an empty one leaves the area's text
        // standing.
        if (auto text = markup::safeText(entry, "text"); !text.empty()) {
            candidate->text = std::move(text);
        }
        result.push_back(std::move(candidate));
    }
    return result;
}

std::vector<std::shared_ptr<ModelContentMenus>>
ResourceDataUtil::getMenusWithPageIndex_withBookId_withModuleName(std::int32_t pageIndex,
                                                                  const std::string& bookId,
                                                                  const std::string& moduleName) {
    std::vector<std::shared_ptr<ModelContentMenus>> result;
    const auto layout = pageLayout(pageIndex, bookId, MarkupDictParser::kOptionProcessNamespaces);
    if (!layout) {
        return result;
    }
    const auto menus = markup::elements(markup::element(&*layout, "page"), "menu");
    // This count affects two things below: whether guides are recognised by name alone, and
    // whether a menu left without items is dropped.
    const bool severalMenus = menus.size() >= 2;
    for (const Value* element : menus) {
        auto menu = std::make_shared<ModelContentMenus>();
        menu->cid = markup::safeText(element, "cid");
        menu->text = markup::safeText(element, "text");
        menu->version = markup::safeText(element, "version");
        menu->x = coordinate(element, "x");
        menu->y = coordinate(element, "y");
        const auto items = markup::elements(element, "item");
        for (const Value* itemElement : items) {
            auto item = std::make_shared<ModelContentMenuAction>();
            item->action = markup::safeText(itemElement, "action");
            item->file = markup::safeText(itemElement, "file");
            item->name = markup::safeText(itemElement, "name");
            item->text = markup::safeText(itemElement, "text");
            item->version = markup::safeText(itemElement, "version");
            // Both counts are of elements in the file, so items that are later refused still
            // count. On a page with two menus, a menu with two items uses the name-only rule even
            // if just one of them is kept.
            if (classifyMenuItem(*item, severalMenus && items.size() >= 2, bookId, moduleName)) {
                menu->item.push_back(std::move(item));
            }
        }
        // A page's only menu stays even without items; of several, the empty ones go.
        if (!severalMenus || !menu->item.empty()) {
            result.push_back(std::move(menu));
        }
    }
    return result;
}

}  // namespace parlivo
