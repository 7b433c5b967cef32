/*
 * Sets up the dictionary screen's title, back button and background, then leaves the rest to a
 * DictionaryView, which does the lookup and display itself.
 */
#include "study/dictionary/DictionaryViewController.h"

#include "foundation/views/UIColorHex.h"
#include "platform/ui/View.h"

namespace parlivo {

void DictionaryViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("词典");
    dictionaryView_ = ui::make<DictionaryView>();
    view()->addSubview(dictionaryView_);
}

}  // namespace parlivo
