#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The study screen of a book.
class BookStudyController : public BaseViewController {
  public:
    // Called by the navigation controller right before it pops this screen, to store the
    // reading state of the book.
    virtual void backActionGotoStore() {}
};

}  // namespace parlivo
