#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "TicEntry.h"

// An axis's ticks, labels or markers in the order added, read like the
// toolkit's lists (nodes, Item, GetCount, range-for over TicEntry*). The
// entries live in blocks of the list instead of one allocation each, and
// copies of a list share them until one of the copies changes, so panes
// with the same axis keep one set. An entry stays where it is while the
// list grows; a list that shares its entries takes a copy of its own
// before it changes.
class TicList {
  public:
    // A place in the list, used like a toolkit list node.
    class Node {
      public:
        Node() = default;
        TicEntry* GetData() const;
        Node GetNext() const;
        Node GetPrevious() const;
        const Node* operator->() const { return this; }
        explicit operator bool() const { return list != nullptr; }
        bool operator==(const Node& other) const {
            return list == other.list && index == other.index;
        }
        bool operator!=(const Node& other) const { return !(*this == other); }

      private:
        friend class TicList;
        Node(const TicList* list, std::size_t index) : list(list), index(index) {}
        const TicList* list = nullptr;
        std::size_t index = 0;
    };
    using compatibility_iterator = Node;

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TicEntry*;
        using difference_type = std::ptrdiff_t;
        using pointer = TicEntry* const*;
        using reference = TicEntry*;

        const_iterator(const TicList* list, std::size_t index) : list(list), index(index) {}
        TicEntry* operator*() const { return list->Entry(index); }
        const_iterator& operator++() {
            ++index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return index == other.index; }
        bool operator!=(const const_iterator& other) const { return index != other.index; }

      private:
        const TicList* list;
        std::size_t index;
    };
    using iterator = const_iterator;

    // Appends an empty entry for the caller to fill in.
    TicEntry* Append();
    void Clear();

    std::size_t GetCount() const { return storage ? storage->count : 0; }
    std::size_t size() const { return GetCount(); }
    bool IsEmpty() const { return GetCount() == 0; }
    bool empty() const { return IsEmpty(); }

    Node GetFirst() const { return Item(0); }
    Node GetLast() const { return IsEmpty() ? Node() : Item(GetCount() - 1); }
    // The node at index; a null node past the end.
    Node Item(std::size_t index) const { return index < GetCount() ? Node(this, index) : Node(); }
    TicEntry* operator[](std::size_t index) const { return Entry(index); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, GetCount()); }

  private:
    static constexpr std::size_t kBlockShift = 8;
    static constexpr std::size_t kBlockSize = std::size_t(1) << kBlockShift;

    struct Storage {
        std::vector<std::unique_ptr<TicEntry[]>> blocks;
        std::size_t count = 0;
    };

    TicEntry* Entry(std::size_t index) const {
        return &storage->blocks[index >> kBlockShift][index & (kBlockSize - 1)];
    }
    // The storage to change: a shared one is copied first.
    Storage& Own();

    std::shared_ptr<Storage> storage;
};
