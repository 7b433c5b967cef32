#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "messaging/calls/KOVANetChatViewController.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

class KOVAGLView;

namespace ui {
class ImageView;
class Layer;
}  // namespace ui

// The screen of a video call: the peer's picture, drawn by a KOVAGLView, the own camera's
// preview, camera switching and switching the camera off, mute, the call time, the network
// quality, and the fall-back to an audio call of the same call.
//
// The peer's frames arrive on the call service's frame thread: there only atomic flags are
// read and a GL view made before is handed the frame. The GL view itself is made on the main
// thread, while the application is active; frames before it are dropped.
class KOVAVideoChatViewController : public KOVANetChatViewController {
  public:
    // Takes over a call switched from audio: video from now on, mute, loudspeaker and camera-off
    // cleared, the front camera.
    static std::shared_ptr<KOVAVideoChatViewController> initWithCallInfo(
        const std::shared_ptr<NetCallChatInfo>& info);
    ~KOVAVideoChatViewController() override;

    // The button actions.
    void mute() override;
    void switchCamera();
    void disableCammera();
    void switchCallingModel();
    // The call goes on in an audio screen, in this one's place.
    void switchToAudio();
    // The peer's picture cleared to the background image.
    void resetRemoteImage();

    void onLocalPreviewReady(const std::shared_ptr<ui::Layer>& layer) override;
    // On the frame thread.
    void onRemoteYuvReady(const std::shared_ptr<const Data>& yuv, int width, int height,
                          const std::string& user) override;

    // The views the tests and the layout reach.
    const std::shared_ptr<ui::ImageView>& remoteView() const { return remoteView_; }
    const std::shared_ptr<ui::View>& localView() const { return localView_; }
    std::shared_ptr<KOVAGLView> remoteGLView() const;
    const std::shared_ptr<ui::Layer>& localVideoLayer() const { return localVideoLayer_; }
    int cameraType() const { return cameraType_; }
    bool oppositeCloseVideo() const { return oppositeCloseVideo_; }

  protected:
    void viewDidLoad() override;
    void didSetUpNewCall() override;
    void loadOwnControls() override;
    void showOwnControls(bool inCall) override;
    void onControlOfThisCall(int control) override;

  private:
    // A control's place: `row` up from the bottom, `column` of three across.
    ui::Rect controlFrame(int row, int column);
    void initRemoteGLView();
    void audioCallingInterface();
    void followApplicationState();

    std::shared_ptr<ui::ImageView> remoteView_;
    std::shared_ptr<ui::View> localView_;
    std::shared_ptr<ui::Button> switchModelBtn_;
    std::shared_ptr<ui::Button> switchCameraBtn_;
    std::shared_ptr<ui::Button> disableCameraBtn_;
    int cameraType_ = 0;
    std::shared_ptr<ui::Layer> localVideoLayer_;
    // Read on the frame thread.
    std::atomic<bool> oppositeCloseVideo_ = false;
    std::atomic<bool> applicationActive_ = false;
    // A frame found no GL view and asked the main thread for one.
    std::atomic<bool> remoteGLViewAsked_ = false;
    mutable std::mutex remoteGLViewMutex_;
    std::shared_ptr<KOVAGLView> remoteGLView_;
};

}  // namespace parlivo
