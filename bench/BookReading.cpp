/*
 * Moves the model through its pages in order and, at each stop, adds up what it holds for the page
 * it now counts as current, so the follow call must come before the lookups.
 */
#include "bench/BookReading.h"

#include "study/BookStudyViewModel.h"

namespace parlivo::bench {

std::size_t readEveryPage(BookStudyViewModel& model) {
    std::size_t items = 0;
    for (std::int32_t position = 0; position < static_cast<std::int32_t>(model.arrPaths().size());
         ++position) {
        model.followPageAtPosition(position);
        // The picture the browser shows in its centre.
        items += model.arrPaths().at(static_cast<std::size_t>(position)) != "no data" ? 1 : 0;
        const auto page = model.currentPage();
        // At page 0 only the picture can count; the five lookups are skipped.
        if (page == 0) {
            continue;
        }
        items += model.getBlockInfosWithContentPageIndex(page)->size();
        items += model.getMenusWithContentPageIndex(page)->size();
        items += model.getTranslateWithContentPageIndex(page)->size();
        items += model.getGrammarWithContentPageIndex(page)->size();
        items += model.getNewWordsWithContentPageIndex(page)->size();
    }
    return items;
}

}  // namespace parlivo::bench
