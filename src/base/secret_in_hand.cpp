#include "base/secret_in_hand.h"

namespace vorq {
namespace {

// The firmware has one processor and notify functions only nest, so a plain count is enough.
constinit int secrets_in_hand = 0;

}  // namespace

SecretInHand::SecretInHand() { ++secrets_in_hand; }

SecretInHand::~SecretInHand() { --secrets_in_hand; }

bool IsSecretInHand() { return secrets_in_hand != 0; }

}  // namespace vorq
