#pragma once

#include <memory>
#include <string>

#include "platform/core/Value.h"

namespace parlivo {

// The kinds of message, as ImMessage::messageType answers them.
enum ImMessageType : int {
    kImMessageTypeText = 0,
    kImMessageTypeImage = 1,
    kImMessageTypeAudio = 2,
    kImMessageTypeVideo = 3,
    kImMessageTypeLocation = 4,
    kImMessageTypeNotification = 5,
    kImMessageTypeFile = 6,
    kImMessageTypeTip = 10,
    kImMessageTypeCustom = 100,
};

// The content of a message that is not plain text. Each kind writes itself to a dictionary
// (what the service carries and the stores keep) and is read back by `decode`.
class ImMessageObject {
  public:
    virtual ~ImMessageObject() = default;
    virtual int type() const = 0;
    virtual Value encode() const = 0;

    // The object of a message of the given type read from its dictionary; none for text and
    // for a type the client does not know.
    static std::shared_ptr<ImMessageObject> decode(int type, const Value& fields);
};

// A message that carries a file: the local file, and the address it was uploaded to. The
// sender's client uploads `path` before the message leaves; a receiver gets the address and a
// local path of its own for the download.
class ImFileBackedObject : public ImMessageObject {
  public:
    std::string displayName;
    std::string path;
    std::string url;
    std::int64_t fileLength = 0;
    // What the file at `path` is to hold when the disk did not take it (a full disk): kept for
    // the run only, never stored, and written when the message is sent again.
    std::shared_ptr<const std::string> unwrittenContents;

    Value encode() const override;
    // Writes the contents that waited to `path` (owner-only); false when the disk still refuses.
    bool writeUnwrittenContents();

  protected:
    void read(const Value& fields);
};

struct ImImageOption {
    float compressQuality = 0.5F;
};

class ImImageObject : public ImFileBackedObject {
  public:
    double width = 0;
    double height = 0;
    ImImageOption option;

    int type() const override { return kImMessageTypeImage; }
    Value encode() const override;
    static std::shared_ptr<ImImageObject> read(const Value& fields);
};

class ImAudioObject : public ImFileBackedObject {
  public:
    std::int64_t duration = 0;  // milliseconds

    int type() const override { return kImMessageTypeAudio; }
    Value encode() const override;
    static std::shared_ptr<ImAudioObject> read(const Value& fields);
};

class ImVideoObject : public ImFileBackedObject {
  public:
    std::int64_t duration = 0;  // milliseconds
    std::string coverUrl;

    int type() const override { return kImMessageTypeVideo; }
    Value encode() const override;
    static std::shared_ptr<ImVideoObject> read(const Value& fields);
};

class ImFileObject : public ImFileBackedObject {
  public:
    std::string md5;

    int type() const override { return kImMessageTypeFile; }
    Value encode() const override;
    static std::shared_ptr<ImFileObject> read(const Value& fields);
};

class ImLocationObject : public ImMessageObject {
  public:
    double latitude = 0;
    double longitude = 0;
    std::string title;

    int type() const override { return kImMessageTypeLocation; }
    Value encode() const override;
    static std::shared_ptr<ImLocationObject> read(const Value& fields);
};

// A tip: the message's text shown as a line of the conversation, not as a bubble.
class ImTipObject : public ImMessageObject {
  public:
    int type() const override { return kImMessageTypeTip; }
    Value encode() const override { return Value::object(); }
};

}  // namespace parlivo
