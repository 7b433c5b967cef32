#include "platform/zip/ZipExtractor.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include "platform/core/Text.h"
#include "platform/zip/ZipWriter.h"
#include "tests/platform/zip/RawZip.h"
#include "tests/platform/zip/Zip64Archive.h"
#include "tests/platform/zip/ZipTestFiles.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Tree = std::map<std::string, std::string>;

constexpr std::uint64_t kMebibyte = 1 << 20;
constexpr std::uint16_t kUtf8NameFlag = 0x800;

// The name as Chinese Windows stores it.
std::string gb18030(const std::string& utf8) {
    return text::encodedText(utf8, "gb18030").value();
}

// Info-ZIP's Unicode Path extra field: its version, the CRC-32 of the stored name it stands
// for, then the name in UTF-8.
std::string unicodePathField(const std::string& storedName, const std::string& utf8Name, char version = 1) {
    std::string field;
    put16(field, 0x7075);
    put16(field, 5 + utf8Name.size());
    field += version;
    put32(field,
          crc32(0, reinterpret_cast<const Bytef*>(storedName.data()), static_cast<uInt>(storedName.size())));
    return field + utf8Name;
}

// The entry with its general purpose flags and extra field.
RawEntry named(std::string name, std::string extra = "", std::uint16_t flags = 0) {
    RawEntry entry(std::move(name), "n");
    entry.extra = std::move(extra);
    entry.flags = flags;
    return entry;
}

// `size` bytes of zeros (a whole number of mebibytes) deflated without deflating them all: one
// mebibyte's stream, flushed so that it stands on its own, repeated, then the final block.
// Declared as `declared` bytes.
Zip64Entry zerosBomb(std::uint64_t size, std::uint64_t declared) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string zeros(kMebibyte, '\0');
    std::string piece(kMebibyte, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(piece.data());
    stream.avail_out = static_cast<uInt>(piece.size());
    deflate(&stream, Z_FULL_FLUSH);
    piece.resize(stream.total_out);
    std::string finalBlock(64, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(finalBlock.data());
    stream.avail_out = static_cast<uInt>(finalBlock.size());
    deflate(&stream, Z_FINISH);
    finalBlock.resize(stream.total_out - piece.size());
    deflateEnd(&stream);

    const uLong pieceCrc =
        crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    uLong crc = crc32(0, nullptr, 0);
    std::string stored;
    for (std::uint64_t done = 0; done < size; done += kMebibyte) {
        stored += piece;
        crc = crc32_combine(crc, pieceCrc, static_cast<z_off_t>(kMebibyte));
    }
    return {"zeros",     stored + finalBlock, Z_DEFLATED, declared, static_cast<std::uint32_t>(crc),
            std::nullopt};
}

// No file of the process grows past `bytes` while it lives: a write beyond fails instead.
class FileSizeCap {
  public:
    explicit FileSizeCap(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit capped = previous_;
        capped.rlim_cur = std::min(bytes, previous_.rlim_max);
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

  private:
    rlimit previous_{};
    void (*signal_)(int);
};

class ZipExtractorTest : public SandboxTest {
  protected:
    std::string at(const std::string& relative) const { return home() + "/" + relative; }

    // An archive of the given files, written with ZipWriter.
    std::string archiveOf(const Tree& files, const std::string& name = "package.zip") {
        const std::string path = at("archives/" + name);
        fs::create_directories(at("archives"));
        ZipWriter writer;
        EXPECT_TRUE(writer.open(path).ok());
        for (const auto& [entry, bytes] : files) {
            EXPECT_TRUE(writer.addData(entry, bytes).ok()) << entry;
        }
        EXPECT_TRUE(writer.close().ok());
        return path;
    }

    std::string rawArchiveOf(const std::vector<RawEntry>& entries) {
        fs::create_directories(at("archives"));
        const std::string path = at("archives/raw.zip");
        writeRawZip(path, entries);
        return path;
    }

    std::string zip64ArchiveOf(const std::vector<Zip64Entry>& entries, bool compressedSizesToo = false) {
        const std::string path = at("archives/zip64.zip");
        writeTestFile(path, zip64Archive(entries, compressedSizesToo));
        return path;
    }

    // Opens and extracts into `folder`, answering the result.
    static ZipResult extract(const std::string& zip, const std::string& folder, ZipLimits limits = {},
                             bool overwrite = true) {
        ZipExtractor extractor(limits);
        const ZipResult opened = extractor.open(zip);
        return opened.ok() ? extractor.extractAll(folder, overwrite) : opened;
    }
};

TEST_F(ZipExtractorTest, RoundTripKeepsFilesFoldersAndChineseNames) {
    const Tree source = {
        {"book.xml", "<book name=\"七年级英语\"/>"},       {"empty.txt", ""},
        {"课本/第一单元/听力.mp3", noise(1536 * 1024, 1)},  // larger than one read buffer
        {"a/b/c/d.txt", std::string(200'000, 'x')},        {"空文件夹/", ""},
    };
    for (const ZipMethod method : {ZipMethod::Deflate, ZipMethod::Store}) {
        SCOPED_TRACE(method == ZipMethod::Deflate ? "deflate" : "store");
        fs::remove_all(at("source"));
        fs::remove_all(at("out"));
        for (const auto& [relative, bytes] : source) {
            if (relative.ends_with('/')) {
                fs::create_directories(at("source/" + relative));
            } else {
                writeTestFile(at("source/" + relative), bytes);
            }
        }
        const std::string zip = at("package.zip");
        ZipWriter writer;
        ASSERT_TRUE(writer.open(zip).ok());
        ASSERT_TRUE(writer.addFolder(at("source"), "", method).ok());
        ASSERT_TRUE(writer.addData("说明/读我.txt", "你好", method).ok());
        ASSERT_TRUE(writer.close().ok());

        const ZipResult result = extract(zip, at("out"));
        ASSERT_TRUE(result.ok()) << result.description();
        Tree expected = treeOf(at("source"));
        expected["说明/"] = "";
        expected["说明/读我.txt"] = "你好";
        EXPECT_EQ(treeOf(at("out")), expected);
    }
}

// The archive is read through a window of the file that follows minizip backwards while it
// looks for the end record behind the archive's comment, and forwards through the entries.
TEST_F(ZipExtractorTest, TheEndRecordIsFoundBehindACommentUpToTheLongestSearched) {
    const Tree files = {{"big.bin", noise(150 * 1024, 7)}, {"small.txt", "small"}};
    const std::string plain = readTestFile(archiveOf(files));
    // 65,513 is the longest that minizip's search reaches: it looks 65,535 bytes back from the end.
    for (const std::size_t commentLength :
         {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{65'513}}) {
        SCOPED_TRACE(commentLength);
        std::string zip = plain;
        // The comment's length is the end record's last field, after which the comment follows.
        zip[zip.size() - 2] = static_cast<char>(commentLength & 0xff);
        zip[zip.size() - 1] = static_cast<char>(commentLength >> 8);
        zip += std::string(commentLength, 'c');
        writeTestFile(at("commented.zip"), zip);
        fs::remove_all(at("out"));

        const ZipResult result = extract(at("commented.zip"), at("out"));
        ASSERT_TRUE(result.ok()) << result.description();
        EXPECT_EQ(treeOf(at("out")), files);
    }
}

TEST_F(ZipExtractorTest, ReportsProgressByEntriesUntilTheLast) {
    const std::string zip = archiveOf({{"a.txt", "a"}, {"b/", ""}, {"b/c.txt", "c"}, {"d.txt", "d"}});
    ZipExtractor extractor;
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    std::vector<int> percents;
    extractor.onProgress([&](std::size_t done, std::size_t count) {
        reports.emplace_back(done, count);
        percents.push_back(ZipExtractor::percentDone(done, count));
    });
    ASSERT_TRUE(extractor.open(zip).ok());
    ASSERT_TRUE(extractor.extractAll(at("out"), true).ok());

    const std::vector<std::pair<std::size_t, std::size_t>> expected = {{1, 4}, {2, 4}, {3, 4}, {4, 4}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(percents, (std::vector<int>{25, 50, 75, 100}));
    // Callers finish at exactly 100: it must not come before the last entry, nor from nothing.
    EXPECT_EQ(ZipExtractor::percentDone(299, 300), 99);
    EXPECT_EQ(ZipExtractor::percentDone(2, 3), 66);
    EXPECT_EQ(ZipExtractor::percentDone(0, 0), 0);
}

TEST_F(ZipExtractorTest, ClosingFromTheProgressCallback) {
    const std::string zip = archiveOf({{"1.txt", "1"}, {"2.txt", "2"}, {"3.txt", "3"}});
    struct Case {
        int closeAtPercent;
        ZipStatus status;
        Tree written;
    };
    const Case cases[] = {
        {100, ZipStatus::Ok, {{"1.txt", "1"}, {"2.txt", "2"}, {"3.txt", "3"}}},
        {33, ZipStatus::NotOpen, {{"1.txt", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeAtPercent);
        fs::remove_all(at("out"));
        ZipExtractor extractor;
        extractor.onProgress([&](std::size_t done, std::size_t count) {
            if (ZipExtractor::percentDone(done, count) == c.closeAtPercent) {
                extractor.close();
            }
        });
        ASSERT_TRUE(extractor.open(zip).ok());
        EXPECT_EQ(extractor.extractAll(at("out"), true).status, c.status);
        EXPECT_FALSE(extractor.isOpen());
        EXPECT_EQ(treeOf(at("out")), c.written);
    }
}

TEST_F(ZipExtractorTest, ExistingFilesAreReplacedOnlyWhenAsked) {
    const std::string zip = archiveOf({{"same.txt", "new"}, {"fresh.txt", "fresh"}});
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        fs::remove_all(at("out"));
        writeTestFile(at("out/same.txt"), "old");
        writeTestFile(at("out/other.txt"), "kept");
        std::size_t reports = 0;
        ZipExtractor extractor;
        extractor.onProgress([&](std::size_t, std::size_t) { ++reports; });
        ASSERT_TRUE(extractor.open(zip).ok());
        ASSERT_TRUE(extractor.extractAll(at("out"), overwrite).ok());
        const Tree expected = {
            {"same.txt", overwrite ? "new" : "old"}, {"fresh.txt", "fresh"}, {"other.txt", "kept"}};
        EXPECT_EQ(treeOf(at("out")), expected);
        EXPECT_EQ(reports, 2u);  // a kept file still counts as done
    }
}

// A module downloaded again is unpacked over its previous files: each is replaced by a new
// file, so a read-only one is no obstacle and a file hard-linked elsewhere is not written
// through.
TEST_F(ZipExtractorTest, ReplacingMakesNewFilesInsteadOfWritingIntoTheOldOnes) {
    writeTestFile(at("outside/secret.txt"), "secret");
    writeTestFile(at("out/readonly.txt"), "old");
    fs::permissions(at("out/readonly.txt"), fs::perms::owner_read | fs::perms::group_read);
    fs::create_hard_link(at("outside/secret.txt"), at("out/linked.txt"));

    const ZipResult result = extract(
        archiveOf({{"readonly.txt", "new"}, {"linked.txt", "replaced"}, {"fresh.txt", "fresh"}}), at("out"));

    ASSERT_TRUE(result.ok()) << result.description();
    EXPECT_EQ(treeOf(at("out")),
              (Tree{{"readonly.txt", "new"}, {"linked.txt", "replaced"}, {"fresh.txt", "fresh"}}));
    EXPECT_EQ(treeOf(at("outside")), (Tree{{"secret.txt", "secret"}}));
}

TEST_F(ZipExtractorTest, EntriesThatCouldLeaveTheFolderFailTheWholeExtraction) {
    struct Case {
        RawEntry entry;
        const char* why;
        std::string reported = {};  // the name the refusal gives, when not the stored one
    };
    const std::string absolute = at("work/absolute.txt");
    const std::string nul("nul\0name.txt", 12);
    const Case cases[] = {
        {{"../x.txt", "escaped"}, "parent"},
        {{"a/../../x.txt", "escaped"}, "parent after a folder"},
        {{"a/b/../../../x.txt", "escaped"}, "deeper parent"},
        {{absolute, "escaped"}, "absolute"},
        {{"..\\x.txt", "escaped"}, "backslash parent"},
        {{"a\\..\\..\\x.txt", "escaped"}, "backslash parent after a folder"},
        {{"\\x.txt", "escaped"}, "backslash root"},
        {{"C:\\x.txt", "escaped"}, "drive letter"},
        {{"c:x.txt", "escaped"}, "drive-relative"},
        {{nul, "cut short"}, "NUL in the name"},
        {{"link", "../../outside", S_IFLNK | 0777}, "symbolic link"},
        {{"./.", "a file as the folder itself"}, "names nothing"},
        // The checks read the name as decoded, and the name a Unicode Path field gives.
        {named(gb18030("..\\運.txt")), "GB18030 parent", "..\\運.txt"},
        {named("x.txt", unicodePathField("x.txt", "../x.txt")), "Unicode Path parent", "../x.txt"},
        {named("x.txt", unicodePathField("x.txt", "a\\..\\..\\x.txt")), "Unicode Path backslash parent",
         "a\\..\\..\\x.txt"},
        {named("x.txt", unicodePathField("x.txt", nul)), "Unicode Path NUL", nul},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(at("work"));
        fs::create_directories(at("work"));
        // The safe entries around the bad one are not written either: every name is checked first.
        const std::string zip = rawArchiveOf({{"ok.txt", "ok"}, c.entry, {"link/x.txt", "through the link"}});
        std::size_t reports = 0;
        ZipExtractor extractor;
        extractor.onProgress([&](std::size_t, std::size_t) { ++reports; });
        ASSERT_TRUE(extractor.open(zip).ok());
        const ZipResult result = extractor.extractAll(at("work/target"), true);
        EXPECT_EQ(result.status, ZipStatus::UnsafeEntry) << result.description();
        EXPECT_EQ(result.entry, c.reported.empty() ? c.entry.name : c.reported);
        EXPECT_EQ(reports, 0u);
        EXPECT_TRUE(treeOf(at("work")).empty());
        EXPECT_FALSE(fs::exists(at("x.txt")));
        EXPECT_FALSE(fs::exists(home() + "/../x.txt"));
    }
}

TEST_F(ZipExtractorTest, BackslashesAndDotSegmentsAreSeparatorsInsideTheFolder) {
    const std::string zip = rawArchiveOf({
        {"dir\\sub\\file.txt", "1"},
        {"./a//b/./c.txt", "2"},
        {"folder\\", ""},
        {"./", ""},
    });
    ASSERT_TRUE(extract(zip, at("out")).ok());
    const Tree expected = {{"dir/", ""},   {"dir/sub/", ""}, {"dir/sub/file.txt", "1"},
                           {"a/", ""},     {"a/b/", ""},     {"a/b/c.txt", "2"},
                           {"folder/", ""}};
    EXPECT_EQ(treeOf(at("out")), expected);
}

// Archives made on Chinese Windows store GB18030 names without the UTF-8 flag; 運 ends in the
// byte of a backslash. Info-ZIP adds a Unicode Path field, which counts only while it is of the
// stored name.
TEST_F(ZipExtractorTest, NamesAreReadAsChineseToolsWriteThem) {
    const std::string notice = "教师用书/運動會通知.txt";
    const std::string stored = gb18030(notice);
    ASSERT_NE(stored.find('\\'), std::string::npos);
    const std::string simplified = "教师用书/运动会通知.txt";
    const Tree asStored = {{"教师用书/", ""}, {notice, "n"}};
    const Tree asSimplified = {{"教师用书/", ""}, {simplified, "n"}};
    const std::string field = unicodePathField(stored, simplified);
    std::string timestampField;
    put16(timestampField, 0x5455);
    put16(timestampField, 5);
    timestampField += std::string("\1\0\0\0\0", 5);
    std::string tooShort;
    put16(tooShort, 0x7075);
    put16(tooShort, 4);
    tooShort += field.substr(4, 4);
    struct Case {
        const char* why;
        RawEntry entry;
        Tree expected;
    };
    const Case cases[] = {
        {"GB18030", named(stored), asStored},
        {"GB18030 with a Unicode Path field", named(stored, field), asSimplified},
        {"UTF-8 without the flag", named(simplified), asSimplified},
        {"UTF-8 with the flag, a Unicode Path field beside it",
         named(simplified, unicodePathField(simplified, "x"), kUtf8NameFlag), asSimplified},
        {"a Unicode Path field ends at its size",
         named(stored, unicodePathField(stored, "plain.txt") + timestampField),
         {{"plain.txt", "n"}}},
        // Ignored: the name is read as GB18030.
        {"a Unicode Path field of another name", named(stored, unicodePathField("renamed.txt", simplified)),
         asStored},
        {"a Unicode Path field of version 2", named(stored, unicodePathField(stored, simplified, 2)),
         asStored},
        {"a Unicode Path field too short for its CRC", named(stored, tooShort), asStored},
        {"a Unicode Path field past the extra field's end", named(stored, field.substr(0, field.size() - 1)),
         asStored},
        {"a Unicode Path field's name not UTF-8", named(stored, unicodePathField(stored, stored)), asStored},
        {"a Unicode Path field's name empty", named(stored, unicodePathField(stored, "")), asStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(at("out"));
        const ZipResult result = extract(rawArchiveOf({c.entry}), at("out"));
        ASSERT_TRUE(result.ok()) << result.description();
        EXPECT_EQ(treeOf(at("out")), c.expected);
    }
}

// Tools that write names without the UTF-8 flag write them in their own code page, and many GBK
// names (图片, 目录, 通知, 小学, 预习) are valid UTF-8 byte for byte: one name that is not, and that
// GB18030 reads whole, tells the whole archive apart. A name that GB18030 cannot read whole keeps
// each byte that starts no character as U+FFFD and its two hex digits, so names one byte apart
// stay two files; it is no sign of the archive's code page (a Latin-1 name among UTF-8 ones).
TEST_F(ZipExtractorTest, NamesWithoutTheFlagAreReadInTheCodePageOfTheirArchive) {
    for (const char* name : {"图片", "目录", "通知", "小学", "预习"}) {
        ASSERT_TRUE(text::isValidUtf8(gb18030(name))) << name;
    }
    ASSERT_FALSE(text::isValidUtf8(gb18030("图片/封面.jpg")));
    const auto flagged = [](std::string name, std::string bytes) {
        RawEntry entry(std::move(name), std::move(bytes));
        entry.flags = kUtf8NameFlag;
        return entry;
    };
    struct Case {
        const char* why;
        std::vector<RawEntry> entries;
        Tree expected;
    };
    const Case cases[] = {
        {"Windows' own zip, in GBK",
         {{gb18030("图片/"), ""},
          {gb18030("图片/封面.jpg"), "cover"},
          {gb18030("目录.txt"), "contents"},
          {gb18030("通知.txt"), "notice"},
          {gb18030("小学/预习/第一课.txt"), "lesson"}},
         {{"图片/", ""},
          {"图片/封面.jpg", "cover"},
          {"目录.txt", "contents"},
          {"通知.txt", "notice"},
          {"小学/", ""},
          {"小学/预习/", ""},
          {"小学/预习/第一课.txt", "lesson"}}},
        {"a DOS archiver, in CP437",
         {{"Caf\x82.txt", "acute"}, {"Caf\x8A.txt", "grave"}},
         {{"Caf\uFFFD82.txt", "acute"}, {"Caf\uFFFD8A.txt", "grave"}}},
        {"a DOS archiver, in Shift_JIS: katakana one byte apart, and four that GB18030 reads whole",
         {{"\xB1.txt", "a"}, {"\xB2.txt", "i"}, {"\xC3\xB7\xBD\xC4.txt", "text"}},
         {{"\uFFFDB1.txt", "a"}, {"\uFFFDB2.txt", "i"}, {"梅侥.txt", "text"}}},
        {"GBK flagged as UTF-8",
         {flagged(gb18030("教师用书/運動會通知.txt"), "notice"), flagged("readme.txt", "readme")},
         {{"教师用书/", ""}, {"教师用书/運動會通知.txt", "notice"}, {"readme.txt", "readme"}}},
        // Only the cut character's bytes are escaped, so the file stays in its folder.
        {"UTF-8 flagged and cut inside its last character",
         {flagged("教师用书/", ""), flagged("教师用书/第一单元教\xE6\xA1.txt", "unit")},
         {{"教师用书/", ""}, {"教师用书/第一单元教\uFFFDE6\uFFFDA1.txt", "unit"}}},
        {"UTF-8 flagged beside GBK without the flag",
         {flagged("运动会/通知.txt", "sports"),
          {gb18030("目录.txt"), "contents"},
          {gb18030("封面.jpg"), "cover"}},
         {{"运动会/", ""}, {"运动会/通知.txt", "sports"}, {"目录.txt", "contents"}, {"封面.jpg", "cover"}}},
        {"Info-ZIP on Linux, in UTF-8 without the flag",
         {{"图片/封面.jpg", "cover"}, {"Café.txt", "acute"}},
         {{"图片/", ""}, {"图片/封面.jpg", "cover"}, {"Café.txt", "acute"}}},
        {"Info-ZIP without a UTF-8 locale, in UTF-8 without the flag, and one Latin-1 name",
         {{"教师用书/", ""},
          {"教师用书/運動會.txt", "sports"},
          {"目录/", ""},
          {"通知.txt", "notice"},
          {"caf\xE9.txt", "latin"}},
         {{"教师用书/", ""},
          {"教师用书/運動會.txt", "sports"},
          {"目录/", ""},
          {"通知.txt", "notice"},
          {"caf\uFFFDE9.txt", "latin"}}},
        // GB18030 has no single byte 0x80; code page 936, which Chinese Windows writes, has the euro.
        {"code page 936's euro sign",
         {{gb18030("价格/") + '\x80' + "100.txt", "price"}},
         {{"价格/", ""}, {"价格/€100.txt", "price"}}},
        // GB18030 has a character for U+FFFD: read as such, it would be a byte that does not decode.
        {"bytes that GB18030 reads as U+FFFD",
         {{"\x84\x31\xA4\x37"
           "82.txt",
           "decoded"},
          {"\x82.txt", "undecoded"}},
         {{"\uFFFD84\uFFFD31\uFFFDA4\uFFFD3782.txt", "decoded"}, {"\uFFFD82.txt", "undecoded"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(at("out"));
        const ZipResult result = extract(rawArchiveOf(c.entries), at("out"));
        ASSERT_TRUE(result.ok()) << result.description();
        EXPECT_EQ(treeOf(at("out")), c.expected);
    }
}

// Names read by different rules can read as one, as can code page 936's euro and GB18030's, and
// dot segments and doubled separators drop out of a path: the second entry would replace the
// first, or be skipped where existing files are kept (a book package), without a word. Refused
// before anything is written, both entries named.
TEST_F(ZipExtractorTest, EntriesOfDifferentNamesThatLandOnOneFileAreRefused) {
    struct Case {
        const char* why;
        RawEntry first;
        RawEntry second;
        std::string firstRead;
        std::string secondRead;
    };
    const Case cases[] = {
        {"a flagged name that reads as another's escaped byte", named("Caf\uFFFD82.txt", "", kUtf8NameFlag),
         named("Caf\x82.txt"), "Caf\uFFFD82.txt", "Caf\uFFFD82.txt"},
        {"a Unicode Path field naming another entry's name", named(gb18030("封面.jpg")),
         named("cover.jpg", unicodePathField("cover.jpg", "封面.jpg")), "封面.jpg", "封面.jpg"},
        {"a flagged name and a GBK name of the same text", named("目录/封面.jpg", "", kUtf8NameFlag),
         named(gb18030("目录/封面.jpg")), "目录/封面.jpg", "目录/封面.jpg"},
        {"code page 936's euro and GB18030's", named("\x80.txt"), named(gb18030("€.txt")), "€.txt", "€.txt"},
        {"a dot segment", named("d/x.txt"), named("d/./x.txt"), "d/x.txt", "d/./x.txt"},
        {"a doubled separator", named("d/x.txt"), named("d//x.txt"), "d/x.txt", "d//x.txt"},
        {"a backslash", named("d/x.txt"), named("d\\x.txt"), "d/x.txt", "d\\x.txt"},
        {"names with a line break", named("two\nlines.txt"), named("./two\nlines.txt"), "two\nlines.txt",
         "./two\nlines.txt"},
    };
    for (const bool overwrite : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (overwrite ? ", replacing" : ", keeping"));
            fs::remove_all(at("out"));
            std::size_t reports = 0;
            ZipExtractor extractor;
            extractor.onProgress([&](std::size_t, std::size_t) { ++reports; });
            ASSERT_TRUE(extractor.open(rawArchiveOf({{"ok.txt", "ok"}, c.first, c.second})).ok());
            const ZipResult result = extractor.extractAll(at("out"), overwrite);
            EXPECT_EQ(result.status, ZipStatus::UnsafeEntry) << result.description();
            EXPECT_EQ(result.entry, c.secondRead);
            EXPECT_EQ(result.detail, "entry 3 lands on the file of entry 2, \"" + c.firstRead + "\"");
            EXPECT_EQ(result.description().find('\n'), std::string::npos) << "a name breaks the log line";
            EXPECT_EQ(reports, 0u);
            EXPECT_FALSE(fs::exists(at("out")));
        }
    }
}

// Only a file can be written over: folders of one path merge, and an entry stored twice under one
// name is written twice, the second replacing the first or skipped.
TEST_F(ZipExtractorTest, FoldersOfOnePathAndAnEntryStoredTwiceAreWritten) {
    const std::string zip =
        rawArchiveOf({{"d/", ""}, {"./d//", ""}, {"d\\", ""}, {"d/x.txt", "first"}, {"d/x.txt", "second"}});
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        fs::remove_all(at("out"));
        const ZipResult result = extract(zip, at("out"), {}, overwrite);
        ASSERT_TRUE(result.ok()) << result.description();
        EXPECT_EQ(treeOf(at("out")), (Tree{{"d/", ""}, {"d/x.txt", overwrite ? "second" : "first"}}));
    }
}

TEST_F(ZipExtractorTest, LinksAlreadyInTheFolderAreNotFollowed) {
    writeTestFile(at("outside/secret.txt"), "secret");
    struct Case {
        std::string entry;
        std::string link;  // made in the folder before extracting
    };
    const Case cases[] = {
        {"linked/x.txt", "linked"},  // a folder of the entry is a link
        {"file.txt", "file.txt"},    // the file itself is a link
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        fs::remove_all(at("out"));
        fs::create_directories(at("out"));
        const std::string target = c.link == c.entry ? at("outside/secret.txt") : at("outside");
        fs::create_symlink(target, at("out/" + c.link));
        const ZipResult result = extract(archiveOf({{c.entry, "replaced"}}), at("out"));
        EXPECT_EQ(result.status, ZipStatus::CannotWrite) << result.description();
        EXPECT_EQ(treeOf(at("outside")), (Tree{{"secret.txt", "secret"}}));
    }
}

TEST_F(ZipExtractorTest, ArchivesOverTheCapsAreRefused) {
    const std::string zeros(2 << 20, '\0');  // 2 MiB, a few kilobytes deflated
    const ZipLimits limits{10, 1 << 20};
    struct Case {
        const char* why;
        std::vector<RawEntry> entries;
        ZipStatus status;
    };
    std::vector<RawEntry> eleven;
    for (int i = 0; i < 11; ++i) {
        eleven.push_back({"f" + std::to_string(i), "x"});
    }
    const Case cases[] = {
        {"too many entries", eleven, ZipStatus::TooManyEntries},
        {"one entry too large", {{"ok.txt", "ok"}, {"zeros", zeros}}, ZipStatus::TooLarge},
        {"together too large",
         {{"ok.txt", "ok"}, {"a", zeros.substr(0, 600'000)}, {"b", zeros.substr(0, 600'000)}},
         ZipStatus::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(at("out"));
        const ZipResult result = extract(rawArchiveOf(c.entries), at("out"), limits);
        EXPECT_EQ(result.status, c.status) << result.description();
        EXPECT_TRUE(treeOf(at("out")).empty());
    }
}

// A chain of folders hundreds deep in the home is more than a walk of it can descend; no
// package nests near the cap. Dot segments are no folders; backslashes separate as slashes do.
TEST_F(ZipExtractorTest, AnEntryNestedDeeperThanTheCapIsRefusedBeforeAnythingIsWritten) {
    const auto chain = [](std::size_t depth, const std::string& separator = "/") {
        std::string folders;
        for (std::size_t level = 1; level <= depth; ++level) {
            folders += "d" + separator;
        }
        return folders;
    };
    const std::size_t cap = ZipLimits{}.maxFolderDepth;
    std::string backslashBytes;  // in GB18030, a backslash byte ends each 運
    for (std::size_t character = 0; character <= cap; ++character) {
        backslashBytes += "運";
    }
    struct Case {
        const char* why;
        std::string entry;
        ZipStatus status;
    };
    const Case cases[] = {
        {"a file at the cap", chain(cap) + "f.txt", ZipStatus::Ok},
        {"a folder at the cap", chain(cap), ZipStatus::Ok},
        {"dot segments are no folders", chain(cap) + "././/./f.txt", ZipStatus::Ok},
        {"a file one deeper", chain(cap + 1) + "f.txt", ZipStatus::TooDeep},
        {"a folder one deeper", chain(cap + 1), ZipStatus::TooDeep},
        {"backslashes one deeper", chain(cap + 1, "\\") + "f.txt", ZipStatus::TooDeep},
        {"backslash bytes of GB18030 characters are no folders", gb18030(backslashBytes + ".txt"),
         ZipStatus::Ok},
        {"1,100 deep", chain(1100) + "f.txt", ZipStatus::TooDeep},
        {"2,000 deep", chain(2000), ZipStatus::TooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(at("out"));
        const ZipResult result = extract(rawArchiveOf({{"first.txt", "first"}, {c.entry, ""}}), at("out"));
        EXPECT_EQ(result.status, c.status) << result.description();
        if (c.status == ZipStatus::Ok) {
            EXPECT_EQ(treeOf(at("out")).count("first.txt"), 1u);
        } else {
            EXPECT_EQ(result.entry, c.entry);
            EXPECT_THAT(result.detail, HasSubstr(text::format("at most %zu allowed", cap)));
            EXPECT_FALSE(fs::exists(at("out")));
        }
    }
}

TEST_F(ZipExtractorTest, DeclaredSizesThatLieDoNotGetPastTheCap) {
    // Both entries claim 100 bytes; the second really holds 2 MiB.
    const std::string zip = rawArchiveOf({
        {"small.txt", std::string(100, 's')},
        {"bomb", std::string(2 << 20, '\0'), S_IFREG | 0644, 100},
    });
    const ZipResult result = extract(zip, at("out"), ZipLimits{10, 1 << 20});
    EXPECT_EQ(result.status, ZipStatus::Corrupt);
    EXPECT_EQ(result.detail, "more data than its declared size");
    EXPECT_EQ(result.entry, "bomb");
    const Tree tree = treeOf(at("out"));
    EXPECT_EQ(tree, (Tree{{"small.txt", std::string(100, 's')}}));  // the bomb's file is removed
}

TEST_F(ZipExtractorTest, BrokenArchivesAreReportedApart) {
    const std::string payload(4096, 'p');
    ZipWriter writer;
    ASSERT_TRUE(writer.open(at("stored.zip")).ok());
    ASSERT_TRUE(writer.addData("first.txt", "first", ZipMethod::Store).ok());
    ASSERT_TRUE(writer.addData("payload.txt", payload, ZipMethod::Store).ok());
    ASSERT_TRUE(writer.close().ok());
    const std::string good = readTestFile(at("stored.zip"));

    std::string damaged = good;
    damaged[damaged.find(payload) + 2000] ^= 0x20;
    writeTestFile(at("damaged.zip"), damaged);
    writeTestFile(at("truncated.zip"), good.substr(0, good.size() / 2));
    writeTestFile(at("text.zip"), "this is not an archive");
    ASSERT_TRUE(writer.open(at("empty.zip")).ok());
    ASSERT_TRUE(writer.close().ok());
    writeTestFile(at("prefixed-empty.zip"), "prefix" + readTestFile(at("empty.zip")));
    writeRawZip(at("short.zip"), {{"short.txt", "only a little", S_IFREG | 0644, 1000}});

    struct Case {
        const char* zip;
        ZipStatus openStatus;
        ZipStatus extractStatus;
        Tree written;
    };
    const Case cases[] = {
        {"missing.zip", ZipStatus::CannotOpen, ZipStatus::NotOpen, {}},
        {"text.zip", ZipStatus::CannotOpen, ZipStatus::NotOpen, {}},
        {"truncated.zip", ZipStatus::CannotOpen, ZipStatus::NotOpen, {}},
        {"empty.zip", ZipStatus::NoEntries, ZipStatus::NotOpen, {}},
        {"prefixed-empty.zip", ZipStatus::Ok, ZipStatus::NoEntries, {}},
        // The damaged file is removed; what came before it stays.
        {"damaged.zip", ZipStatus::Ok, ZipStatus::Corrupt, {{"first.txt", "first"}}},
        {"short.zip", ZipStatus::Ok, ZipStatus::Corrupt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zip);
        fs::remove_all(at("out"));
        std::size_t reportsAt100 = 0;
        ZipExtractor extractor;
        extractor.onProgress([&](std::size_t done, std::size_t count) { reportsAt100 += done == count; });
        EXPECT_EQ(extractor.open(at(c.zip)).status, c.openStatus);
        EXPECT_EQ(extractor.isOpen(), c.openStatus == ZipStatus::Ok);
        EXPECT_EQ(extractor.extractAll(at("out"), true).status, c.extractStatus);
        EXPECT_EQ(reportsAt100, 0u);
        EXPECT_EQ(treeOf(at("out")), c.written);
    }
}

TEST_F(ZipExtractorTest, Zip64ArchivesAsZipFzWritesThemExtractWhole) {
    std::string lines;
    for (int line = 1; line <= 300; ++line) {
        lines += std::to_string(line) + "\n";
    }
    struct Case {
        const char* why;
        std::vector<Zip64Entry> entries;
        Tree expected;
    };
    const Case cases[] = {
        {"one 6-byte file", {zip64File("a.txt", "hello\n", false)}, {{"a.txt", "hello\n"}}},
        {"a tree",
         {zip64Folder("tree/"), zip64Folder("tree/sub/"), zip64File("tree/sub/b.txt", lines, true),
          zip64File("tree/a.txt", "hello\n", false)},
         {{"tree/", ""}, {"tree/sub/", ""}, {"tree/sub/b.txt", lines}, {"tree/a.txt", "hello\n"}}},
    };
    // With the compressed sizes in the ZIP64 fields too, minizip alone read past a 6-byte file
    // that lies within 16 KiB of the archive's end, and failed.
    for (const bool compressedSizesToo : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (compressedSizesToo ? ", compressed sizes too" : ""));
            fs::remove_all(at("out"));
            const ZipResult result = extract(zip64ArchiveOf(c.entries, compressedSizesToo), at("out"));
            EXPECT_TRUE(result.ok()) << result.description();
            EXPECT_EQ(treeOf(at("out")), c.expected);
        }
    }
}

// Entries that share their bytes unpack one stream many times over (a few kilobytes naming one
// mebibyte of zeros again and again): refused, as unzip refuses them, before anything is made.
TEST_F(ZipExtractorTest, EntriesWhoseBytesOverlapAreRefusedBeforeAnythingIsWritten) {
    std::vector<Zip64Entry> sharingOneHeader = {zip64File("ok.txt", "ok", false),
                                                zerosBomb(kMebibyte, kMebibyte)};
    const std::uint64_t bombHeader = zip64LocalRecord(sharingOneHeader[0]).size();
    for (int copy = 1; copy < 16; ++copy) {
        Zip64Entry again = sharingOneHeader[1];
        again.name = text::format("zero%d", copy % 10);  // as long as "zeros", as minizip checks
        again.headerAt = bombHeader;
        sharingOneHeader.push_back(again);
    }
    // An entry whose local header and bytes lie inside the stored bytes of another.
    Zip64Entry inner = zip64File("inner", "hidden", false);
    const Zip64Entry outer = zip64File("outer", zip64LocalRecord(inner), false);
    inner.headerAt = zip64LocalRecord(outer).size() - outer.stored.size();
    struct Case {
        const char* why;
        std::vector<Zip64Entry> entries;
        const char* refused;
    };
    const Case cases[] = {
        {"sixteen entries name one header", sharingOneHeader, "zero1"},
        {"a header inside another entry's bytes", {outer, inner}, "inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(at("out"));
        const ZipResult result = extract(zip64ArchiveOf(c.entries), at("out"));
        EXPECT_EQ(result.status, ZipStatus::Corrupt) << result.description();
        EXPECT_EQ(result.entry, c.refused);
        EXPECT_THAT(result.detail, HasSubstr("overlap another entry's"));
        EXPECT_FALSE(fs::exists(at("out")));
    }
}

// Written without 4 GiB: the central header names an offset the file does not reach.
TEST_F(ZipExtractorTest, AnEntryPast4GibIsRefusedAsUnsupportedAndNoFolderIsLeft) {
    Zip64Entry far = zip64File("far.txt", "far", false);
    far.headerAt = std::uint64_t{5} << 30;
    const ZipResult result =
        extract(zip64ArchiveOf({zip64File("near.txt", "near", false), far}), at("work/out"));
    EXPECT_EQ(result.status, ZipStatus::Unsupported) << result.description();
    EXPECT_EQ(result.entry, "far.txt");
    EXPECT_EQ(result.detail, "entries past 4 GiB are not supported");
    EXPECT_FALSE(fs::exists(at("work")));
}

// Each fault in an entry's contents is told apart, also where only ZIP64 fields give the size.
TEST_F(ZipExtractorTest, FaultsInAnEntryAreNamed) {
    const std::string text(5000, 't');
    const auto withCrc = [](Zip64Entry entry, std::uint32_t crc) {
        entry.crc = crc;
        return entry;
    };
    const auto declaring = [](Zip64Entry entry, std::uint64_t size) {
        entry.size = size;
        return entry;
    };
    const auto storing = [](Zip64Entry entry, std::string stored, std::uint16_t method) {
        entry.stored = std::move(stored);
        entry.method = method;
        return entry;
    };
    const Zip64Entry storedText = zip64File("text", text, false);
    const Zip64Entry deflatedText = zip64File("text", text, true);
    struct Case {
        const char* why;
        Zip64Entry entry;
        ZipStatus status;
        const char* detail;
    };
    const Case cases[] = {
        {"a wrong CRC, stored", withCrc(storedText, storedText.crc ^ 1), ZipStatus::Corrupt, "CRC mismatch"},
        {"a wrong CRC, deflated", withCrc(deflatedText, deflatedText.crc ^ 1), ZipStatus::Corrupt,
         "CRC mismatch"},
        {"declared larger, stored", declaring(storedText, 6000), ZipStatus::Corrupt,
         "less data than its declared size"},
        {"declared larger, deflated", declaring(deflatedText, 6000), ZipStatus::Corrupt,
         "less data than its declared size"},
        {"declared smaller, stored", declaring(storedText, 4000), ZipStatus::Corrupt,
         "more data than its declared size"},
        {"declared smaller, deflated", declaring(deflatedText, 4000), ZipStatus::Corrupt,
         "more data than its declared size"},
        {"a deflate stream cut short", storing(deflatedText, deflatedText.stored.substr(0, 5), 8),
         ZipStatus::Corrupt, "the compressed data ends before its stream does"},
        {"Deflate64", storing(deflatedText, "?", 9), ZipStatus::Unsupported,
         "compression method 9 (Deflate64)"},
        {"bzip2", storing(deflatedText, "?", 12), ZipStatus::Unsupported, "compression method 12 (bzip2)"},
        {"LZMA", storing(deflatedText, "?", 14), ZipStatus::Unsupported, "compression method 14 (LZMA)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(at("out"));
        const ZipResult result =
            extract(zip64ArchiveOf({zip64File("first.txt", "first", true), c.entry}), at("out"));
        EXPECT_EQ(result.status, c.status) << result.description();
        EXPECT_EQ(result.entry, "text");
        EXPECT_EQ(result.detail, c.detail);
        // A refused method is seen before anything is written; a damaged file is removed.
        const Tree written = c.status == ZipStatus::Unsupported ? Tree{} : Tree{{"first.txt", "first"}};
        EXPECT_EQ(treeOf(at("out")), written);
    }
}

TEST_F(ZipExtractorTest, AFiveGibibyteBombIsRefusedBeforeTenMegabytesAreWritten) {
    constexpr std::uint64_t kBombSize = 5 * (kMebibyte << 10);
    const Zip64Entry honest = zerosBomb(kBombSize, kBombSize);
    Zip64Entry lying = honest;
    lying.size = kMebibyte;
    Zip64Entry huge = honest;
    huge.size = std::uint64_t{1} << 50;  // a pebibyte: within a lifted limit, beyond any disk here
    const ZipLimits unlimited{10, std::numeric_limits<std::uint64_t>::max()};
    struct Case {
        const char* why;
        Zip64Entry bomb;
        ZipLimits limits;
        ZipStatus status;
        const char* detail;
    };
    const Case cases[] = {
        {"its declared size is over the limit", honest, {}, ZipStatus::TooLarge, "declared sizes exceed"},
        {"it passes its declared size", lying, {}, ZipStatus::Corrupt, "more data than its declared size"},
        {"its declared size does not fit the disk", huge, unlimited, ZipStatus::CannotWrite, "bytes free"},
    };
    const FileSizeCap cap(10 * 1000 * 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(at("out"));
        const ZipResult result = extract(zip64ArchiveOf({c.bomb}), at("out"), c.limits);
        EXPECT_EQ(result.status, c.status) << result.description();
        EXPECT_EQ(result.entry, "zeros");
        EXPECT_THAT(result.detail, HasSubstr(c.detail));
        EXPECT_FALSE(fs::exists(at("out/zeros")));
    }
}

TEST_F(ZipExtractorTest, SplitArchivesAreRefusedByName) {
    const std::string whole = readTestFile(archiveOf({{"a.txt", "a"}}));
    // The last part's end record names its own disk and the directory's as the second.
    std::string lastPart = whole;
    const auto end = lastPart.rfind("PK\x05\x06");
    lastPart[end + 4] = 1;
    lastPart[end + 6] = 1;
    writeTestFile(at("split.zip"), lastPart);
    writeTestFile(at("split.z01"), "PK\x07\x08" + whole.substr(0, whole.size() / 2));
    for (const char* part : {"split.zip", "split.z01"}) {
        SCOPED_TRACE(part);
        ZipExtractor extractor;
        const ZipResult result = extractor.open(at(part));
        EXPECT_EQ(result.status, ZipStatus::Unsupported);
        EXPECT_THAT(result.detail, HasSubstr("a split archive"));
    }
}

}  // namespace
}  // namespace parlivo::testing
