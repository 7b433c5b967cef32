#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Value.h"

namespace parlivo {

// How a property's value is kept in its object: numbers and texts as themselves, so that a
// record of numbers and short texts holds no dynamic value and allocates nothing per property.
enum class JsonSlot : std::uint8_t {
    Integer,   // std::int64_t
    Unsigned,  // std::uint64_t
    Boolean,   // bool
    Real,      // double
    Text,      // std::string
    Dynamic,   // Value
};

template <typename Slot>
constexpr JsonSlot jsonSlotOf() {
    if constexpr (std::is_same_v<Slot, std::int64_t>) {
        return JsonSlot::Integer;
    } else if constexpr (std::is_same_v<Slot, std::uint64_t>) {
        return JsonSlot::Unsigned;
    } else if constexpr (std::is_same_v<Slot, bool>) {
        return JsonSlot::Boolean;
    } else if constexpr (std::is_same_v<Slot, double>) {
        return JsonSlot::Real;
    } else if constexpr (std::is_same_v<Slot, std::string>) {
        return JsonSlot::Text;
    } else {
        static_assert(std::is_same_v<Slot, Value>, "a property is kept as a number, a text or a Value");
        return JsonSlot::Dynamic;
    }
}

// Where each property of a class lies in the block of values of its objects: a byte per
// property saying whether it holds a value (or none), then the slots, each 8-byte aligned.
class JsonLayout {
  public:
    explicit JsonLayout(std::vector<JsonSlot> slots);

    std::size_t count() const { return slots_.size(); }
    JsonSlot slot(std::size_t index) const { return slots_[index]; }
    std::size_t offset(std::size_t index) const { return offsets_[index]; }
    const std::size_t* offsets() const { return offsets_.data(); }
    // The block's size in bytes.
    std::size_t size() const { return size_; }
    // The slots that own memory (texts and dynamic values), in property order.
    const std::vector<std::size_t>& owning() const { return owning_; }

  private:
    std::vector<JsonSlot> slots_;
    std::vector<std::size_t> offsets_;
    std::vector<std::size_t> owning_;
    std::size_t size_ = 0;
};

// The values of one object's properties, in one block laid out by its class's layout, made on
// the first store (an object never given a value allocates nothing), or placed beforehand in
// memory that lives and dies with the object (`placeIn`). Copies are deep.
class JsonValues {
  public:
    JsonValues() = default;
    JsonValues(const JsonValues& other);
    JsonValues(JsonValues&& other) noexcept;
    JsonValues& operator=(JsonValues other) noexcept;
    ~JsonValues();

    bool holds(std::size_t index) const { return block_ && block_[index] != std::byte{0}; }

    // The value at `index`, none when it holds none. `Slot` is the property's own kind.
    template <typename Slot>
    const Slot* find(std::size_t index) const {
        return holds(index) ? &at<Slot>(index) : nullptr;
    }
    // The slot at `index`, marked as holding a value, for the caller to set. `layoutOf` gives
    // the class's layout, asked only when the block is made.
    template <typename Slot, typename LayoutOf>
    Slot& store(std::size_t index, LayoutOf&& layoutOf) {
        if (!block_) {
            allocate(layoutOf());
        }
        block_[index] = std::byte{1};
        return at<Slot>(index);
    }
    // Makes the property at `index` none, letting go of what it held.
    void clear(std::size_t index);
    // Makes every property none.
    void clearAll();
    // Makes the block, every property none, at `storage` (the layout's size, 8-byte aligned),
    // which outlives these values and is not freed with them. Only for values that hold no block.
    void placeIn(const JsonLayout& layout, std::byte* storage);

    // What a caller setting the properties one after another writes through: each slot is found
    // by one addition. Valid until these values are next copied, moved or destroyed.
    class Writer {
      public:
        // The slot at `index`, marked as holding a value, for the caller to set.
        template <typename Slot>
        Slot& store(std::size_t index) const {
            assert(layout_->slot(index) == jsonSlotOf<Slot>());
            block_[index] = std::byte{1};
            return *std::launder(reinterpret_cast<Slot*>(block_ + offsets_[index]));
        }

      private:
        friend class JsonValues;
        Writer(const JsonLayout& layout, std::byte* block)
            : layout_(&layout), block_(block), offsets_(layout.offsets()) {}

        [[maybe_unused]] const JsonLayout* layout_;  // for the check of each slot's kind
        std::byte* block_;
        const std::size_t* offsets_;
    };
    // Makes every property none, making the block first when there is none, and answers its writer.
    Writer clearAllForWriting(const JsonLayout& layout);

    // Calls `visitor` with the value at `index` as it is kept: std::int64_t, std::uint64_t,
    // bool, double, const std::string& or const Value&; nullptr for none.
    template <typename Visitor>
    decltype(auto) visit(std::size_t index, Visitor&& visitor) const {
        if (!holds(index)) {
            return visitor(nullptr);
        }
        switch (layout_->slot(index)) {
            case JsonSlot::Integer:
                return visitor(at<std::int64_t>(index));
            case JsonSlot::Unsigned:
                return visitor(at<std::uint64_t>(index));
            case JsonSlot::Boolean:
                return visitor(at<bool>(index));
            case JsonSlot::Real:
                return visitor(at<double>(index));
            case JsonSlot::Text:
                return visitor(at<std::string>(index));
            case JsonSlot::Dynamic:
                break;
        }
        return visitor(at<Value>(index));
    }

  private:
    template <typename Slot>
    Slot& at(std::size_t index) const {
        assert(layout_->slot(index) == jsonSlotOf<Slot>());
        return *std::launder(reinterpret_cast<Slot*>(block_ + layout_->offset(index)));
    }
    // Makes a block of `other`'s layout holding its values: copied from a const JsonValues,
    // moved from another.
    template <typename Other>
    void fillFrom(Other& other);
    // NO when any property holds a value (the block must exist).
    bool holdsNone() const;
    void allocate(const JsonLayout& layout);
    void construct(const JsonLayout& layout, std::byte* block);
    void release() noexcept;

    const JsonLayout* layout_ = nullptr;
    std::byte* block_ = nullptr;
    bool placed_ = false;  // the block is the object's own memory, not freed here
};

// Allocates what std::allocate_shared asks for with `extra` bytes after it, and says where they
// start: memory for a block that lives and dies with the shared object (see JsonValues::placeIn).
template <typename T>
class TrailingBlockAllocator {
  public:
    using value_type = T;

    TrailingBlockAllocator(std::size_t extra, std::byte** trailing) : extra_(extra), trailing_(trailing) {}
    template <typename Other>
    explicit TrailingBlockAllocator(const TrailingBlockAllocator<Other>& other)
        : extra_(other.extra_), trailing_(other.trailing_) {}

    T* allocate(std::size_t count) {
        constexpr std::size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
        const std::size_t head = (count * sizeof(T) + alignment - 1) / alignment * alignment;
        auto* memory = static_cast<std::byte*>(::operator new(head + extra_));
        *trailing_ = memory + head;
        return reinterpret_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) noexcept { ::operator delete(memory); }

    template <typename Other>
    bool operator==(const TrailingBlockAllocator<Other>&) const {
        return true;
    }

  private:
    template <typename Other>
    friend class TrailingBlockAllocator;

    std::size_t extra_;
    std::byte** trailing_;
};

}  // namespace parlivo
