#include "update/net/ppp/authentication.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "update/net/ppp/md5.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

enum class PapCode : uint8_t { Request = 1, Ack, Nak };
enum class ChapCode : uint8_t { Challenge = 1, Response, Success, Failure };

}  // namespace

void Authentication::Forget() {
  Wipe(MutableElementBytes(name_));
  Wipe(MutableElementBytes(password_));
  name_.clear();
  password_.clear();
}

void Authentication::SendPapRequest() const {
  NetDebugPrint("PAP Send Authentication\n");
  WipedByteWriter data;
  data.U8(name_.size()).Append(ElementBytes(name_));
  data.U8(password_.size()).Append(ElementBytes(password_));
  link_.Send(PppProtocol::Pap, PapCode::Request, link_.NextIdentifier(), data.View());
}

Verdict Authentication::InterpretPap(const ControlPacket& packet) {
  NetDebugPrint("PPP_PAP_Interpret\n");
  if (packet.code<PapCode>() == PapCode::Ack) return Verdict::Accepted;
  return packet.code<PapCode>() == PapCode::Nak ? Verdict::Refused : Verdict::None;
}

Verdict Authentication::InterpretChap(const ControlPacket& packet) const {
  NetDebugPrint("PPP_CHAP_Interpret\n");
  if (packet.code<ChapCode>() == ChapCode::Challenge) SendChapResponse(packet);
  if (packet.code<ChapCode>() == ChapCode::Success) return Verdict::Accepted;
  return packet.code<ChapCode>() == ChapCode::Failure ? Verdict::Refused : Verdict::None;
}

EFI_STATUS Authentication::SendChapResponse(const ControlPacket& challenge) const {
  ByteReader reader(challenge.data());
  const ByteView value = TRY(reader.Bytes(TRY(reader.U8())));
  const Md5Digest digest = Md5Compute(WipedByteWriter()
                                          .U8(challenge.identifier())
                                          .Append(ElementBytes(password_))
                                          .Append(value)
                                          .View());
  link_.Send(PppProtocol::Chap, ChapCode::Response, challenge.identifier(),
             ByteWriter().U8(digest.size()).Append(digest).Append(ElementBytes(name_)).View());
  return EFI_SUCCESS;
}

}  // namespace vorq::net
