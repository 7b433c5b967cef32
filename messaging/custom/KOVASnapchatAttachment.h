#pragma once

#include <string>

#include "messaging/custom/KOVACustomAttachmentInfo.h"
#include "platform/im/ImCustomAttachment.h"

namespace parlivo {

// A burn-after-reading picture: the MD5 of its JPEG bytes names its file in the account's
// "image" folder; the file is uploaded before the message leaves and reaches the peer by "url".
class KOVASnapchatAttachment : public ImCustomAttachment, public KOVACustomAttachmentInfo {
  public:
    std::string md5;
    std::string url;

    bool isFired() const { return isFired_; }
    void setIsFired(bool fired);
    bool isFromMe() const { return isFromMe_; }
    void setIsFromMe(bool fromMe);

    // The picture's file: "<md5>.jpg" in the account's "image" folder. Empty unless `md5` is
    // 32 hexadecimal digits, since a received md5 is the peer's text and must name nothing but
    // a file of that folder; such a picture is shown from `url` only.
    std::string filepath() const;
    // Encodes the picture as JPEG (quality 0.75), takes the bytes' MD5 and writes the file.
    void setImage(const ui::ImagePtr& image);
    // The cover by direction and state.
    void updateCover();

    std::string encodeAttachment() const override;
    std::string className() const override { return "KOVASnapchatAttachment"; }
    std::string cellContent(const ImMessage& message) override;
    // Takes the carrying message's direction first: the cover depends on it.
    ui::Size contentSize_cellWidth(const ImMessage& message, double cellWidth) override;
    ui::EdgeInsets contentViewInsets(const ImMessage& message) override;
    bool attachmentNeedsUpload() const override { return url.empty(); }
    std::string attachmentPathForUploading() const override { return filepath(); }
    void updateAttachmentURL(const std::string& newUrl) override { url = newUrl; }
    ui::ImagePtr showCoverImage() override;
    void setShowCoverImage(ui::ImagePtr image) override { showCoverImage_ = std::move(image); }

  private:
    bool isFired_ = false;
    bool isFromMe_ = false;
    ui::ImagePtr showCoverImage_;
};

}  // namespace parlivo
