#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace parlivo {

class CJDecisionView;

// The picker screen hears of its three buttons through this; each operation may be left out.
class DecisionDelegate {
  public:
    virtual ~DecisionDelegate() = default;
    virtual void DecisionDidSelectNow(CJDecisionView& view) { (void)view; }
    virtual void DecisionDidSelectCancel(CJDecisionView& view) { (void)view; }
    virtual void DecisionDidSelectAction(CJDecisionView& view) { (void)view; }
};

// The picker's button bar: "今日", a gap, "取消", "确定", each a quarter wide, acting on
// touch-down.
class CJDecisionView : public ui::View {
  public:
    explicit CJDecisionView(const ui::Rect& frame);
    static std::shared_ptr<CJDecisionView> initWithFrame(const ui::Rect& frame) {
        return make<CJDecisionView>(frame);
    }
    std::string kindName() const override { return "CJDecisionView"; }

    std::shared_ptr<DecisionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DecisionDelegate> delegate) { delegate_ = std::move(delegate); }
    const ui::Color& textColor() const { return textColor_; }
    void setTextColor(const ui::Color& color) { textColor_ = color; }
    const ui::Color& selectColor() const { return selectColor_; }
    void setSelectColor(const ui::Color& color) { selectColor_ = color; }

    void generateDecision();
    void didNow();
    void didCancel();
    void didAction();

  private:
    std::weak_ptr<DecisionDelegate> delegate_;
    ui::Color textColor_;
    ui::Color selectColor_;
};

}  // namespace parlivo
