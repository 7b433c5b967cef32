/*
 * Describes one small book through a chain of builder calls and gives the path of its copy in the
 * source tree. The book-wide settings and the module come first, then pages 2 to 6 with their
 * areas, words and menus. The builder is returned by value, so a caller can add to its own copy
 * before building.
 */
#include "tests/support/SampleBook.h"

#include <filesystem>

#include "tests/support/TinyMedia.h"

namespace parlivo::testing {

BookPackageBuilder sampleBook() {
    BookPackageBuilder book(kSampleBookCode);
    book.name("Parlivo English 7A").grade("3l").designSize(1000, 1400).covers(1).contentPages(6).appends(1);
    // The unit ranges 1 to 3 and 4 to 6 fill the module's range 1 to 6 without gap or overlap, and
    // its end matches contentPages(6). Keep the three in step when adding a page.
    book.module("MODULE 1", 1, 6).unit("Unit 1", 1, 3, "Hello!").unit("Unit 2", 4, 6, "My school");
    book.moduleVersion("MODULE 1", "2");

    // Ids are a letter, the page number and a two-digit count, so c201 and c202 are the first two
    // click-read areas of page 2. Their sounds are named once without and once with the ".mp3"
    // ending, so the sample holds both spellings.
    book.page(2)
        .clickRead("c201", {80, 120, 400, 60}, "m1u1_hello")
        .clickRead("c202", {80, 200, 400, 60}, "m1u1_morning.mp3")
        .translation("t201", {80, 300, 600, 80}, "你好！我叫李明。", "Hello! I'm Li Ming.", true)
        .word(WordEntry("hello")
                  .at({120, 130, 90, 40})
                  .entry("hel##183;lo")
                  .frequency("^^^^+")
                  .pronunciation("us/hello.mp3")
                  .sense("int.", "used as a <b>greeting</b>")
                  .example("<b>Hello</b>, Tony!"));
    // The first argument of each sentence is the role's index in the order added: 0 is Li Ming, 1
    // is Ms Zhou. The "RolePlay" item names the same voice.xml as "FollowRead" but brings no
    // sentences of its own, so a changed path must be changed in both.
    book.page(3)
        .clickRead("c301", {60, 100, 300, 50}, "m1u1_dialogue")
        .grammar("g301", {60, 500, 500, 60}, "be 动词：I am, you are, he is。")
        .menu(Menu("m301", 900, 80)
                  .text("Activities")
                  .audio("听录音", "m1u1_activity1.mp3")
                  .showText("课文", "Hello! Good morning.")
                  .voice("FollowRead", "跟读", "m1u1_a1/voice.xml",
                         VoiceData()
                             .role("Li Ming")
                             .role("Ms Zhou")
                             .sentence(0, "Good morning, Ms Zhou.")
                             .sentence(1, "Good morning, Li Ming. How are you?")
                             .sentence(0, "I'm fine, thank you. And you?")
                             .sentence(1, "I'm fine too. Sit down, please."))
                  .voice("RolePlay", "对话", "m1u1_a1/voice.xml")
                  .guide("m1u1_guide.pdf"))
        .word(WordEntry("morning")
                  .at({200, 110, 120, 40})
                  .entry("mor##183;ning")
                  .frequency("^^^++")
                  .pronunciation("uk/morning.mp3")
                  .picture()
                  .definitionListXml("<pos>n.</pos><pos>int.</pos>"
                                     "<definition>the early part of the day</definition>"
                                     "<definition>short for <i>good morning</i></definition>")
                  .example("Good <b>morning</b>, Miss Zhou."));
    // This translation gives only the Chinese text, where the one on page 2 also passes the
    // English and a flag.
    book.page(4)
        .clickRead("c401", {100, 140, 360, 60}, "m1u2_school")
        .translation("t401", {100, 260, 500, 80}, "这是我的学校。")
        .word(WordEntry("school")
                  .at({300, 150, 110, 40})
                  .entry("school")
                  .frequency("^^^^^")
                  .pronunciation("us/school.mp3")
                  .picture()
                  .sense("n.", "a place where children go to <b class=\"hl\">learn</b>")
                  .example("This is my <b>school</b>."));
    book.page(5)
        .background("jh005.swf")
        .block("b501", "100,200,500,260", "audio\\m1u2\\m1u2_block1.mp3:1", "true")
        .block("b502", "100,300,500,360", "audio\\m1u2\\m1u2_block2.mp3", "false");
    // The recordings of both blocks are added file by file: "audio\m1u2\m1u2_block1.mp3:1" above
    // goes with "data/MODULE 1 - Unit 2/audio/m1u2_block1.mp3" here. The unit is the second one
    // because page 5 lies in its range 4 to 6.
    for (const char* recording : {"m1u2_block1.mp3", "m1u2_block2.mp3"}) {
        book.unitFile("MODULE 1 - Unit 2", std::string("data/MODULE 1 - Unit 2/audio/") + recording,
                      silentMp3());
    }
    // Three different names share one stem here: the click-read sound, the full song in the menu
    // and the animation.
    book.page(6)
        .clickRead("c601", {80, 120, 400, 60}, "m1u2_song")
        .menu(Menu("m601", 880, 90).audio("唱一唱", "m1u2_song_full.mp3").animation("m1u2_song.swf"));
    return book;
}

std::string sampleBookRepositoryFolder() {
    // The path starts at the PARLIVO_SOURCE_DIR macro and ends in testdata/books/PL7A; whether the
    // folder exists is not checked.
    return (std::filesystem::path(PARLIVO_SOURCE_DIR) / "testdata" / "books" / kSampleBookCode).string();
}

}  // namespace parlivo::testing
