#include "update/net/inflate.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vorq::net {
namespace {

using enum InflateResult;

constexpr unsigned kLongestCode = 15;
constexpr unsigned kLookupBits = 10;
constexpr size_t kFixedLiteralCodes = 288;
constexpr size_t kMostLiteralCodes = 286;
constexpr size_t kMostDistanceCodes = 30;
constexpr unsigned kEndOfBlock = 256;
constexpr unsigned kFirstLengthSymbol = 257;

enum class BlockType { Stored, Fixed, Dynamic };

// A value is its base plus that many further bits.
struct Range {
  uint16_t base;
  uint8_t extra_bits;
};

// After the first `2 * step` ranges, which are single values, the extra bits grow every `step`.
template <size_t Count>
constexpr std::array<Range, Count> MakeRanges(uint16_t base, size_t step) {
  std::array<Range, Count> ranges;
  for (size_t index = 0; index < Count; ++index) {
    ranges[index] = {base, static_cast<uint8_t>(std::max<size_t>(index / step, 1) - 1)};
    base += 1 << ranges[index].extra_bits;
  }
  return ranges;
}

constexpr auto kDistances = MakeRanges<kMostDistanceCodes>(1, 2);
constexpr auto kLengths = [] {
  auto ranges = MakeRanges<kMostLiteralCodes - kFirstLengthSymbol>(3, 4);
  ranges.back() = {258, 0};
  return ranges;
}();

// The code of the code lengths: its order in the header, and the runs of symbols 16 to 18.
constexpr uint8_t kLengthCodeOrder[] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                        11, 4,  12, 3, 13, 2, 14, 1, 15};
constexpr unsigned kRepeatPrevious = 16;
constexpr Range kRuns[] = {{3, 2}, {3, 3}, {11, 7}};

// Least significant bit first. Past the end it gives zeros, and remembers having done so.
class BitReader {
 public:
  explicit BitReader(ByteView bytes) : bytes_(bytes) {}

  // Makes 56 bits available, which is more than a length and its distance take.
  void Refill() {
    if (position_ + sizeof(uint64_t) <= bytes_.size()) {
      uint64_t word;
      std::memcpy(&word, &bytes_[position_], sizeof(word));
      buffer_ |= word << count_;
      position_ += (63 - count_) / 8;
      count_ |= 56;
      return;
    }
    for (; count_ < 56; count_ += 8, ++position_) {
      if (position_ < bytes_.size()) buffer_ |= uint64_t{bytes_[position_]} << count_;
    }
  }
  unsigned Peek(unsigned count) const { return buffer_ & ((1U << count) - 1); }
  unsigned Take(unsigned count) {
    const unsigned bits = Peek(count);
    buffer_ >>= count;
    count_ -= count;
    return bits;
  }
  unsigned Take(const Range& range) { return range.base + Take(range.extra_bits); }
  unsigned Read(unsigned count) {
    Refill();
    return Take(count);
  }

  // Drops the rest of the current byte first.
  Result<ByteView> WholeBytes(size_t count) {
    const size_t start = Consumed();
    const ByteView bytes = TRY(Slice(bytes_, start, count));
    position_ = start + count;
    buffer_ = count_ = 0;
    return bytes;
  }

  size_t Consumed() const { return position_ - count_ / 8; }
  bool Overran() const { return Consumed() > bytes_.size(); }

 private:
  ByteView bytes_;
  size_t position_ = 0;
  uint64_t buffer_ = 0;
  unsigned count_ = 0;
};

// A canonical Huffman code. The short codes, which are the frequent ones, are also in a table.
class HuffmanCode {
 public:
  static constexpr unsigned kNoSymbol = UINT16_MAX;

  // How many codes are left unused: 0 for a complete or an empty code, below 0 for too many.
  int Construct(ByteView lengths) {
    counts_ = {};
    lookup_ = {};
    for (const uint8_t length : lengths) ++counts_[length];
    used_ = lengths.size() - counts_[0];
    if (used_ == 0) return 0;

    std::array<uint16_t, kLongestCode + 2> slot = {};
    std::array<unsigned, kLongestCode + 2> code = {};
    int left = 1;
    for (unsigned length = 1; length <= kLongestCode; ++length) {
      left = 2 * left - counts_[length];
      if (left < 0) return left;
      slot[length + 1] = slot[length] + counts_[length];
      code[length + 1] = (code[length] + counts_[length]) << 1;
    }
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      if (const uint8_t length = lengths[symbol]; length != 0) {
        symbols_[slot[length]++] = symbol;
        AddToLookup(code[length]++, length, symbol);
      }
    }
    return left;
  }

  // Only a code of one symbol may be incomplete.
  bool ConstructUsable(ByteView lengths) {
    const int left = Construct(lengths);
    return left == 0 || (left > 0 && used_ == 1);
  }

  unsigned Decode(BitReader& bits) const {
    if (const Entry entry = lookup_[bits.Peek(kLookupBits)]; entry.length != 0) [[likely]] {
      bits.Take(entry.length);
      return entry.symbol;
    }
    unsigned code = 0;
    unsigned first_code = 0;
    unsigned first_slot = 0;
    for (unsigned length = 1; length <= kLongestCode; ++length) {
      code |= bits.Take(1);
      if (code - first_code < counts_[length]) return symbols_[first_slot + code - first_code];
      first_slot += counts_[length];
      first_code = (first_code + counts_[length]) << 1;
      code <<= 1;
    }
    return kNoSymbol;
  }

 private:
  struct Entry {
    uint16_t length : 4;
    uint16_t symbol : 12;
  };

  // Codes arrive with their highest bit first, so the table is indexed by their mirror image.
  void AddToLookup(unsigned code, uint8_t length, uint16_t symbol) {
    if (length > kLookupBits) return;
    size_t index = 0;
    for (unsigned bit = 0; bit < length; ++bit) index = index << 1 | (code >> bit & 1);
    for (; index < lookup_.size(); index += size_t{1} << length) lookup_[index] = {length, symbol};
  }

  std::array<uint16_t, kLongestCode + 1> counts_;
  std::array<uint16_t, kFixedLiteralCodes> symbols_;
  std::array<Entry, 1 << kLookupBits> lookup_;
  size_t used_ = 0;
};

struct BlockCodes {
  HuffmanCode literals;
  HuffmanCode distances;
};

// Without bytes it only counts.
struct Output {
  uint8_t* bytes;
  size_t capacity;
  size_t count = 0;

  InflateResult Put(uint8_t literal) {
    if (count == capacity) return OutputFull;
    if (bytes != nullptr) bytes[count] = literal;
    ++count;
    return Done;
  }

  InflateResult Put(ByteView stored) {
    if (stored.size() > capacity - count) return OutputFull;
    if (bytes != nullptr) std::ranges::copy(stored, bytes + count);
    count += stored.size();
    return Done;
  }

  InflateResult Repeat(size_t distance, size_t length) {
    if (distance > count) return DistanceTooFar;
    if (length > capacity - count) return OutputFull;
    if (bytes != nullptr) {
      // Byte by byte, for a match may reach into itself.
      for (uint8_t *to = bytes + count, *end = to + length; to != end; ++to) *to = *(to - distance);
    }
    count += length;
    return Done;
  }
};

class Inflater {
 public:
  Inflater(ByteView input, Output output)
      : input_size_(input.size()), bits_(input), output_(output) {
    Bytes lengths(kFixedLiteralCodes, 8);
    std::fill(&lengths[144], &lengths[256], 9);
    std::fill(&lengths[256], &lengths[280], 7);
    fixed_.literals.Construct(lengths);
    fixed_.distances.Construct(Bytes(kMostDistanceCodes, 5));
  }

  Inflated Run() {
    InflateResult result = Done;
    for (bool last = false; !last && result == Done;) {
      last = bits_.Read(1) != 0;
      result = ReadBlock(static_cast<BlockType>(bits_.Take(2)));
      if (bits_.Overran()) result = InputEnded;
    }
    return {result, output_.count, std::min(bits_.Consumed(), input_size_)};
  }

 private:
  InflateResult ReadBlock(BlockType type) {
    switch (type) {
      case BlockType::Stored: return ReadStored();
      case BlockType::Fixed: return ReadCodes(fixed_);
      case BlockType::Dynamic: return ReadDynamic();
    }
    return BadBlockType;
  }

  InflateResult ReadStored() {
    const Result<ByteView> header = bits_.WholeBytes(2 * sizeof(uint16_t));
    if (!header) return InputEnded;
    const uint64_t length = LoadUnsigned(header->first(sizeof(uint16_t)));
    if ((length ^ LoadUnsigned(header->last(sizeof(uint16_t)))) != UINT16_MAX) {
      return BadStoredLength;
    }
    const Result<ByteView> stored = bits_.WholeBytes(length);
    return stored ? output_.Put(*stored) : InputEnded;
  }

  InflateResult ReadDynamic() {
    const size_t literal_count = bits_.Read(5) + kFirstLengthSymbol;
    const size_t distance_count = bits_.Take(5) + 1;
    const size_t length_code_count = bits_.Take(4) + 4;
    if (literal_count > kMostLiteralCodes || distance_count > kMostDistanceCodes) {
      return TooManyCodes;
    }
    Bytes lengths(std::size(kLengthCodeOrder));
    for (const uint8_t symbol : ByteView(kLengthCodeOrder).first(length_code_count)) {
      lengths[symbol] = bits_.Read(3);
    }
    if (length_code_.Construct(lengths) != 0) return IncompleteLengthCode;

    const InflateResult result = ReadCodeLengths(literal_count + distance_count, lengths);
    if (result != Done) return result;
    const ByteView both = lengths;
    if (!dynamic_.literals.ConstructUsable(both.first(literal_count))) return BadLiteralCode;
    if (!dynamic_.distances.ConstructUsable(both.last(distance_count))) return BadDistanceCode;
    return ReadCodes(dynamic_);
  }

  InflateResult ReadCodeLengths(size_t count, Bytes& lengths) {
    lengths.clear();
    while (lengths.size() < count) {
      bits_.Refill();
      const unsigned symbol = length_code_.Decode(bits_);
      if (symbol == HuffmanCode::kNoSymbol) return BadSymbol;
      if (symbol < kRepeatPrevious) {
        lengths.push_back(symbol);
        continue;
      }
      if (symbol == kRepeatPrevious && lengths.empty()) return NothingToRepeat;
      const uint8_t length = symbol == kRepeatPrevious ? lengths.back() : 0;
      lengths.insert(lengths.end(), bits_.Take(kRuns[symbol - kRepeatPrevious]), length);
    }
    return lengths.size() == count ? Done : TooManyLengths;
  }

  // Works on copies, which the compiler may keep in registers while bytes are stored.
  InflateResult ReadCodes(const BlockCodes& codes) {
    BitReader bits = bits_;
    Output output = output_;
    InflateResult result = Done;
    while (result == Done) {
      bits.Refill();
      const unsigned symbol = codes.literals.Decode(bits);
      if (symbol == kEndOfBlock || bits.Overran()) break;
      result = symbol < kEndOfBlock ? output.Put(symbol) : ReadMatch(symbol, codes, bits, output);
    }
    bits_ = bits;
    output_ = output;
    return result;
  }

  static InflateResult ReadMatch(unsigned symbol, const BlockCodes& codes, BitReader& bits,
                                 Output& output) {
    if (symbol >= kMostLiteralCodes) return BadSymbol;
    const size_t length = bits.Take(kLengths[symbol - kFirstLengthSymbol]);
    const unsigned distance_symbol = codes.distances.Decode(bits);
    if (distance_symbol == HuffmanCode::kNoSymbol) return BadSymbol;
    return output.Repeat(bits.Take(kDistances[distance_symbol]), length);
  }

  size_t input_size_;
  BitReader bits_;
  Output output_;
  BlockCodes fixed_;
  BlockCodes dynamic_;
  HuffmanCode length_code_;
};

// The tables are too large for the firmware's stack.
Inflated RunInflater(ByteView input, Output output) {
  return std::make_unique<Inflater>(input, output)->Run();
}

}  // namespace

Inflated Inflate(ByteView input, MutableByteView output) {
  return RunInflater(input, {output.data(), output.size()});
}

Inflated MeasureInflated(ByteView input) { return RunInflater(input, {nullptr, SIZE_MAX}); }

}  // namespace vorq::net
