#pragma once

// Clears the upper parts of the processor's vector registers (VZEROUPPER) where the
// processor has AVX; elsewhere it does nothing. Library code run by the event loop (copies,
// painting) can leave them in use, and until they are cleared every plain SSE instruction,
// which all scalar floating point and number formatting use, runs many times slower on
// some processors: computing and listing an equal-interval table right after a repaint took
// three times as long. Call it at the start of a long scalar computation that follows event
// processing. It holds no value of its caller: every vector register is caller-saved.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) inline void ZeroUpperVectorHalves() { __builtin_ia32_vzeroupper(); }

inline void ClearUpperVectorState() {
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) ZeroUpperVectorHalves();
}
#else
inline void ClearUpperVectorState() {}
#endif
