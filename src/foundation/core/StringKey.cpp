/*
 * Computes the hashes behind the text keys: an owning key is hashed as a view of its text, so
 * equal texts hash alike in both forms.
 */
#include "foundation/core/StringKey.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

// The attribute allows an AVX instruction in a build for plainer processors, so call this only
// after the check for AVX.
__attribute__((target("avx"))) void ZeroUpperVectorRegisters()
{
    _mm256_zeroupper();
}

} // namespace
#endif

size_t qHash(const TStringKey& AKey, size_t ASeed) noexcept
{
    return qHash(TStringViewKey(AKey.Text), ASeed);
}

size_t qHash(const TStringViewKey& AKey, size_t ASeed) noexcept
{
    const size_t hash = qHash(AKey.Text, ASeed);
#if defined(__x86_64__) || defined(__i386__)
    // Only a processor (and system) with AVX has those registers in use at all.
    static const bool hasAvx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    if (hasAvx)
        ZeroUpperVectorRegisters();
#endif
    return hash;
}

std::size_t TShortTextHash::operator()(QStringView AText) const noexcept
{
    std::size_t hash = 14695981039346656037ull;
    for (const QChar unit : AText) {
        hash ^= unit.unicode();
        hash *= 1099511628211ull;
    }
    return hash;
}
