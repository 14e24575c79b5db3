/*
 * Each answer sits in a function-local static, so the processor is queried only once.
 */
#include "processorfeatures.h"

#if defined(__x86_64__) || defined(__i386__)
bool has_avx2()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

bool has_avx512()
{
    static const bool supported = __builtin_cpu_supports("avx512f");
    return supported;
}
#endif
