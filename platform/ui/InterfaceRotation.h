#pragma once

namespace parlivo::ui {

// The interface's orientations (values as the platform's): the InterfaceOrientationMask bit of
// one is 1 << value.
enum InterfaceOrientation : int {
    InterfaceOrientationPortrait = 1,
    InterfaceOrientationPortraitUpsideDown = 2,
    InterfaceOrientationLandscapeRight = 3,
    InterfaceOrientationLandscapeLeft = 4,
};

// A screen that acts once the interface has turned (Window::rotateToInterfaceOrientation tells
// every screen on show that has this side).
class InterfaceRotationObserver {
  public:
    virtual ~InterfaceRotationObserver() = default;
    virtual void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) = 0;
};

}  // namespace parlivo::ui
