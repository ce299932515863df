// The small-block allocators' slabs: 2 MiB mappings on huge-page
// boundaries. Once a process has taken its fourth slab, a thread of the
// supply's own keeps the next one mapped with its pages present, so that
// the first touch of a slab (the kernel clearing a huge page, 0.2 ms and,
// on a virtual machine whose memory has gone cold, up to 2 ms) is paid
// beside the work that fills the slab before it rather than in its way. A
// slab still being made ready is never handed out: the caller then maps
// one itself, as it would without the thread, and never waits.
//
// A process that forks must exec before it allocates again in the child.
#ifndef SLAB_SUPPLY_H
#define SLAB_SUPPLY_H

namespace slabsupply {

// kHugePageBytes of cleared memory on a huge-page boundary, asked for huge
// pages; null when the system has none.
void* takeSlab() noexcept;
// Unmaps a slab takeSlab handed out.
void giveBack(void* slab) noexcept;
// Stops the thread and unmaps the slab it kept ready: at a library's last
// clean-up step, before its code may go. A later takeSlab starts anew.
void stop() noexcept;

}  // namespace slabsupply

#endif  // SLAB_SUPPLY_H
