/*
 * Makes square avatars in a few fixed sizes: the list variants forward to the 40 and 30 point
 * ones, which show the user picture, while the team variants set no image.
 */
#include "messaging/views/KOVAAvatarImageViewZYNDemo.h"

namespace parlivo::KOVAAvatarImageViewZYNDemo {

namespace {

std::shared_ptr<KOVAAvatarImageView> demoAvatarOfSide(double side) {
    // Equal sides make the avatar's clip outline a true circle.
    return ui::make<KOVAAvatarImageView>(ui::Rect{0, 0, side, side});
}

std::shared_ptr<KOVAAvatarImageView> demoAvatarOfSideShowingTheUser(double side) {
    auto avatar = demoAvatarOfSide(side);
    avatar->setImage(ui::Image::imageNamed("avatar_user.png"));
    return avatar;
}

}  // namespace

std::shared_ptr<KOVAAvatarImageView> demoInstanceRecentSessionList() {
    // Forwarded, so a change to the 40 point avatar reaches both this list and the user list.
    return demoInstance40x40();
}

std::shared_ptr<KOVAAvatarImageView> demoInstanceContactDataList() {
    return demoInstance30x30();
}

std::shared_ptr<KOVAAvatarImageView> demoInstanceUserList() {
    return demoInstance40x40();
}

std::shared_ptr<KOVAAvatarImageView> demoInstance40x40() {
    return demoAvatarOfSideShowingTheUser(40);
}

std::shared_ptr<KOVAAvatarImageView> demoInstance30x30() {
    return demoAvatarOfSideShowingTheUser(30);
}

std::shared_ptr<KOVAAvatarImageView> demoInstanceTeamCardHeader() {
    // Until the caller gives it an image, showImage() is null and nothing is drawn.
    return demoAvatarOfSide(55);
}

std::shared_ptr<KOVAAvatarImageView> demoInstanceTeamMember() {
    return demoAvatarOfSide(37);
}

}  // namespace parlivo::KOVAAvatarImageViewZYNDemo
