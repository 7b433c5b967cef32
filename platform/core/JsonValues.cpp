/*
 * Keeps one object's property values in a single raw block: flag bytes first, then the slots at
 * the offsets its JsonLayout computed. Texts and dynamic values are constructed as soon as the
 * block is made and destroyed only when it is released, whether flagged or not, so setting or
 * clearing one is a plain assignment to a live object. The flags alone say which properties hold a
 * value. A block is either allocated here and freed here, or placed in the owner's memory and only
 * emptied of its objects. The layout is held by pointer and must outlive the values.
 */
#include "platform/core/JsonValues.h"

#include <cstring>
#include <memory>
#include <utility>

namespace parlivo {

namespace {

constexpr std::size_t kJsonSlotAlignment = 8;

// Rounds up to a multiple of 8: 0 stays 0, 3 becomes 8, 8 stays 8.
std::size_t alignedToSlot(std::size_t offset) {
    return (offset + kJsonSlotAlignment - 1) / kJsonSlotAlignment * kJsonSlotAlignment;
}

std::size_t sizeOfSlot(JsonSlot slot) {
    switch (slot) {
        case JsonSlot::Text:
            return sizeof(std::string);
        case JsonSlot::Dynamic:
            return sizeof(Value);
        default:
            return kJsonSlotAlignment;  // every number and a boolean
    }
}

// Offsets are multiples of 8 from the block's start, so they suit these types only if 8 is enough
// for them and operator new aligns the block itself that far.
static_assert(alignof(std::string) <= kJsonSlotAlignment && alignof(Value) <= kJsonSlotAlignment);
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= kJsonSlotAlignment);

}  // namespace

JsonLayout::JsonLayout(std::vector<JsonSlot> slots) : slots_(std::move(slots)) {
    // For an integer, a text and a boolean, the 3 flags pad to 8; with a 32-byte std::string the
    // offsets are 8, 16 and 48, and the size is 56.
    std::size_t offset = alignedToSlot(slots_.size());  // after the flags
    offsets_.reserve(slots_.size());
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        offsets_.push_back(offset);
        offset += alignedToSlot(sizeOfSlot(slots_[index]));
        if (slots_[index] == JsonSlot::Text || slots_[index] == JsonSlot::Dynamic) {
            owning_.push_back(index);
        }
    }
    size_ = offset;
}

template <typename Other>
void JsonValues::fillFrom(Other& other) {
    // Moved from a JsonValues&, copied from a const one.
    constexpr bool moving = !std::is_const_v<Other>;
    using Text = std::conditional_t<moving, std::string&&, const std::string&>;
    using Dynamic = std::conditional_t<moving, Value&&, const Value&>;
    // Overwrites the block pointer without releasing, so these values must hold no block yet. It
    // also constructs the texts and dynamic values assigned to below.
    allocate(*other.layout_);
    const auto& layout = *layout_;
    std::memcpy(block_, other.block_, layout.count());
    for (std::size_t index = 0; index < layout.count(); ++index) {
        switch (layout.slot(index)) {
            case JsonSlot::Text:
                at<std::string>(index) = static_cast<Text>(other.template at<std::string>(index));
                break;
            case JsonSlot::Dynamic:
                at<Value>(index) = static_cast<Dynamic>(other.template at<Value>(index));
                break;
            default:
                std::memcpy(block_ + layout.offset(index), other.block_ + layout.offset(index),
                            kJsonSlotAlignment);
                break;
        }
    }
}

JsonValues::JsonValues(const JsonValues& other) {
    if (other.block_) {
        fillFrom(other);
    }
}

JsonValues::JsonValues(JsonValues&& other) noexcept {
    if (other.placed_) {
        // A placed block stays with its object: the values move into a block of their own.
        fillFrom(other);
        // Moved-from texts and values are still flagged in the source; this makes them none while
        // its placed block stays usable.
        other.clearAll();
        return;
    }
    layout_ = std::exchange(other.layout_, nullptr);
    block_ = std::exchange(other.block_, nullptr);
}

// The parameter is already a copy or a moved value, so self-assignment is harmless. After the swap
// it carries the old block and its placed mark, and its destructor releases that block the right
// way.
JsonValues& JsonValues::operator=(JsonValues other) noexcept {
    std::swap(layout_, other.layout_);
    std::swap(block_, other.block_);
    std::swap(placed_, other.placed_);
    return *this;
}

JsonValues::~JsonValues() {
    release();
}

void JsonValues::clear(std::size_t index) {
    if (!holds(index)) {
        return;
    }
    // A number's old bits stay in its slot; with the flag at 0 they are not read as a value.
    block_[index] = std::byte{0};
    switch (layout_->slot(index)) {
        case JsonSlot::Text:
            at<std::string>(index).clear();
            break;
        case JsonSlot::Dynamic:
            at<Value>(index) = Value();
            break;
        default:
            break;
    }
}

bool JsonValues::holdsNone() const {
    // The flags are padded to a slot's alignment with bytes that stay 0: read a word at a time.
    const std::size_t flagBytes = alignedToSlot(layout_->count());
    for (std::size_t offset = 0; offset < flagBytes; offset += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, block_ + offset, sizeof(word));
        if (word != 0) {
            return false;
        }
    }
    return true;
}

void JsonValues::clearAll() {
    // A new object's block, or one cleared already, has nothing to let go of.
    if (!block_ || holdsNone()) {
        return;
    }
    // The flags are wiped after this loop because clear() returns early on an unflagged slot;
    // wiped first, the old texts and values would stay in memory.
    for (const std::size_t index : layout_->owning()) {
        clear(index);
    }
    std::memset(block_, 0, layout_->count());
}

JsonValues::Writer JsonValues::clearAllForWriting(const JsonLayout& layout) {
    // An existing block keeps the layout it was made with; the argument counts only when there is
    // none.
    if (block_) {
        clearAll();
    } else {
        allocate(layout);
    }
    return Writer(*layout_, block_);
}

void JsonValues::placeIn(const JsonLayout& layout, std::byte* storage) {
    assert(!block_);
    construct(layout, storage);
    placed_ = true;
}

void JsonValues::allocate(const JsonLayout& layout) {
    construct(layout, static_cast<std::byte*>(::operator new(layout.size())));
}

void JsonValues::construct(const JsonLayout& layout, std::byte* block) {
    // Zeroes flags, padding and number slots, and must come before the constructors below, whose
    // objects it would otherwise overwrite.
    std::memset(block, 0, layout.size());
    for (const std::size_t index : layout.owning()) {
        if (layout.slot(index) == JsonSlot::Text) {
            new (block + layout.offset(index)) std::string();
        } else {
            new (block + layout.offset(index)) Value();
        }
    }
    layout_ = &layout;
    block_ = block;
}

void JsonValues::release() noexcept {
    if (!block_) {
        return;
    }
    // Goes by the layout, not the flags, since unflagged slots hold live objects too, and runs
    // before the memory is freed.
    for (const std::size_t index : layout_->owning()) {
        if (layout_->slot(index) == JsonSlot::Text) {
            std::destroy_at(&at<std::string>(index));
        } else {
            std::destroy_at(&at<Value>(index));
        }
    }
    if (!placed_) {
        ::operator delete(block_);
    }
    block_ = nullptr;
    layout_ = nullptr;
    placed_ = false;
}

}  // namespace parlivo
