#pragma once

#include <memory>

namespace parlivo::ui {

struct Touch;

// Something in the responder chain: views, view controllers, the window and the application.
// Touches that a responder does not handle go to its next responder. One responder of the
// application is the first responder (the one with the keyboard); it is held weakly, so a
// destroyed responder is never the first responder.
class Responder : public std::enable_shared_from_this<Responder> {
  public:
    virtual ~Responder();

    // The next responder in the chain, or null at its end.
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // Whether this responder accepts to become first responder at all (a text field does).
    virtual bool canBecomeFirstResponder() const { return false; }
    // Whether this first responder lets the focus go now.
    virtual bool canResignFirstResponder() { return true; }
    // Makes this the first responder: asks the current one to resign first (false when it
    // refuses or this one cannot become first responder). True when it is (or already was).
    virtual bool becomeFirstResponder();
    // Gives up the focus; false when this responder refuses. True when it was not first.
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // Gives up the focus even when canResignFirstResponder refuses (a view leaving the
    // window, a forced endEditing).
    void forceResignFirstResponder();

    // The application's current first responder, or null.
    static std::shared_ptr<Responder> currentFirstResponder();

    // Touch handling, one finger at a time (the touch carries what the event would). The
    // defaults pass the touch to the next responder, so a touch that no view handles reaches
    // the screen whose view it hit (a view's next responder is its view controller).
    virtual void touchesBegan_withEvent(const Touch& touch);
    virtual void touchesMoved_withEvent(const Touch& touch);
    virtual void touchesEnded_withEvent(const Touch& touch);
    virtual void touchesCancelled_withEvent(const Touch& touch);

    // This responder as a shared pointer of the given kind; null when it is not one (or is not
    // owned by a shared pointer yet, as inside a constructor).
    template <class T = Responder>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T = Responder>
    std::shared_ptr<const T> sharedAs() const {
        return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
    }

  protected:
    // Called after this responder became / stopped being the first responder.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // Whether this responder may become first responder at this moment (views need a window).
    virtual bool canBecomeFirstResponderNow() const { return canBecomeFirstResponder(); }
};

}  // namespace parlivo::ui
