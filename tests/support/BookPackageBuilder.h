#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Value.h"
#include "tests/support/VoiceData.h"

// Writes real, unpacked book packages for tests: every file under the MD5 of its logical path,
// the files of a module unit in the folder named by the 16-character MD5 of the unit name,
// small PNG page pictures and silent MP3 recordings. A book with two units and a menu on
// page 3:
//
//     BookPackageBuilder book("7A1");
//     book.covers(1).contentPages(6);
//     book.module("MODULE 1", 1, 6).unit("Unit 1", 1, 3).unit("Unit 2", 4, 6);
//     book.page(3).menu(Menu("m1", 120, 80).audio("听录音", "track1.mp3"));
//     book.write();
//
// Every position of the book gets a layout file naming its picture; content pages are tied to
// the first module unit whose range holds them, and their recordings, words and menu files go
// into that unit's folder.
namespace parlivo::testing {

// A file of a module unit, under "data/<unit>/".
struct UnitFile {
    std::string relativePath;
    Data bytes;
};

// A rectangle in the page design space.
struct Area {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A new word of a page with its word file.
class WordEntry {
  public:
    explicit WordEntry(std::string word);

    WordEntry& at(Area area);
    WordEntry& cid(std::string cid);
    WordEntry& version(std::string version);
    // Features: the headword as shown, the stars ("^" full, "+" empty), and the recording's
    // relative path, whose first segment names its sub-folder; a pronunciation also writes the
    // recording ("<sub-folder>/<word>.mp3").
    WordEntry& entry(std::string entry);
    WordEntry& frequency(std::string frequency);
    WordEntry& pronunciation(std::string relativePath);
    // Writes the word's picture.
    WordEntry& picture();
    // One "definitionList" with one "pos" and one "definition" (its content as XML).
    WordEntry& sense(const std::string& pos, const std::string& definitionXml);
    // A "definitionList" element's content as XML (several "pos" and "definition" elements).
    WordEntry& definitionListXml(std::string xml);
    // One "entry_examples" element with this content (XML).
    WordEntry& example(const std::string& xml);
    // Replaces the whole word file by these bytes, or leaves it out.
    WordEntry& wordFile(std::string raw);
    WordEntry& withoutWordFile();

  private:
    friend class PageSpec;
    std::string word_;
    Area area_;
    std::string cid_;
    std::optional<std::string> version_;
    std::optional<std::string> entry_;
    std::optional<std::string> frequency_;
    std::optional<std::string> pronunciation_;
    bool picture_ = false;
    std::vector<std::string> definitionLists_;
    std::vector<std::string> examples_;
    std::optional<std::string> rawWordFile_;
    bool withoutWordFile_ = false;
};

// A menu button of a page and its items, in order.
class Menu {
  public:
    Menu(std::string cid, double x, double y);

    Menu& text(std::string text);
    Menu& version(std::string version);
    // "PlayAudio"; writes the recording.
    Menu& audio(std::string name, std::string file);
    // "PlayFlash" named "播放动画"; `file` ends in ".swf", the video written is its ".mp4".
    Menu& animation(std::string file);
    // "ShowText": the item's text is what is shown.
    Menu& showText(std::string name, std::string text);
    // A voice item ("FollowRead", "Read", "RolePlay", "Recite"); writes nothing.
    Menu& voice(std::string action, std::string name, std::string file);
    // The same, with its voice files in "voice/<folder>/", the folder being `file` up to its
    // first "/" (as the reader cuts it).
    Menu& voice(std::string action, std::string name, std::string file, const VoiceData& voice);
    // "PlayFlash" named "导教"; writes the PDF (a one-page one, or the bytes given).
    Menu& guide(std::string file);
    Menu& guide(std::string file, Data pdf);
    // Any item as written; writes nothing.
    Menu& item(std::string action, std::string file, std::string name, std::string text = "");

  private:
    friend class PageSpec;
    struct Item {
        std::string action;
        std::string file;
        std::string name;
        std::string text;
    };
    std::string cid_;
    double x_;
    double y_;
    std::optional<std::string> text_;
    std::optional<std::string> version_;
    std::vector<Item> items_;
    std::vector<UnitFile> files_;
};

// The layout file of one page position and the unit files its hot spots name.
class PageSpec {
  public:
    // The background's "file" (".swf" names a ".jpg" picture, which is written).
    PageSpec& background(std::string file);
    PageSpec& withoutBackground();
    PageSpec& backgroundWithoutFile();
    // Files go to this unit instead of the one whose range holds the page.
    PageSpec& inUnit(std::string moduleUnitName);

    // A click-read area whose recording ("<recording>" or "<recording>.mp3") is written.
    PageSpec& clickRead(std::string cid, Area area, std::string recording);
    // A click-read area written as given, no recording.
    PageSpec& clickReadWithoutRecording(std::string cid, Area area, std::string text);
    // A translation area with its entry in the page's "tranSql" table (`text`: the entry's
    // replacement of the area's text, "" for none); `recording` also writes "<cid>.mp3".
    PageSpec& translation(std::string cid, Area area, std::string des, std::string text = "",
                          bool recording = false);
    // A translation area without a table entry; `areaText` is its own "text".
    PageSpec& translateArea(std::string cid, Area area, std::string areaText = "");
    PageSpec& grammar(std::string cid, Area area, std::string des, std::string text = "");
    PageSpec& grammarArea(std::string cid, Area area, std::string areaText = "");
    // A block of the block layout: "point" is "x1,y1,x2,y2"; `visible` none leaves it out.
    PageSpec& block(std::string code, std::string point, std::string target,
                    std::optional<std::string> visible = "true");
    PageSpec& word(WordEntry word);
    PageSpec& menu(Menu menu);
    // The page's "sql" element even without entries.
    PageSpec& emptySqlTable();

    // Replaces the layout file by these bytes, or leaves it out.
    PageSpec& layoutXml(std::string raw);
    PageSpec& withoutLayout();

  private:
    friend class BookPackageBuilder;
    PageSpec(std::string root, std::string background);

    std::string layout() const;

    std::string root_;
    std::optional<std::string> background_;
    bool backgroundWithoutFile_ = false;
    std::optional<std::string> unit_;
    std::vector<std::string> elements_;
    std::vector<std::string> blocks_;
    std::vector<std::string> sqlEntries_;
    bool sqlTable_ = false;
    std::vector<UnitFile> unitFiles_;
    std::optional<std::string> rawLayout_;
    bool withoutLayout_ = false;
};

// A module of the table of contents and its units.
class ModuleSpec {
  public:
    ModuleSpec(std::string name, int startPage, int endPage)
        : name_(std::move(name)), start_(startPage), end_(endPage) {}
    // A unit whose module-unit name is "<module> - <unit>".
    ModuleSpec& unit(std::string name, int startPage, int endPage, std::string title = "");

  private:
    friend class BookPackageBuilder;
    struct Unit {
        std::string name;
        int start;
        int end;
        std::string title;
    };
    std::string name_;
    int start_;
    int end_;
    std::vector<Unit> units_;
};

class BookPackageBuilder {
  public:
    explicit BookPackageBuilder(std::string bookCode);

    const std::string& bookCode() const { return bookCode_; }

    // book.xml
    BookPackageBuilder& name(std::string bookName);
    BookPackageBuilder& grade(std::string gradeId);
    BookPackageBuilder& designSize(double width, double height);
    BookPackageBuilder& covers(int count);
    BookPackageBuilder& contentPages(int count);
    BookPackageBuilder& appends(int count);
    // "totalpages" as written, instead of covers + content pages + appends.
    BookPackageBuilder& totalPages(int count);
    BookPackageBuilder& bookXml(std::string raw);
    BookPackageBuilder& withoutBookXml();
    // Pixel size of the page pictures.
    BookPackageBuilder& pictureSize(std::uint32_t width, std::uint32_t height);

    // units.xml: the modules, and "moduleobj" made from their units (a module without units
    // is a module unit of its own) unless given as written.
    ModuleSpec& module(std::string name, int startPage, int endPage);
    BookPackageBuilder& moduleObj(std::string raw);
    BookPackageBuilder& unitsXml(std::string raw);
    // "data/<module>/version.txt" in the module's folder.
    BookPackageBuilder& moduleVersion(const std::string& module, std::string version);

    // The layout of a page position; made on first use.
    PageSpec& mainCover();
    PageSpec& cover(int number);
    PageSpec& page(int number);
    PageSpec& append(int number);
    PageSpec& backCover();

    // Any other file, under the stored name of its logical path.
    BookPackageBuilder& file(const std::string& logicalPath, Data bytes);
    BookPackageBuilder& unitFile(const std::string& unitName, const std::string& logicalPath, Data bytes);

    // Writes the book folder under the books cache folder; answers the folder.
    std::string write() const;
    // Writes the book's files into `folder`, which is made when missing.
    void writeTo(const std::string& folder) const;
    // Writes the same files as a zip archive at `zipPath`, as the content server delivers them:
    // the stored names at the top of the archive.
    void writeZip(const std::string& zipPath) const;
    // Writes the package of one module unit as the content server delivers it: the unit's
    // folder (unitFolderName) with its files, to be unpacked into the book's folder.
    void writeModuleZip(const std::string& moduleUnit, const std::string& zipPath) const;
    // The folder of a module unit's files inside the book's folder.
    static std::string unitFolderName(const std::string& moduleUnit);

    // The module-unit names in "moduleobj" order (without a raw "moduleobj").
    std::vector<std::string> moduleUnitNames() const;
    // The module-unit name that the builder files content page `number` under.
    std::string unitOfPage(int number) const;

  private:
    enum class Kind { MainCover, Cover, Content, Append, BackCover };
    struct Position {
        Kind kind;
        int number;
        bool operator<(const Position& other) const {
            return std::pair(kind, number) < std::pair(other.kind, other.number);
        }
    };

    PageSpec& spec(Kind kind, int number);
    // Writes the book into a temporary folder and zips the folder below it named `folder`
    // ("" for all) under the same name.
    void zipFrom(const std::string& folder, const std::string& zipPath) const;
    std::string layoutPath(const Position& position) const;
    std::string bookDescription() const;
    std::string moduleList() const;
    std::string moduleObjText() const;

    std::string bookCode_;
    std::string bookName_;
    std::string gradeId_ = "3l";
    double width_ = 1000;
    double height_ = 1400;
    int covers_ = 0;
    int contents_ = 0;
    int appends_ = 0;
    std::optional<int> totalPages_;
    std::optional<std::string> rawBookXml_;
    bool withoutBookXml_ = false;
    std::uint32_t pictureWidth_ = 10;
    std::uint32_t pictureHeight_ = 14;
    std::deque<ModuleSpec> modules_;
    std::optional<std::string> rawModuleObj_;
    std::optional<std::string> rawUnitsXml_;
    std::map<std::string, std::string> moduleVersions_;
    std::map<Position, PageSpec> pages_;
    std::vector<std::pair<std::string, Data>> files_;
    std::vector<std::pair<std::pair<std::string, std::string>, Data>> unitFiles_;
};

}  // namespace parlivo::testing
