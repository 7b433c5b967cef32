/*
 * Writes the contents of messages that are not plain text to dictionaries and reads them back. The
 * dictionary does not say which kind it holds, so decode is given the type number and picks the
 * class from it. Kinds that carry a file share the fields of ImFileBackedObject and add their own
 * on top. A new field must be named in both encode and read of its class, or it is lost whenever a
 * message is stored, delivered or copied.
 */
#include "platform/im/ImMessageObject.h"

#include <exception>

#include "platform/core/FileIo.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImFields.h"
#include "platform/im/ImNotificationObject.h"

namespace parlivo {

std::shared_ptr<ImMessageObject> ImMessageObject::decode(int type, const Value& fields) {
    // Anything but a dictionary gives no object, whatever the type, and the message then counts as
    // text.
    if (!fields.is_object()) {
        return nullptr;
    }
    switch (type) {
        case kImMessageTypeImage:
            return ImImageObject::read(fields);
        case kImMessageTypeAudio:
            return ImAudioObject::read(fields);
        case kImMessageTypeVideo:
            return ImVideoObject::read(fields);
        case kImMessageTypeLocation:
            return ImLocationObject::read(fields);
        case kImMessageTypeNotification:
            return ImNotificationObject::read(fields);
        case kImMessageTypeFile:
            return ImFileObject::read(fields);
        case kImMessageTypeTip:
            // A tip has no fields of its own; the line it shows is the text of the message.
            return std::make_shared<ImTipObject>();
        case kImMessageTypeCustom:
            // The custom content is itself a text inside the dictionary, which ImCustomObject
            // parses.
            return std::make_shared<ImCustomObject>(
                ImCustomObject::decode(imfields::text(fields, "content")));
        default:
            // Text, type 0, ends here too, so none is a normal answer and not only a sign of an
            // unknown type.
            return nullptr;
    }
}

Value ImFileBackedObject::encode() const {
    // unwrittenContents is left out, so a copied or reloaded object no longer has it. The path is
    // written, which is why delivery clears it for other devices.
    return Value{{"displayName", displayName}, {"path", path}, {"url", url}, {"fileLength", fileLength}};
}

bool ImFileBackedObject::writeUnwrittenContents() {
    // Nothing waiting counts as success, so this can be called before every send.
    if (!unwrittenContents) {
        return true;
    }
    try {
        // Mode 0600 is octal: the owner may read and write, nobody else has access.
        fileio::writeFileAtomically(path, *unwrittenContents, 0600);
    } catch (const std::exception&) {
        // The contents stay in memory after a failure, so a later call can try again.
        return false;
    }
    // Let go only once the file is written; a second call then returns true at once.
    unwrittenContents.reset();
    return true;
}

// Fills the shared fields of an object already made by the read of a derived class.
void ImFileBackedObject::read(const Value& fields) {
    displayName = imfields::text(fields, "displayName");
    path = imfields::text(fields, "path");
    url = imfields::text(fields, "url");
    fileLength = imfields::number<std::int64_t>(fields, "fileLength");
}

Value ImImageObject::encode() const {
    // The class name matters: a plain encode() would call this same override without end. Starting
    // from the shared dictionary keeps the file fields in one place.
    auto fields = ImFileBackedObject::encode();
    fields["width"] = width;
    fields["height"] = height;
    fields["compressQuality"] = option.compressQuality;
    return fields;
}

std::shared_ptr<ImImageObject> ImImageObject::read(const Value& fields) {
    auto object = std::make_shared<ImImageObject>();
    // The static read of this class hides the inherited one, so the base must be named to reach
    // it.
    object->ImFileBackedObject::read(fields);
    object->width = imfields::number<double>(fields, "width");
    object->height = imfields::number<double>(fields, "height");
    object->option.compressQuality = imfields::number<float>(fields, "compressQuality");
    return object;
}

Value ImAudioObject::encode() const {
    auto fields = ImFileBackedObject::encode();
    fields["duration"] = duration;
    return fields;
}

std::shared_ptr<ImAudioObject> ImAudioObject::read(const Value& fields) {
    auto object = std::make_shared<ImAudioObject>();
    object->ImFileBackedObject::read(fields);
    object->duration = imfields::number<std::int64_t>(fields, "duration");
    return object;
}

Value ImVideoObject::encode() const {
    auto fields = ImFileBackedObject::encode();
    fields["duration"] = duration;
    // The cover has an address only, with no local path kept beside it.
    fields["coverUrl"] = coverUrl;
    return fields;
}

std::shared_ptr<ImVideoObject> ImVideoObject::read(const Value& fields) {
    auto object = std::make_shared<ImVideoObject>();
    object->ImFileBackedObject::read(fields);
    object->duration = imfields::number<std::int64_t>(fields, "duration");
    object->coverUrl = imfields::text(fields, "coverUrl");
    return object;
}

Value ImFileObject::encode() const {
    auto fields = ImFileBackedObject::encode();
    fields["md5"] = md5;
    return fields;
}

std::shared_ptr<ImFileObject> ImFileObject::read(const Value& fields) {
    auto object = std::make_shared<ImFileObject>();
    object->ImFileBackedObject::read(fields);
    object->md5 = imfields::text(fields, "md5");
    return object;
}

Value ImLocationObject::encode() const {
    return Value{{"latitude", latitude}, {"longitude", longitude}, {"title", title}};
}

std::shared_ptr<ImLocationObject> ImLocationObject::read(const Value& fields) {
    // Not backed by a file, so there are no shared fields to read first.
    auto object = std::make_shared<ImLocationObject>();
    object->latitude = imfields::number<double>(fields, "latitude");
    object->longitude = imfields::number<double>(fields, "longitude");
    object->title = imfields::text(fields, "title");
    return object;
}

}  // namespace parlivo
