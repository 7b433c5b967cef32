#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace parlivo {

class MapAnnotation;
namespace ui {
class Label;
}

// The view that marks an annotation on a map, a small dot standing on its place. Selected, it
// shows a callout above itself with the annotation's title when it can show one and the title
// is not empty.
class MapAnnotationView : public ui::View {
  public:
    explicit MapAnnotationView(std::string reuseIdentifier);
    std::string kindName() const override { return "MapAnnotationView"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<MapAnnotation> annotation() const { return annotation_.lock(); }
    void setAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool shows);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The callout's label, shown while the callout is.
    const std::shared_ptr<ui::Label>& callout() const { return callout_; }
    // Where the view stands on its annotation's place: the point of the view's superview
    // that the place falls on.
    virtual void standOn(ui::Point place);
    // Before the map hands the view out again: not selected.
    virtual void prepareForReuse();

  protected:
    void setUp() override;

  private:
    void updateCallout();

    std::string reuseIdentifier_;
    std::weak_ptr<MapAnnotation> annotation_;
    bool canShowCallout_ = false;
    bool selected_ = false;
    std::shared_ptr<ui::Label> callout_;
};

// A pin: its tip stands on the place.
class MapPinAnnotationView : public MapAnnotationView {
  public:
    using MapAnnotationView::MapAnnotationView;
    std::string kindName() const override { return "MapPinAnnotationView"; }
    void standOn(ui::Point place) override;

  protected:
    void setUp() override;
};

}  // namespace parlivo
