#pragma once

#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace parlivo {

// The about page: the product, how to reach us, its features and the organisations behind it,
// one below the other in a scroll view of the screen's size.
class AboutView : public ui::View {
  public:
    AboutView();
    static std::shared_ptr<AboutView> create() { return ui::make<AboutView>(); }
    std::string kindName() const override { return "AboutView"; }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

    static std::shared_ptr<ui::Label> createBigLabelWithFrame_text(const ui::Rect& frame,
                                                                   const std::string& text);
    // Its height becomes that of its text.
    static std::shared_ptr<ui::Label> createSmallLabelWithFrame_text(const ui::Rect& frame,
                                                                     const std::string& text);
    // The first six characters (the feature's name, a space and a colon) white on grey.
    static std::shared_ptr<ui::Label> createAttrLabelWithFrame_text(const ui::Rect& frame,
                                                                    const std::string& text);
    static std::shared_ptr<ui::Label> createOrgLabelWithFrame_text(const ui::Rect& frame,
                                                                   const std::string& text);
    // The height of the text laid out in the screen's width less 40.
    static double heightForString_font(const std::string& text, const ui::Font& font);
    static std::string str1();

  protected:
    void setUp() override;

  private:
    // Adds the view to the page below `top`, answering its bottom.
    double place(const std::shared_ptr<ui::View>& view);

    std::shared_ptr<ui::ScrollView> scrollView_;
};

}  // namespace parlivo
