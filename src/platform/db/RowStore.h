#pragma once

#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <vector>

namespace dorvex::db {

// Encoded rows in large append-only chunks, with the row addresses in blocks of their
// own, so that growing never copies what is already held. A row is addressed by its
// slot, which never changes; replacing a row appends its new bytes and leaves the old
// ones unused until the store is dropped.
class RowStore
{
public:
    RowStore();
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    quint32 append(const char* data, std::size_t size);
    void replace(quint32 slot, const char* data, std::size_t size);
    const char* row(quint32 slot) const { return index_[slot >> IndexShift][slot & IndexMask]; }
    quint32 count() const { return count_; }
    // Bytes allocated for rows and addresses.
    std::size_t bytesHeld() const { return bytesHeld_; }

private:
    static constexpr int IndexShift = 16;
    static constexpr quint32 IndexMask = (1u << IndexShift) - 1;

    const char* store(const char* data, std::size_t size);

    std::vector<std::unique_ptr<char[]>> chunks_;
    char* free_ = nullptr;
    std::size_t freeSize_ = 0;
    std::vector<std::unique_ptr<const char*[]>> index_;
    quint32 count_ = 0;
    std::size_t bytesHeld_ = 0;
};

} // namespace dorvex::db
