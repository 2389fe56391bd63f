#include "platform/db/RowStore.h"

#include "platform/error/AppError.h"

#include <cstring>
#include <limits>

namespace dorvex::db {

namespace {

// A little under 1 MiB, so that a chunk with the allocator's header stays within its pages.
constexpr std::size_t ChunkSize = (std::size_t(1) << 20) - 64;
// Rows larger than this get an allocation of their own instead of wasting a chunk's tail.
constexpr std::size_t LargeRow = ChunkSize / 8;

} // namespace

RowStore::RowStore() = default;
RowStore::~RowStore() = default;

const char* RowStore::store(const char* data, std::size_t size)
{
    if (size > LargeRow) {
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        bytesHeld_ += size;
        std::memcpy(chunks_.back().get(), data, size);
        return chunks_.back().get();
    }
    if (size > freeSize_) {
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(ChunkSize));
        bytesHeld_ += ChunkSize;
        free_ = chunks_.back().get();
        freeSize_ = ChunkSize;
    }
    char* target = free_;
    std::memcpy(target, data, size);
    free_ += size;
    freeSize_ -= size;
    return target;
}

quint32 RowStore::append(const char* data, std::size_t size)
{
    if (count_ == std::numeric_limits<quint32>::max())
        throw AppError(QStringLiteral("数据集的记录太多，无法全部读入内存"));
    const quint32 slot = count_;
    if ((slot & IndexMask) == 0) {
        index_.push_back(std::make_unique_for_overwrite<const char*[]>(IndexMask + 1));
        bytesHeld_ += (IndexMask + 1) * sizeof(const char*);
    }
    index_[slot >> IndexShift][slot & IndexMask] = store(data, size);
    ++count_;
    return slot;
}

void RowStore::replace(quint32 slot, const char* data, std::size_t size)
{
    index_[slot >> IndexShift][slot & IndexMask] = store(data, size);
}

} // namespace dorvex::db
