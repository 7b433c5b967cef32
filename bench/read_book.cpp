// Opens a book as the study screen does and reads every page, as a whole process, so that
// bench/compare_xmllint.sh can time it beside `xmllint --noout` over the same files.
//     parlivo_read_book HOME CODE                 read the book CODE of the sandbox at HOME
//     parlivo_read_book --install HOME FOLDER     copy a book folder into the sandbox at HOME
//     parlivo_read_book --build HOME CODE PAGES   write a book of PAGES content pages there
// The two set-up forms print the book's folder.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench/BookReading.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/HugePageHeap.h"
#include "platform/core/Sandbox.h"
#include "study/BookStudyViewModel.h"

namespace {

constexpr const char* kUsage =
    "usage: parlivo_read_book HOME CODE\n"
    "       parlivo_read_book --install HOME FOLDER\n"
    "       parlivo_read_book --build HOME CODE PAGES\n";

int run(const std::vector<std::string>& arguments) {
    namespace fs = std::filesystem;
    using namespace parlivo;
    if (arguments.size() == 2 && arguments[0].rfind("--", 0) != 0) {
        Sandbox::setUp(arguments[0]);
        BookStudyViewModel model("1", arguments[1]);
        const auto items = bench::readEveryPage(model);
        std::cout << items << " items\n";
        return items > 0 ? 0 : 1;
    }
    if (arguments.size() == 3 && arguments[0] == "--install") {
        Sandbox::setUp(arguments[1]);
        const fs::path source = fs::path(arguments[2]).lexically_normal();
        const fs::path target = fs::path(ConfigGlobal::cachePathBooks()) / source.filename();
        fs::remove_all(target);
        fs::create_directories(target.parent_path());
        fs::copy(source, target, fs::copy_options::recursive);
        std::cout << target.string() << "\n";
        return 0;
    }
    if (arguments.size() == 4 && arguments[0] == "--build") {
        Sandbox::setUp(arguments[1]);
        bench::writeBuiltBook(arguments[2], std::stoi(arguments[3]));
        std::cout << ConfigGlobal::cachePathBooks() + "/" + arguments[2] << "\n";
        return 0;
    }
    std::cerr << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    parlivo::backHeapWithHugePages();
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "parlivo_read_book: " << error.what() << "\n";
        return 1;
    }
}
