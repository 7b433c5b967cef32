#pragma once

#include <string>

namespace parlivo {

// The application's own content of a custom message.
class ImCustomAttachment {
  public:
    virtual ~ImCustomAttachment() = default;

    // The JSON text the message carries.
    virtual std::string encodeAttachment() const = 0;

    // A content that carries a file: the client uploads the file at attachmentPathForUploading
    // before sending, hands the address to updateAttachmentURL, and only then encodes it.
    virtual bool attachmentNeedsUpload() const { return false; }
    virtual std::string attachmentPathForUploading() const { return {}; }
    virtual void updateAttachmentURL(const std::string& url) { (void)url; }
};

}  // namespace parlivo
