// Decompresses a raw deflate stream (RFC 1951).
#pragma once

#include "base/bytes.h"

namespace vorq::net {

// Above 0 there was too little room or data; below 0 the data is wrong.
enum class InflateResult {
  InputEnded = 2,
  OutputFull = 1,
  Done = 0,
  BadBlockType = -1,
  BadStoredLength = -2,
  TooManyCodes = -3,
  IncompleteLengthCode = -4,
  NothingToRepeat = -5,
  TooManyLengths = -6,
  BadLiteralCode = -7,
  BadDistanceCode = -8,
  BadSymbol = -9,
  DistanceTooFar = -10,
};

struct Inflated {
  InflateResult result;
  size_t produced;
  size_t consumed;
};

Inflated Inflate(ByteView input, MutableByteView output);
// Finds the size of the output without making it.
Inflated MeasureInflated(ByteView input);

}  // namespace vorq::net
