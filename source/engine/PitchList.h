#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

// A short list of MIDI pitches with fixed storage, so chords and note sets
// can be built and copied on the audio thread without touching the heap.
// Holds at most 128 entries (one per MIDI note); adding to a full list is
// ignored.
class PitchList final
{
public:
    static constexpr int capacity = 128;

    PitchList() = default;

    PitchList (std::initializer_list<int> pitches) noexcept
    {
        for (auto p : pitches)
            add (p);
    }

    int size() const noexcept                { return count; }
    bool isEmpty() const noexcept            { return count == 0; }
    bool isFull() const noexcept             { return count == capacity; }

    int operator[] (int index) const noexcept { return items[(std::size_t) index]; }
    int& operator[] (int index) noexcept      { return items[(std::size_t) index]; }

    int getFirst() const noexcept            { return items[0]; }
    int getLast() const noexcept             { return items[(std::size_t) (count - 1)]; }

    const int* begin() const noexcept        { return items.data(); }
    const int* end() const noexcept          { return items.data() + count; }
    int* begin() noexcept                    { return items.data(); }
    int* end() noexcept                      { return items.data() + count; }
    const int* data() const noexcept         { return items.data(); }

    void clear() noexcept                    { count = 0; }

    void add (int pitch) noexcept
    {
        if (count < capacity)
            items[(std::size_t) count++] = pitch;
    }

    bool contains (int pitch) const noexcept
    {
        return indexOf (pitch) >= 0;
    }

    int indexOf (int pitch) const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (items[(std::size_t) i] == pitch)
                return i;

        return -1;
    }

    // Removes the first entry equal to pitch, keeping the order of the rest.
    // Returns true when something was removed.
    bool removeValue (int pitch) noexcept
    {
        const auto index = indexOf (pitch);

        if (index < 0)
            return false;

        for (int i = index; i < count - 1; ++i)
            items[(std::size_t) i] = items[(std::size_t) (i + 1)];

        --count;
        return true;
    }

    // Insertion sort: lists are short and this must not allocate.
    void sort() noexcept
    {
        for (int i = 1; i < count; ++i)
        {
            const auto value = items[(std::size_t) i];
            auto j = i;

            for (; j > 0 && items[(std::size_t) (j - 1)] > value; --j)
                items[(std::size_t) j] = items[(std::size_t) (j - 1)];

            items[(std::size_t) j] = value;
        }
    }

    // Removes neighbouring repeats; on a sorted list this leaves distinct values.
    void removeAdjacentDuplicates() noexcept
    {
        if (count < 2)
            return;

        int out = 1;

        for (int i = 1; i < count; ++i)
            if (items[(std::size_t) i] != items[(std::size_t) (out - 1)])
                items[(std::size_t) out++] = items[(std::size_t) i];

        count = out;
    }

    void sortAndRemoveDuplicates() noexcept
    {
        sort();
        removeAdjacentDuplicates();
    }

    std::vector<int> toVector() const        { return { begin(), end() }; }

    bool operator== (const PitchList& other) const noexcept
    {
        if (count != other.count)
            return false;

        for (int i = 0; i < count; ++i)
            if (items[(std::size_t) i] != other.items[(std::size_t) i])
                return false;

        return true;
    }

    bool operator!= (const PitchList& other) const noexcept { return ! operator== (other); }

private:
    std::array<int, capacity> items {};
    int count = 0;
};
