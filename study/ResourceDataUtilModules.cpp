// The module and unit readers of ResourceDataUtil ("units.xml" and the modules' version files).
#include "foundation/text/MarkupNodes.h"
#include "library/BookPackageFiles.h"
#include "platform/core/Text.h"
#include "platform/core/TextOccurrences.h"
#include "study/ResourceDataUtil.h"

namespace parlivo {
namespace {

constexpr const char* kModuleListFile = "units.xml";

// Reads a number written as the text of a child element, such as the page limits of a module or
// unit.
std::int32_t integerOfChild(const Value* node, std::string_view name) {
    return text::intValue(markup::childText(node, name));
}

std::shared_ptr<ModelBookUnitInfo> unitInfo(const Value* unit) {
    auto info = std::make_shared<ModelBookUnitInfo>();
    info->setStartPage(integerOfChild(unit, "startPage"));
    info->setEndPage(integerOfChild(unit, "endPage"));
    info->setName(markup::childText(unit, "name"));
    info->setText(markup::safeText(unit, "text"));
    info->setTitle(markup::childText(unit, "title"));
    return info;
}

// Builds one module of the contents list together with its units. These are separate from the
// module units of getDownloadEableModuleListWithBookid, which come from another element of the
// same file.
std::shared_ptr<ModelBookModuleInfo> moduleInfo(const Value* module) {
    auto info = std::make_shared<ModelBookModuleInfo>();
    info->setText(markup::safeText(module, "text"));
    info->setStartPage(integerOfChild(module, "startPage"));
    info->setEndPage(integerOfChild(module, "endPage"));
    info->setHasUnit(integerOfChild(module, "hasUnit"));
    info->setName(markup::childText(module, "name"));
    // The contents list a module's units only when it has two or more.
    const auto units = markup::elements(markup::element(module, "units"), "unit");
    // For fewer than two units setUnits is not called, but hasUnit keeps the file's value. Neither
    // can be inferred from the other.
    if (units.size() >= 2) {
        ModelBookModuleInfo::Units list;
        for (const Value* unit : units) {
            list.push_back(unitInfo(unit));
        }
        info->setUnits(std::move(list));
    }
    return info;
}

// The name of the first module unit whose range holds the page, "" when none does.
std::string unitNameOfPage(std::int32_t page, const ResourceDataUtil::ModuleUnits& moduleList) {
    // Both ends of a range belong to it, and the order of the list settles overlaps: with ranges 1
    // to 10 and 10 to 20, page 10 gets the first unit.
    for (const auto& unit : moduleList) {
        if (unit->startPage() <= page && page <= unit->endPage()) {
            return unit->name();
        }
    }
    return "";
}

// One blank off the end, then one off the start.
std::string withoutOneBlankAtEachEnd(std::string name) {
    // Removes at most one blank per end, so two leading blanks leave one. Emptiness is tested
    // again for the second step because a name of a single blank is already empty after the first.
    if (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    if (!name.empty() && name.front() == ' ') {
        name.erase(0, 1);
    }
    return name;
}

}  // namespace

std::vector<std::shared_ptr<ModelBookModuleInfo>> ResourceDataUtil::getModuleListWithBookid(
    const std::string& bookId) {
    std::vector<std::shared_ptr<ModelBookModuleInfo>> modules;
    const auto dictionary = BookPackageFiles::readBookDictionary(bookId, kModuleListFile);
    if (!dictionary) {
        return modules;
    }
    for (const Value* module :
         markup::elements(markup::elementPath(&*dictionary, {"book", "moduleList"}), "module")) {
        modules.push_back(moduleInfo(module));
    }
    return modules;
}

// Parses one text of records divided by "|", each holding start page, end page and name. For
// example, "1,12,M1 - U1|13,24,M1 - U2" gives two units in that order.
ResourceDataUtil::ModuleUnits ResourceDataUtil::getDownloadEableModuleListWithBookid(
    const std::string& bookId) {
    ModuleUnits units;
    const auto dictionary = BookPackageFiles::readBookDictionary(bookId, kModuleListFile);
    if (!dictionary) {
        return units;
    }
    const auto moduleObj = markup::childText(markup::element(&*dictionary, "book"), "moduleobj");
    for (const auto& entry : text::componentsSeparatedByString(moduleObj, "|")) {
        const auto fields = text::componentsSeparatedByString(entry, ",");
        // A record must have exactly three fields. An empty one, as after a trailing "|", is
        // skipped, and so is one whose name contains a comma.
        if (entry.empty() || fields.size() != 3) {
            continue;
        }
        auto unit = std::make_shared<ModelBookDownloadEnableModuleUnit>();
        unit->setStartPage(text::intValue(fields[0]));
        unit->setEndPage(text::intValue(fields[1]));
        // The name is kept with its blanks, because it is also used to find the unit's files.
        // Trimming is left to the functions that derive names from it.
        unit->setName(fields[2]);
        units.push_back(std::move(unit));
    }
    return units;
}

// This and the next two methods share one lookup and differ only in the part of the name they
// return. A page outside all ranges gives "", which each of them passes on as "".
std::string ResourceDataUtil::getModuleUnitNameWithIndex_withModuleList(std::int32_t index,
                                                                        const ModuleUnits& moduleList) {
    return moduleUnitNameOf(unitNameOfPage(index, moduleList));
}

std::string ResourceDataUtil::getModuleNameWithIndex_withModuleList(std::int32_t index,
                                                                    const ModuleUnits& moduleList) {
    return moduleNameOf(unitNameOfPage(index, moduleList));
}

std::string ResourceDataUtil::getUnitNameWithIndex_withModuleList(std::int32_t index,
                                                                  const ModuleUnits& moduleList) {
    return unitNameOf(unitNameOfPage(index, moduleList));
}

std::string ResourceDataUtil::moduleUnitNameOf(const std::string& unitName) {
    return withoutOneBlankAtEachEnd(unitName);
}

// Keeps what stands before the first dash: "M1 - U2" is cut to "M1 " and trimmed to "M1". Without
// a dash the whole name is returned.
std::string ResourceDataUtil::moduleNameOf(const std::string& unitName) {
    return withoutOneBlankAtEachEnd(unitName.substr(0, unitName.find('-')));
}

// Splits at the last dash, unlike moduleNameOf: "M1 - U2" gives "U2", and "A - B - C" gives "C"
// here but "A" there. A name without a dash is returned whole by both.
std::string ResourceDataUtil::unitNameOf(const std::string& unitName) {
    const auto dash = unitName.rfind('-');
    return withoutOneBlankAtEachEnd(dash == std::string::npos ? unitName : unitName.substr(dash + 1));
}

std::int32_t ResourceDataUtil::getModuleVersionWithBookId_moduleName(const std::string& bookId,
                                                                     const std::string& moduleName) {
    const auto path =
        BookPackageFiles::unitFilePath(bookId, moduleName, "data/" + moduleName + "/version.txt");
    const auto version = path ? BookPackageFiles::readText(*path) : std::nullopt;
    // The 1 stands in only when no text could be read. Text that is there goes through intValue,
    // whatever it holds.
    return version ? text::intValue(*version) : 1;
}

}  // namespace parlivo
