/*
 * Builds book packages for tests. Chained calls only collect pages, words, menus, modules and raw
 * replacements in memory; nothing reaches the disk until one of the write functions runs
 * writeTo(). That step turns the collected parts into XML and small media files, each stored under
 * the MD5 of its logical path. Files that belong to a module or unit go into a subfolder named by
 * a hash of the unit's name, and the page ranges of the modules decide which unit a content page
 * belongs to. Writing changes nothing in the builder, so one description can be written several
 * times.
 */
#include "tests/support/BookPackageBuilder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "foundation/ConfigGlobal.h"
#include "foundation/text/NSStringAES.h"
#include "platform/core/Text.h"
#include "tests/support/PackageFiles.h"
#include "tests/support/TinyMedia.h"

namespace parlivo::testing {
namespace {

// Writes whole numbers without a decimal part and keeps six significant digits: 12.0 gives "12",
// 0.5 gives "0.5", but 1234567 gives "1.23457e+06".
std::string number(double value) {
    return text::format("%g", value);
}

// name="value" pairs of an element.
class Attributes {
  public:
    // Each pair starts with a space, so the text can follow an element name directly. The value is
    // escaped here, so callers pass it plain; the name is written as it is.
    Attributes& add(const char* name, const std::string& value) {
        text_ += text::format(" %s=\"%s\"", name, xmlEscaped(value).c_str());
        return *this;
    }
    Attributes& add(const char* name, double value) { return add(name, number(value)); }
    Attributes& area(const Area& area) {
        return add("x", area.x).add("y", area.y).add("width", area.width).add("height", area.height);
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// The element closes itself, so one with children, such as a menu, has to be put together by its
// caller.
std::string element(const char* name, const Attributes& attributes) {
    return text::format("<%s%s/>", name, attributes.text().c_str());
}

std::string swfToJpg(std::string name) {
    // Replaces each "swf" in the name, not just the extension: "swf1.swf" becomes "jpg1.jpg". The
    // search goes on behind the three letters just written.
    for (auto found = name.find("swf"); found != std::string::npos; found = name.find("swf", found + 3)) {
        name.replace(found, 3, "jpg");
    }
    return name;
}

// A colour of its own for each picture, so pictures can be told apart.
Data pictureNamed(const std::string& name, std::uint32_t width, std::uint32_t height) {
    // The first six hex digits of the name's MD5 give red, green and blue, so a name has the same
    // colour in each run. A digest starting "ff8000" would give 255, 128, 0.
    const auto digest = NSStringAES::MD5String(name);
    const auto channel = [&digest](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(digest.substr(at, 2), nullptr, 16));
    };
    return tinyPng(width, height, channel(0), channel(2), channel(4));
}

}  // namespace

// --- WordEntry ---

WordEntry::WordEntry(std::string word) : word_(std::move(word)), cid_("w_" + word_) {}

WordEntry& WordEntry::at(Area area) {
    area_ = area;
    return *this;
}

// Replaces the default, which is "w_" and the word, such as "w_apple".
WordEntry& WordEntry::cid(std::string cid) {
    cid_ = std::move(cid);
    return *this;
}

// Without this call the word element has no version attribute at all, which differs from an empty
// one.
WordEntry& WordEntry::version(std::string version) {
    version_ = std::move(version);
    return *this;
}

WordEntry& WordEntry::entry(std::string entry) {
    entry_ = std::move(entry);
    return *this;
}

WordEntry& WordEntry::frequency(std::string frequency) {
    frequency_ = std::move(frequency);
    return *this;
}

// PageSpec::word() writes this path into the word file unchanged, but takes just the part before
// the first slash for the recording it stores.
WordEntry& WordEntry::pronunciation(std::string relativePath) {
    pronunciation_ = std::move(relativePath);
    return *this;
}

WordEntry& WordEntry::picture() {
    picture_ = true;
    return *this;
}

// The definition goes in as raw XML, so it may hold markup and must be well formed. Each call
// makes a definition list of its own.
WordEntry& WordEntry::sense(const std::string& pos, const std::string& definitionXml) {
    return definitionListXml(xmlTextElement("pos", pos) + "<definition>" + definitionXml + "</definition>");
}

// Takes the inside of a definitionList element; PageSpec::word() adds the tags around it.
WordEntry& WordEntry::definitionListXml(std::string xml) {
    definitionLists_.push_back(std::move(xml));
    return *this;
}

WordEntry& WordEntry::example(const std::string& xml) {
    examples_.push_back("<entry_examples>" + xml + "</entry_examples>");
    return *this;
}

// Stands in for the whole word file: entry, frequency, senses and examples are then ignored, and
// no recording is stored for a pronunciation. A picture is still written.
WordEntry& WordEntry::wordFile(std::string raw) {
    rawWordFile_ = std::move(raw);
    return *this;
}

// Leaves out the word file and its recording, though the word stays on the page. A raw file from
// wordFile() takes precedence over this.
WordEntry& WordEntry::withoutWordFile() {
    withoutWordFile_ = true;
    return *this;
}

// --- Menu ---

Menu::Menu(std::string cid, double x, double y) : cid_(std::move(cid)), x_(x), y_(y) {}

Menu& Menu::text(std::string text) {
    text_ = std::move(text);
    return *this;
}

Menu& Menu::version(std::string version) {
    version_ = std::move(version);
    return *this;
}

// The stored path is built before file is moved into the item. The item names the bare file, while
// the bytes lie under "audio/".
Menu& Menu::audio(std::string name, std::string file) {
    files_.push_back({"audio/" + file, silentMp3()});
    return item("PlayAudio", std::move(file), std::move(name));
}

// The item keeps the name it was given while the stored video has the .mp4 ending: "intro.swf" is
// listed as such and stored as "mp4/intro.mp4". A name without ".swf" is used unchanged for both.
Menu& Menu::animation(std::string file) {
    auto video = file;
    if (const auto dot = video.rfind(".swf"); dot != std::string::npos) {
        video.replace(dot, 4, ".mp4");
    }
    files_.push_back({"mp4/" + video, tinyMp4()});
    return item("PlayFlash", std::move(file), "播放动画");
}

Menu& Menu::showText(std::string name, std::string text) {
    return item("ShowText", "", std::move(name), std::move(text));
}

// Adds the item alone, for a menu whose voice files are not in the package.
Menu& Menu::voice(std::string action, std::string name, std::string file) {
    return item(std::move(action), std::move(file), std::move(name));
}

// The voice files go into a folder named by the first part of the path: "v1/a.xml" puts them under
// "voice/v1/". A name without a slash serves whole as the folder name.
Menu& Menu::voice(std::string action, std::string name, std::string file, const VoiceData& voice) {
    const auto folder = "voice/" + file.substr(0, file.find('/')) + "/";
    for (auto& [path, bytes] : voice.files()) {
        files_.push_back({folder + path, std::move(bytes)});
    }
    return item(std::move(action), std::move(file), std::move(name));
}

Menu& Menu::guide(std::string file) {
    return guide(std::move(file), tinyPdf());
}

// Shares the PlayFlash action with animation(); the item's name and the kind of file stored set
// the two apart.
Menu& Menu::guide(std::string file, Data pdf) {
    files_.push_back({"pdf/" + file, std::move(pdf)});
    return item("PlayFlash", std::move(file), "导教");
}

// Items appear in the menu in the order of the calls. No file is stored for them here, so an item
// can name one that the package lacks.
Menu& Menu::item(std::string action, std::string file, std::string name, std::string text) {
    items_.push_back({std::move(action), std::move(file), std::move(name), std::move(text)});
    return *this;
}

// --- PageSpec ---

PageSpec::PageSpec(std::string root, std::string background)
    : root_(std::move(root)), background_(std::move(background)) {}

// A page has a named background, an empty background element or none. Each of these three calls
// undoes the others, so the last one counts.
PageSpec& PageSpec::background(std::string file) {
    background_ = std::move(file);
    backgroundWithoutFile_ = false;
    return *this;
}

PageSpec& PageSpec::withoutBackground() {
    background_.reset();
    backgroundWithoutFile_ = false;
    return *this;
}

// layout() then writes a background element without a file attribute, and writeTo() stores no
// picture because no name is set.
PageSpec& PageSpec::backgroundWithoutFile() {
    background_.reset();
    backgroundWithoutFile_ = true;
    return *this;
}

// Overrides the module ranges for a content page. For covers and appended pages, which have no
// ranges, it is the one way to name a unit. The name has the form given by moduleUnitNames().
PageSpec& PageSpec::inUnit(std::string moduleUnitName) {
    unit_ = std::move(moduleUnitName);
    return *this;
}

// The recording may come with or without its ending: "p1" and "p1.mp3" both store "audio/p1.mp3".
// The text attribute on the page keeps the form that was passed.
PageSpec& PageSpec::clickRead(std::string cid, Area area, std::string recording) {
    const auto file = recording.ends_with(".mp3") ? recording : recording + ".mp3";
    unitFiles_.push_back({"audio/" + file, silentMp3()});
    return clickReadWithoutRecording(std::move(cid), area, std::move(recording));
}

// Writes the area without storing audio, so the page can name a recording that the package lacks.
PageSpec& PageSpec::clickReadWithoutRecording(std::string cid, Area area, std::string text) {
    elements_.push_back(element("clickRead", Attributes().add("cid", cid).area(area).add("text", text)));
    return *this;
}

// A translation has two halves joined by cid: the tranSql entry with the texts and the area on the
// page. The recording is named after the cid, so "t1" stores "audio/t1.mp3".
PageSpec& PageSpec::translation(std::string cid, Area area, std::string des, std::string text,
                                bool recording) {
    if (recording) {
        unitFiles_.push_back({"audio/" + cid + ".mp3", silentMp3()});
    }
    sqlEntries_.push_back(element("tranSql", Attributes().add("cid", cid).add("des", des).add("text", text)));
    return translateArea(std::move(cid), area, "area " + cid);
}

// Used by itself, this gives an area whose cid has no tranSql entry.
PageSpec& PageSpec::translateArea(std::string cid, Area area, std::string areaText) {
    elements_.push_back(element(
        "translate", Attributes().add("cid", cid).area(area).add("text", areaText).add("version", "1")));
    return *this;
}

// Works like translation(), with a graSql entry and a grammar area joined by cid, but has no
// recording.
PageSpec& PageSpec::grammar(std::string cid, Area area, std::string des, std::string text) {
    sqlEntries_.push_back(element("graSql", Attributes().add("cid", cid).add("des", des).add("text", text)));
    return grammarArea(std::move(cid), area, "area " + cid);
}

PageSpec& PageSpec::grammarArea(std::string cid, Area area, std::string areaText) {
    elements_.push_back(element(
        "grammar", Attributes().add("cid", cid).area(area).add("text", areaText).add("version", "1")));
    return *this;
}

// Blocks are kept apart from the other elements because layout() gathers them in one blockInfos
// element. The visible attribute is left out when no value is given; an empty string still writes
// it.
PageSpec& PageSpec::block(std::string code, std::string point, std::string target,
                          std::optional<std::string> visible) {
    Attributes attributes;
    attributes.add("code", code).add("point", point).add("goto", target);
    if (visible) {
        attributes.add("visible", *visible);
    }
    blocks_.push_back(element("block", attributes));
    return *this;
}

// Puts the word's area on the page and queues the files behind it: the word file, a recording and
// a picture, each named after the word itself.
PageSpec& PageSpec::word(WordEntry word) {
    Attributes attributes;
    attributes.add("cid", word.cid_).area(word.area_).add("text", word.word_);
    if (word.version_) {
        attributes.add("version", *word.version_);
    }
    elements_.push_back(element("word", attributes));

    const auto& name = word.word_;
    // A raw word file is checked first, so it wins even if withoutWordFile() was called as well.
    if (word.rawWordFile_) {
        unitFiles_.push_back({"word/xml/" + name + ".xml", bytesOf(*word.rawWordFile_)});
    } else if (!word.withoutWordFile_) {
        std::string features;
        if (word.entry_) {
            features += xmlTextElement("entry", *word.entry_);
        }
        if (word.frequency_) {
            features += xmlTextElement("frequency", *word.frequency_);
        }
        if (word.pronunciation_) {
            features += xmlTextElement("pronunciationPath", *word.pronunciation_);
            // Only the folder comes from the given path: "uk/x.mp3" for the word "apple" stores
            // "word/uk/apple.mp3".
            const auto subFolder = word.pronunciation_->substr(0, word.pronunciation_->find('/'));
            unitFiles_.push_back({"word/" + subFolder + "/" + name + ".mp3", silentMp3()});
        }
        std::string file =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<word>\n<features>" + features + "</features>\n";
        for (const auto& list : word.definitionLists_) {
            file += "<definitions><definitionList>" + list + "</definitionList></definitions>\n";
        }
        for (const auto& example : word.examples_) {
            file += example + "\n";
        }
        file += "</word>\n";
        unitFiles_.push_back({"word/xml/" + name + ".xml", bytesOf(file)});
    }
    // Stands outside the choice above, so a word without a word file can still have its picture.
    if (word.picture_) {
        unitFiles_.push_back({"word/img/" + name + ".jpg", pictureNamed(name, 8, 8)});
    }
    return *this;
}

// The menu's files join the page's own, so they land in the folder of the unit that the page
// belongs to.
PageSpec& PageSpec::menu(Menu menu) {
    Attributes attributes;
    attributes.add("cid", menu.cid_).add("x", menu.x_).add("y", menu.y_);
    if (menu.text_) {
        attributes.add("text", *menu.text_);
    }
    if (menu.version_) {
        attributes.add("version", *menu.version_);
    }
    // Opened by hand because element() would close the tag before the items could go in.
    std::string xml = text::format("<menu%s>", attributes.text().c_str());
    for (const auto& item : menu.items_) {
        xml += element("item", Attributes()
                                   .add("action", item.action)
                                   .add("file", item.file)
                                   .add("name", item.name)
                                   .add("text", item.text)
                                   .add("version", "1"));
    }
    elements_.push_back(xml + "</menu>");
    unitFiles_.insert(unitFiles_.end(), menu.files_.begin(), menu.files_.end());
    return *this;
}

// Forces an sql element into a page that has no translation or grammar entries; with entries the
// element is written anyway.
PageSpec& PageSpec::emptySqlTable() {
    sqlTable_ = true;
    return *this;
}

// Replaces the whole layout. The background picture is then not written either, but files queued
// by words, menus and recordings still are.
PageSpec& PageSpec::layoutXml(std::string raw) {
    rawLayout_ = std::move(raw);
    return *this;
}

// Drops just the layout file; the background picture and the unit files of the page are still
// written.
PageSpec& PageSpec::withoutLayout() {
    withoutLayout_ = true;
    return *this;
}

// The parts have a fixed order: background, elements in the order of the calls, blocks, then sql
// entries. The last two get their wrapping element only when there is something to put in it or
// the empty table was asked for.
std::string PageSpec::layout() const {
    if (rawLayout_) {
        return *rawLayout_;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root_ + ">\n";
    if (background_) {
        xml += element("background", Attributes().add("file", *background_)) + "\n";
    } else if (backgroundWithoutFile_) {
        xml += "<background/>\n";
    }
    for (const auto& part : elements_) {
        xml += part + "\n";
    }
    if (!blocks_.empty()) {
        xml += "<blockInfos>\n";
        for (const auto& block : blocks_) {
            xml += block + "\n";
        }
        xml += "</blockInfos>\n";
    }
    if (sqlTable_ || !sqlEntries_.empty()) {
        xml += "<sql>\n";
        for (const auto& entry : sqlEntries_) {
            xml += entry + "\n";
        }
        xml += "</sql>\n";
    }
    return xml + "</" + root_ + ">\n";
}

// --- ModuleSpec ---

ModuleSpec& ModuleSpec::unit(std::string name, int startPage, int endPage, std::string title) {
    // Once a module has a unit, pages are matched against the units' ranges and not its own, so a
    // page that no unit covers belongs to none. The module's own range is still listed in
    // units.xml.
    units_.push_back({std::move(name), startPage, endPage, std::move(title)});
    return *this;
}

// --- BookPackageBuilder ---

BookPackageBuilder::BookPackageBuilder(std::string bookCode)
    : bookCode_(std::move(bookCode)), bookName_("Book " + bookCode_) {}

BookPackageBuilder& BookPackageBuilder::name(std::string bookName) {
    bookName_ = std::move(bookName);
    return *this;
}

BookPackageBuilder& BookPackageBuilder::grade(std::string gradeId) {
    gradeId_ = std::move(gradeId);
    return *this;
}

BookPackageBuilder& BookPackageBuilder::designSize(double width, double height) {
    width_ = width;
    height_ = height;
    return *this;
}

// Counts the numbered covers, written as 1 to count. The main cover and the back cover are always
// written and are not part of it.
BookPackageBuilder& BookPackageBuilder::covers(int count) {
    covers_ = count;
    return *this;
}

BookPackageBuilder& BookPackageBuilder::contentPages(int count) {
    contents_ = count;
    return *this;
}

BookPackageBuilder& BookPackageBuilder::appends(int count) {
    appends_ = count;
    return *this;
}

// Changes the number stated in book.xml and adds no pages, so the two can be made to disagree.
BookPackageBuilder& BookPackageBuilder::totalPages(int count) {
    totalPages_ = count;
    return *this;
}

BookPackageBuilder& BookPackageBuilder::bookXml(std::string raw) {
    rawBookXml_ = std::move(raw);
    return *this;
}

// Wins over bookXml(), because writeTo() checks this flag before it asks for the description.
BookPackageBuilder& BookPackageBuilder::withoutBookXml() {
    withoutBookXml_ = true;
    return *this;
}

// Sets the pixel size of the background pictures, independent of the page size that designSize()
// states in book.xml.
BookPackageBuilder& BookPackageBuilder::pictureSize(std::uint32_t width, std::uint32_t height) {
    pictureWidth_ = width;
    pictureHeight_ = height;
    return *this;
}

// The order of the calls matters: it is the order in the module lists, and where ranges overlap
// the earlier module gets the page.
ModuleSpec& BookPackageBuilder::module(std::string name, int startPage, int endPage) {
    return modules_.emplace_back(std::move(name), startPage, endPage);
}

// The text goes into both book.xml and units.xml and makes the latter be written even without
// modules. Files are still sorted into units by the modules added with module().
BookPackageBuilder& BookPackageBuilder::moduleObj(std::string raw) {
    rawModuleObj_ = std::move(raw);
    return *this;
}

// Replaces units.xml alone; the moduleobj text in book.xml is still built from the modules or from
// moduleObj().
BookPackageBuilder& BookPackageBuilder::unitsXml(std::string raw) {
    rawUnitsXml_ = std::move(raw);
    return *this;
}

// The key is the full name of a module or unit as listed by moduleUnitNames(). Calling it again
// for the same name replaces the version.
BookPackageBuilder& BookPackageBuilder::moduleVersion(const std::string& module, std::string version) {
    moduleVersions_[module] = std::move(version);
    return *this;
}

PageSpec& BookPackageBuilder::mainCover() {
    return spec(Kind::MainCover, 0);
}
PageSpec& BookPackageBuilder::cover(int number) {
    return spec(Kind::Cover, number);
}
PageSpec& BookPackageBuilder::page(int number) {
    return spec(Kind::Content, number);
}
PageSpec& BookPackageBuilder::append(int number) {
    return spec(Kind::Append, number);
}
PageSpec& BookPackageBuilder::backCover() {
    return spec(Kind::BackCover, 0);
}

// Finds the page or creates it with its usual root and background, so repeated calls for one
// number add to the same page. Numbers are padded to three digits: content page 7 starts with
// "p007.swf".
PageSpec& BookPackageBuilder::spec(Kind kind, int number) {
    const Position position{kind, number};
    if (auto found = pages_.find(position); found != pages_.end()) {
        return found->second;
    }
    const auto padded = text::format("%03d", number);
    switch (kind) {
        case Kind::MainCover:
            return pages_.emplace(position, PageSpec("layout", "cover.swf")).first->second;
        case Kind::Cover:
            return pages_.emplace(position, PageSpec("page", "cover" + padded + ".swf")).first->second;
        case Kind::Content:
            return pages_.emplace(position, PageSpec("page", "p" + padded + ".swf")).first->second;
        case Kind::Append:
            return pages_.emplace(position, PageSpec("page", "append" + padded + ".swf")).first->second;
        case Kind::BackCover:
            break;
    }
    return pages_.emplace(position, PageSpec("layout", "backcover.swf")).first->second;
}

// The bytes are written after the generated files, under the hash of the path given here.
BookPackageBuilder& BookPackageBuilder::file(const std::string& logicalPath, Data bytes) {
    files_.emplace_back(logicalPath, std::move(bytes));
    return *this;
}

// The unit name only picks the folder; the logical path is hashed as given, so it must already
// contain any "data/" and unit name prefix.
BookPackageBuilder& BookPackageBuilder::unitFile(const std::string& unitName, const std::string& logicalPath,
                                                 Data bytes) {
    unitFiles_.push_back({{unitName, logicalPath}, std::move(bytes)});
    return *this;
}

// A module without units stands for itself. Otherwise each unit is listed, as in "Module 1 - Unit
// 2", and the module's bare name is not.
std::vector<std::string> BookPackageBuilder::moduleUnitNames() const {
    std::vector<std::string> names;
    for (const auto& module : modules_) {
        if (module.units_.empty()) {
            names.push_back(module.name_);
        }
        for (const auto& unit : module.units_) {
            names.push_back(module.name_ + " - " + unit.name);
        }
    }
    return names;
}

// A unit set with inUnit() comes first, then the first range that holds the page, both ends
// included. With units 1 to 4 and 5 to 8, page 5 belongs to the second; page 9 gives "".
std::string BookPackageBuilder::unitOfPage(int number) const {
    if (auto found = pages_.find({Kind::Content, number}); found != pages_.end() && found->second.unit_) {
        return *found->second.unit_;
    }
    for (const auto& module : modules_) {
        if (module.units_.empty() && module.start_ <= number && number <= module.end_) {
            return module.name_;
        }
        for (const auto& unit : module.units_) {
            if (unit.start <= number && number <= unit.end) {
                return module.name_ + " - " + unit.name;
            }
        }
    }
    return "";
}

std::string BookPackageBuilder::moduleObjText() const {
    if (rawModuleObj_) {
        return *rawModuleObj_;
    }
    std::string text;
    // Entries are joined by "|" with none at the front, giving for example "1,4,Module
    // 1|5,8,Module 2 - Unit 1".
    const auto add = [&text](int start, int end, const std::string& name) {
        text += (text.empty() ? "" : "|") + text::format("%d,%d,%s", start, end, name.c_str());
    };
    for (const auto& module : modules_) {
        if (module.units_.empty()) {
            add(module.start_, module.end_, module.name_);
        }
        for (const auto& unit : module.units_) {
            add(unit.start, unit.end, module.name_ + " - " + unit.name);
        }
    }
    return text;
}

std::string BookPackageBuilder::bookDescription() const {
    if (rawBookXml_) {
        return *rawBookXml_;
    }
    // Unless totalPages() was called, the sum of the three counts is used: 2 covers, 10 content
    // pages and 3 appended ones give 15, without the main and back cover.
    const int total = totalPages_.value_or(covers_ + contents_ + appends_);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n";
    xml += xmlTextElement("bookname", bookName_) + "\n";
    xml += xmlTextElement("bookid", bookCode_) + "\n";
    xml += xmlTextElement("gradename", "") + "\n";
    xml += xmlTextElement("gradeid", gradeId_) + "\n";
    xml += xmlTextElement("volume", "1") + "\n";
    xml += xmlTextElement("width", number(width_)) + "\n";
    xml += xmlTextElement("height", number(height_)) + "\n";
    xml += xmlTextElement("flashwidth", number(width_)) + "\n";
    xml += xmlTextElement("flashheight", number(height_)) + "\n";
    xml += xmlTextElement("totalpages", std::to_string(total)) + "\n";
    xml += xmlTextElement("coverpages", std::to_string(covers_)) + "\n";
    xml += xmlTextElement("contentpages", std::to_string(contents_)) + "\n";
    xml += xmlTextElement("moduleobj", moduleObjText()) + "\n";
    xml += xmlTextElement("testid", "") + "\n";
    xml += xmlTextElement("clickread", "true") + "\n";
    xml += xmlTextElement("pagename", "") + "\n";
    xml += xmlTextElement("clickReadLevel", "1") + "\n";
    return xml + "</book>\n";
}

// Lists each module with its own range and a hasUnit flag of "1" or "0"; the units element is
// written only for "1". Unit names stand here without the module's name in front.
std::string BookPackageBuilder::moduleList() const {
    if (rawUnitsXml_) {
        return *rawUnitsXml_;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n<moduleList>\n";
    for (const auto& module : modules_) {
        xml += "<module>" + xmlTextElement("startPage", std::to_string(module.start_)) +
               xmlTextElement("endPage", std::to_string(module.end_)) + xmlTextElement("name", module.name_) +
               xmlTextElement("hasUnit", module.units_.empty() ? "0" : "1");
        if (!module.units_.empty()) {
            xml += "\n<units>\n";
            for (const auto& unit : module.units_) {
                xml += "<unit>" + xmlTextElement("startPage", std::to_string(unit.start)) +
                       xmlTextElement("endPage", std::to_string(unit.end)) +
                       xmlTextElement("name", unit.name) + xmlTextElement("title", unit.title) + "</unit>\n";
            }
            xml += "</units>\n";
        }
        xml += "</module>\n";
    }
    return xml + "</moduleList>\n" + xmlTextElement("moduleobj", moduleObjText()) + "\n</book>\n";
}

// Gives the path that is hashed into the file name, so a change of one character here moves the
// file. Content page 7 is "page&xml/page007/layout.xml", with the ampersand left unescaped since
// this is not XML.
std::string BookPackageBuilder::layoutPath(const Position& position) const {
    const auto padded = text::format("%03d", position.number);
    switch (position.kind) {
        case Kind::MainCover:
            return "page&xml/cover/layout.xml";
        case Kind::Cover:
            return "page&xml/cover" + padded + "/layout.xml";
        case Kind::Content:
            return "page&xml/page" + padded + "/layout.xml";
        case Kind::Append:
            return "page&xml/append" + padded + "/layout.xml";
        case Kind::BackCover:
            break;
    }
    return "page&xml/backcover/layout.xml";
}

// Writes into the app's own books folder under the book code and returns that folder.
std::string BookPackageBuilder::write() const {
    const auto folder = ConfigGlobal::cachePathBooks() + "/" + bookCode_;
    writeTo(folder);
    return folder;
}

void BookPackageBuilder::writeZip(const std::string& zipPath) const {
    zipFrom("", zipPath);
}

// The whole book is still written to the staging folder; the hashed unit name then selects the
// part to pack.
void BookPackageBuilder::writeModuleZip(const std::string& moduleUnit, const std::string& zipPath) const {
    zipFrom(unitFolderName(moduleUnit), zipPath);
}

// Folder names use the MD5String16 form, whereas file names use MD5String. The input is the full
// name, such as "Module 1 - Unit 1".
std::string BookPackageBuilder::unitFolderName(const std::string& moduleUnit) {
    return NSStringAES::MD5String16(moduleUnit);
}

void BookPackageBuilder::zipFrom(const std::string& folder, const std::string& zipPath) const {
    zipStagedFolder(folder, zipPath, [this](const std::string& staging) { writeTo(staging); });
}

// Writes the book's descriptions first, then the pages with their pictures and unit files, and the
// extra files last.
void BookPackageBuilder::writeTo(const std::string& folder) const {
    const std::filesystem::path root(folder);
    std::filesystem::create_directories(root);
    const auto bookFile = [&root](const std::string& logicalPath, const Data& bytes) {
        writePackageFile(root / NSStringAES::MD5String(logicalPath), bytes);
    };
    // The unit's name counts twice: it picks the folder and, for the generated files, is also part
    // of the hashed path.
    const auto unitFile = [&root](const std::string& unit, const std::string& logicalPath,
                                  const Data& bytes) {
        writePackageFile(root / unitFolderName(unit) / NSStringAES::MD5String(logicalPath), bytes);
    };

    if (!withoutBookXml_) {
        bookFile("book.xml", bytesOf(bookDescription()));
    }
    // A book without modules gets no units.xml unless a raw text was set for it.
    if (!modules_.empty() || rawUnitsXml_ || rawModuleObj_) {
        bookFile("units.xml", bytesOf(moduleList()));
    }
    for (const auto& [module, version] : moduleVersions_) {
        unitFile(module, "data/" + module + "/version.txt", bytesOf(version));
    }

    // Every position of the book, and any page a test described beyond them.
    auto pages = pages_;
    // A second builder supplies the standard pages, because spec() adds to its builder and this
    // function must leave its own unchanged.
    BookPackageBuilder defaults(bookCode_);
    const auto addDefault = [&pages, &defaults](Kind kind, int number) {
        // A page that was already described keeps its content; only the gaps are filled.
        if (!pages.contains({kind, number})) {
            pages.emplace(Position{kind, number}, defaults.spec(kind, number));
        }
    };
    addDefault(Kind::MainCover, 0);
    for (int cover = 1; cover <= covers_; ++cover) {
        addDefault(Kind::Cover, cover);
    }
    for (int page = 1; page <= contents_; ++page) {
        addDefault(Kind::Content, page);
    }
    for (int append = 1; append <= appends_; ++append) {
        addDefault(Kind::Append, append);
    }
    addDefault(Kind::BackCover, 0);

    for (const auto& [position, spec] : pages) {
        if (!spec.withoutLayout_) {
            bookFile(layoutPath(position), bytesOf(spec.layout()));
        }
        // The picture is stored under the .jpg form of the name in the layout: "p007.swf" leads to
        // "jpgPage/p007.jpg". A raw layout suppresses it, so a test that wants one has to add it
        // with file().
        if (spec.background_ && !spec.rawLayout_) {
            const auto picture = "jpgPage/" + swfToJpg(*spec.background_);
            // The colour comes from the path, so pages that share a background also share the
            // picture.
            bookFile(picture, pictureNamed(picture, pictureWidth_, pictureHeight_));
        }
        // Page ranges count content pages only. Cover 3 must not be taken for page 3, so other
        // kinds use just the unit set with inUnit().
        const auto unit =
            position.kind == Kind::Content ? unitOfPage(position.number) : spec.unit_.value_or("");
        for (const auto& file : spec.unitFiles_) {
            unitFile(unit, "data/" + unit + "/" + file.relativePath, file.bytes);
        }
    }
    for (const auto& [logicalPath, bytes] : files_) {
        bookFile(logicalPath, bytes);
    }
    for (const auto& [names, bytes] : unitFiles_) {
        unitFile(names.first, names.second, bytes);
    }
}

}  // namespace parlivo::testing
