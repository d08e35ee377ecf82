/*
 * Keeps a list's entries in blocks that copies of the list share. Append first gets a private copy
 * through Own, then adds a block only when every block is full. Clear drops just this list's
 * share.
 */
#include "TicList.h"

#include <algorithm>

TicEntry* TicList::Node::GetData() const {
    return list ? list->Entry(index) : nullptr;
}

TicList::Node TicList::Node::GetNext() const {
    return list ? list->Item(index + 1) : Node();
}

TicList::Node TicList::Node::GetPrevious() const {
    return list && index > 0 ? list->Item(index - 1) : Node();
}

// Example: after b = a the use count is 2, so a's next Append copies every block entry by entry
// and leaves b's entries untouched.
TicList::Storage& TicList::Own() {
    if (!storage) {
        storage = std::make_shared<Storage>();
    } else if (storage.use_count() > 1) {
        auto copy = std::make_shared<Storage>();
        for (const auto& block : storage->blocks) {
            copy->blocks.emplace_back(new TicEntry[kBlockSize]);
            std::copy_n(block.get(), kBlockSize, copy->blocks.back().get());
        }
        copy->count = storage->count;
        storage = std::move(copy);
    }
    return *storage;
}

TicEntry* TicList::Append() {
    Storage& s = Own();
    // With kBlockSize 256, the 257th Append finds count 256 equal to one block's room and adds a
    // second block.
    if (s.count == s.blocks.size() * kBlockSize) {
        s.blocks.emplace_back(new TicEntry[kBlockSize]);
    }
    return Entry(s.count++);
}

void TicList::Clear() {
    // Other copies keep the entries they share.
    storage.reset();
}
