#pragma once

// What the processor offers beyond the baseline the build targets, asked once: the kernels that are
// compiled for several instruction sets pick theirs by it.

#if defined(__x86_64__) || defined(__i386__)
bool has_avx2();
bool has_avx512();
#endif
