/*
 * Describes a synthetic book on a BookPackageBuilder, first its size and modules, then the items
 * of its pages, and puts it on disk with the final write call.
 */
#include <string>

#include "bench/BookReading.h"
#include "fixtures/BookPackageBuilder.h"

namespace parlivo::bench {

void writeBuiltBook(const std::string& code, int pages) {
    testing::BookPackageBuilder book(code);
    book.covers(2).contentPages(pages).appends(2).pictureSize(1000, 1400);
    // One module of two five-page units for each full ten pages: 25 pages give modules over 1 to
    // 10 and 11 to 20, and fewer than ten give none.
    for (int module = 0; module < pages / 10; ++module) {
        const int first = module * 10 + 1;
        book.module("MODULE " + std::to_string(module + 1), first, first + 9)
            .unit("Unit 1", first, first + 4, "First")
            .unit("Unit 2", first + 5, first + 9, "Second");
    }
    for (int page = 2; page <= pages; ++page) {
        const std::string id = std::to_string(page);
        book.page(page)
            .clickRead("c" + id + "a", {80, 120, 400, 60}, "a" + id)
            .clickRead("c" + id + "b", {80, 220, 400, 60}, "b" + id)
            .translation("t" + id, {100, 400, 500, 80}, "译文" + id)
            .grammar("g" + id, {60, 600, 500, 60}, "语法" + id)
            .word(testing::WordEntry("word" + id).at({120, 800, 90, 40}).entry("word" + id))
            .menu(testing::Menu("m" + id, 900, 80).audio("播放录音", "m" + id + ".mp3"));
    }
    book.write();
}

}  // namespace parlivo::bench
