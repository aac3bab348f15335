#pragma once

#include <array>
#include <cstddef>

// A list with in-place storage for the audio thread: adding never allocates
// and is refused when the list is full, so callers can always tell whether
// an entry was kept. Removal keeps the order of the remaining entries.
template <typename Item, int maxItems>
class FixedList final
{
public:
    static constexpr int capacity = maxItems;

    int size() const noexcept            { return count; }
    bool isEmpty() const noexcept        { return count == 0; }
    bool isFull() const noexcept         { return count == capacity; }

    const Item& operator[] (int index) const noexcept { return items[(std::size_t) index]; }
    Item& operator[] (int index) noexcept             { return items[(std::size_t) index]; }

    const Item* begin() const noexcept   { return items.data(); }
    const Item* end() const noexcept     { return items.data() + count; }

    void clear() noexcept                { count = 0; }

    // Returns false (and keeps nothing) when the list is full.
    bool add (const Item& item) noexcept
    {
        if (count == capacity)
            return false;

        items[(std::size_t) count++] = item;
        return true;
    }

    void removeAt (int index) noexcept
    {
        if (index < 0 || index >= count)
            return;

        for (int i = index; i < count - 1; ++i)
            items[(std::size_t) i] = items[(std::size_t) (i + 1)];

        --count;
    }

    // Removes the first entry equal to value; false when there is none.
    template <typename Value>
    bool removeFirst (const Value& value) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            if (items[(std::size_t) i] == value)
            {
                removeAt (i);
                return true;
            }
        }

        return false;
    }

private:
    std::array<Item, (std::size_t) maxItems> items {};
    int count = 0;
};
