// Large blocks on huge pages, for the whole program.
//
// An index build keeps a few hundred megabytes in a handful of large
// arrays, and every 4 KiB page of them costs a fault when first written:
// on the full dump that is hundreds of thousands of faults, each dear on a
// virtual machine. Where the system hands out 2 MiB pages only to memory
// that asks for them (transparent huge pages in "madvise" mode, a common
// default), a block of half a megabyte or more is aligned to 2 MiB and
// asks. Arrays that grow by doubling pass through every size from there
// to a few megabytes, a fresh block each time; on 4 KiB pages those steps
// were most of a build's faults. A block rounded up to 2 MiB keeps unused
// room only while it is small, and a query asks for few such blocks.
// Everything else goes to malloc as before; every block goes back to free.
//
// A block a little past a whole number of huge pages (an array of one
// entry per author, for one) keeps its last few hundred kilobytes on small
// pages: a huge page there would hold nearly 2 MiB that nothing uses, most
// of a small build's peak, for the price of a few faults.
//
// A large block freed goes back to the system at once, rather than being
// kept by the allocator for a later request, which it does by default once
// a block that size has been freed: an index build frees tens of megabytes
// (the arrays that doubled, a later part's lookup) while it still needs
// new memory of other sizes, and the kept blocks only raised its peak.
#include <sys/mman.h>

#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = kHugePage / 4;
// Past its last whole huge page, a block keeps less than this on small pages.
constexpr std::size_t kShortTail = kHugePage / 4;

#if defined(__GLIBC__)
// Set before main, so every large block is mapped on its own from the start.
[[maybe_unused]] const bool kLargeBlocksMapped =
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock)) == 1;
#endif

void* allocate(std::size_t size) {
  if (size >= kLargeBlock) {
    const std::size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
    if (rounded >= size) {
      if (void* block = std::aligned_alloc(kHugePage, rounded)) {
#ifdef MADV_HUGEPAGE
        const std::size_t whole = size & ~(kHugePage - 1);
        const std::size_t huge = whole != 0 && size - whole < kShortTail ? whole : rounded;
        // Only a hint: where it is refused the block still serves.
        ::madvise(block, huge, MADV_HUGEPAGE);
#endif
        return block;
      }
    }
  } else if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
