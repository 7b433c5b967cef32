/*
 * Reads an entry's real sizes and offset from its extra field where the 32-bit ones hold only a
 * marker.
 */
#include "platform/zip/Zip64ExtraField.h"

#include "platform/zip/ZipExtraField.h"

namespace parlivo::zip64 {

namespace {

constexpr std::uint16_t kExtendedInformation = 0x0001;

}  // namespace

void readExtendedSizes(std::string_view extra, EntrySizes& sizes) {
    auto field = zipextra::findField(extra, kExtendedInformation);
    if (!field) {
        return;
    }
    for (std::uint64_t* value : {&sizes.uncompressed, &sizes.compressed, &sizes.localHeaderOffset}) {
        if (*value != kMarker) {
            continue;
        }
        // Values are packed without gaps: if only the compressed size is marked, its value is the
        // first 8 bytes.
        if (field->size() < 8) {
            return;
        }
        *value = zipextra::littleEndian(*field, 0, 8);
        field->remove_prefix(8);
    }
}

}  // namespace parlivo::zip64
