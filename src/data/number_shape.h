#pragma once

// Number reading pieces shared by the table reader's inline fast path and its general
// path. Bytes are taken eight at a time into a 64-bit word, the byte at the lowest address
// in the lowest bits, so that the arithmetic is the same on every processor.

#include <bit>
#include <cstdint>
#include <cstring>

// SSE2 where the processor has it (every x86-64 one); the plain 64-bit word arithmetic
// elsewhere, or everywhere when VESTREL_PORTABLE_NUMBER_SHAPE is defined (a test build of
// the reader does so, to check that path too).
#if defined(__SSE2__) && !defined(VESTREL_PORTABLE_NUMBER_SHAPE)
#define VESTREL_NUMBER_SHAPE_SSE2 1
#include <emmintrin.h>
#endif

namespace number_shape {

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Scaling by 10^k, k from -22 to 22 (row k + 22), as one multiplication by 10^k (k >= 0)
// or one division by 10^-k (k < 0), the other factor being 1.
struct Scale {
  double multiplier;
  double divisor;
};
inline constexpr auto kScales = [] {
  struct {
    Scale rows[45];
    constexpr const Scale& operator[](unsigned k) const { return rows[k]; }
  } scales{};
  for (int k = -22; k <= 22; ++k) {
    scales.rows[k + 22] =
        k >= 0 ? Scale{kExactPowersOfTen[k], 1.0} : Scale{1.0, kExactPowersOfTen[-k]};
  }
  return scales;
}();

// Eight bytes from p, the byte at p lowest.
inline std::uint64_t LoadEightBytes(const char* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

inline constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
inline constexpr std::uint64_t kThrees = 0x3030303030303030;

// Nonzero when a byte of v is no decimal digit: a byte is a digit when its high nibble is 3
// and stays 3 when 6 is added. A carry out of a byte of 0xFA or more can only spoil later
// bytes, and that byte is itself no digit.
inline std::uint64_t NotDigitBytes(std::uint64_t v) {
  return ((v & kHighNibbles) ^ kThrees) | (((v + 0x0606060606060606) & kHighNibbles) ^ kThrees);
}

// The value of the eight digits in v, the lowest byte the most significant digit,
// combined pairwise: 2, 4, then 8 digits at a time.
inline std::uint64_t EightDigitsValue(std::uint64_t v) {
  v -= kThrees;
  v = v * 10 + (v >> 8);
  v = (((v & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32))) +
       (((v >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32)))) >>
      32;
  return v;
}

// The seven digits of d.ddddddE+dd or d.ddddddE-dd at p (16 bytes readable) as one
// integer, or -1 when the 12 bytes at p have another shape.
inline std::int64_t CommonShapeDigits(const char* p) {
#if defined(VESTREL_NUMBER_SHAPE_SSE2)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
  const __m128i digitPlaces =
      _mm_setr_epi8(-1, 0, -1, -1, -1, -1, -1, -1, 0, 0, -1, -1, 0, 0, 0, 0);
  // The fixed characters, with '0' at the digits' places (a '0' there is a digit anyway).
  const __m128i plus =
      _mm_setr_epi8('0', '.', '0', '0', '0', '0', '0', '0', 'E', '+', '0', '0', 0, 0, 0, 0);
  const __m128i minus =
      _mm_setr_epi8('0', '.', '0', '0', '0', '0', '0', '0', 'E', '-', '0', '0', 0, 0, 0, 0);
  const __m128i right =
      _mm_or_si128(_mm_and_si128(digit, digitPlaces),
                   _mm_or_si128(_mm_cmpeq_epi8(bytes, plus), _mm_cmpeq_epi8(bytes, minus)));
  if ((_mm_movemask_epi8(right) & 0x0FFF) != 0x0FFF) return -1;
  // Bytes 0 to 7 widened to 16 bits: d, the point (weight 0), then six digits; paired to
  // d, dd, dd, dd, then to d*100+dd and dd*100+dd.
  const __m128i wide = _mm_unpacklo_epi8(values, _mm_setzero_si128());
  const __m128i pairs = _mm_madd_epi16(wide, _mm_setr_epi16(1, 0, 10, 1, 10, 1, 10, 1));
  const __m128i quads =
      _mm_madd_epi16(_mm_packs_epi32(pairs, pairs), _mm_setr_epi16(100, 1, 100, 1, 0, 0, 0, 0));
  const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(quads));
  return static_cast<std::int64_t>((both & 0xFFFFFFFF) * 10000 + (both >> 32));
#else
  const std::uint64_t head = LoadEightBytes(p);                   // d . d d d d d d
  const std::uint64_t tail = LoadEightBytes(p + 8) & 0xFFFFFFFF;  // E s d d
  // The leading digit moved next to the six after the point, a '0' before it.
  const std::uint64_t digits = (head & 0xFFFFFFFFFFFF0000) | ((head & 0xFF) << 8) | '0';
  const std::uint64_t exponentDigits = (tail >> 16) | (kThrees & ~std::uint64_t{0xFFFF});
  const std::uint64_t sign = (tail >> 8) & 0xFF;
  const std::uint64_t wrong = NotDigitBytes(digits) | NotDigitBytes(exponentDigits) |
                              (((head >> 8) & 0xFF) ^ '.') | ((tail & 0xFF) ^ 'E') |
                              ((sign - '+') & 0xFD);  // 0 for '+' and '-' only
  if (wrong != 0) return -1;
  return static_cast<std::int64_t>(EightDigitsValue(digits));
#endif
}

// Reads a number of the shape every table file of the program is written in,
// d.ddddddE+dd or d.ddddddE-dd; 16 bytes must be readable at p. Returns the end of the
// number, or nullptr when the bytes have another shape or the power of ten is beyond
// exact scaling (the general reader takes those). The value is the one the general reader
// gives: seven digits and a power of ten of at most 22, one correctly rounded operation.
inline const char* ParseCommonShape(const char* p, double* value) {
  const std::int64_t digits = CommonShapeDigits(p);
  if (digits < 0) return nullptr;
  // The sign is '+' (0x2B) or '-' (0x2D): 0x2C less it is 1 or -1.
  const int exponent = ((p[10] - '0') * 10 + (p[11] - '0')) * ('+' + 1 - p[9]);
  const auto row = static_cast<unsigned>(exponent - 6 + 22);
  if (row > 44) return nullptr;
  // The integer converted through its bits (2^52 + n, less 2^52): the conversion
  // instruction would also wait for whatever its register last held, often the previous
  // number's division, and so chain the divisions of a whole file one after another.
  const double mantissa = std::bit_cast<double>(std::uint64_t{0x4330000000000000} |
                                                static_cast<std::uint64_t>(digits)) -
                          0x1p52;
  // One of the two factors is 1: one rounding, as in the general reader.
  *value = mantissa * kScales[row].multiplier / kScales[row].divisor;
  return p + 12;
}

}  // namespace number_shape
