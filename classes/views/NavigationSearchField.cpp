/*
 * Makes a search field and manages it on a navigation bar. The screen keeps the pointer to the
 * field and passes it in, so this code holds no state of its own. The first showing creates the
 * field, and later ones put the same field back with the text it holds.
 */
#include "classes/views/NavigationSearchField.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

namespace parlivo::NavigationSearchField {

std::shared_ptr<ui::TextField> make(std::weak_ptr<ui::TextFieldDelegate> delegate) {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    // Half the field's width is taken from the screen's middle, 100 of 200 or 220 of 440, which
    // centres it.
    auto field =
        ui::make<ui::TextField>(ui::Rect{width / 2 - metrics.x(100, 220), 7, metrics.x(200, 440), 30});
    field->setBackgroundColor(ui::Color::whiteColor());
    field->setBorderStyle(ui::TextField::BorderStyle::None);
    field->setPlaceholder("根据姓名，学号搜索");
    field->setText("");
    field->setTextColor(UIColorHex::colorFontDark());
    field->setFont(metrics.font(15, 18));
    field->setTextAlignment(ui::TextAlignment::Left);
    // The radius is half the height of 30, so the ends are half circles.
    field->layer().setCornerRadius(15);
    field->layer().setBorderWidth(1);
    field->layer().setBorderColor(ui::Color::clearColor());
    field->setClipsToBounds(true);
    field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    field->setDelegate(std::move(delegate));
    auto left = ui::View::create({0, 0, metrics.x(30, 40), 30});
    auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("member_search.png"));
    icon->setContentMode(ui::ContentMode::ScaleAspectFit);
    icon->setBackgroundColor(ui::Color::clearColor());
    // Five above and below the 20 high icon fill the height of 30, which centres it vertically.
    icon->setFrame({metrics.x(5, 20), 5, metrics.x(20, 20), 20});
    left->addSubview(icon);
    field->setLeftView(left);
    field->setLeftViewMode(ui::TextField::ViewMode::Always);
    return field;
}

void showOnNavigationBar(ui::ViewController& screen, std::shared_ptr<ui::TextField>& field) {
    const auto navigation = screen.navigationController();
    if (!navigation) {
        return;
    }
    // `field` is a reference to the screen's own pointer, so the new field is stored there for the
    // next call. If the screen does not implement the delegate interface, the cast gives null and
    // the field is made without a delegate.
    if (!field) {
        field = make(std::dynamic_pointer_cast<ui::TextFieldDelegate>(screen.shared_from_this()));
    }
    navigation->navigationBar()->addSubview(field);
}

void endEditing(const std::shared_ptr<ui::TextField>& field) {
    if (field) {
        field->endEditing(true);
    }
}

}  // namespace parlivo::NavigationSearchField
