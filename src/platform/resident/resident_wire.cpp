/*
 * Packs a Message into the bytes of one packet and reads such bytes back, refusing those that do
 * not fit their kind. After the mark and the kind letter comes a block, the Popup fields or
 * nothing. The writers append to a string while the readers work from an offset, so the order of
 * fields in Encode must match that in DecodePopup. The Valid functions are applied on decoding;
 * Encode only cuts long texts to their limits.
 */
#include "platform/resident/resident_wire.h"

#include <array>
#include <cstdint>

namespace vel::wire {

namespace {

constexpr std::string_view kMark = "VELR";
constexpr size_t kHeader = 5;  // the mark and the kind
constexpr size_t kBlockBytes = 2 * InterruptBlock::kWords;
constexpr size_t kMaxPaneLength = 16;
constexpr int kMaxClientSize = 10000;
constexpr size_t kMaxClientNameLength = 64;

// This order is the order on the wire, for PutBlock and BlockAt alike; both ends must agree on it.
// The pointers lead into b and last no longer than it.
std::array<uint16_t*, InterruptBlock::kWords> Words(InterruptBlock& b) {
  return {&b.flags, &b.ax, &b.bx, &b.cx, &b.dx, &b.si, &b.di, &b.bp, &b.ds, &b.es};
}

// Low byte first: 0x1234 goes out as 34 12. Bits above the sixteenth are dropped.
void PutWord(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

unsigned WordAt(std::string_view in, size_t at) {
  // Each byte goes through uint8_t because a plain char may be signed, and 0x80 would then fill
  // the higher bits. The caller has checked that at + 1 lies within in.
  return static_cast<uint8_t>(in[at]) | static_cast<unsigned>(static_cast<uint8_t>(in[at + 1])) << 8;
}

// Taken by value, since Words needs a block it may point into for writing.
void PutBlock(std::string& out, InterruptBlock b) {
  for (uint16_t* w : Words(b)) PutWord(out, *w);
}

InterruptBlock BlockAt(std::string_view in, size_t at) {
  InterruptBlock b;
  for (uint16_t* w : Words(b)) {
    *w = static_cast<uint16_t>(WordAt(in, at));
    at += 2;
  }
  return b;
}

void PutText(std::string& out, std::string_view text) {
  // One byte holds the length, so text may have at most 255 bytes; Encode cuts its texts well
  // below that.
  out += static_cast<char>(text.size());
  out += text;
}

// A length byte and that many bytes at at; false when they do not fit.
bool TextAt(std::string_view in, size_t& at, std::string& text) {
  if (at >= in.size()) return false;
  const size_t n = static_cast<uint8_t>(in[at++]);
  // at is at most in.size() here, so the subtraction cannot wrap.
  if (n > in.size() - at) return false;
  text.assign(in.substr(at, n));
  at += n;
  return true;
}

std::optional<Message> DecodePopup(std::string_view in) {
  Message m;
  m.kind = Kind::Popup;
  size_t at = kHeader;
  // TextAt moves at past each text; four bytes must then remain for the two sizes.
  if (!TextAt(in, at, m.term) || !TextAt(in, at, m.pane) || in.size() < at + 4) return std::nullopt;
  if (!ValidTerminalType(m.term) || !ValidPaneId(m.pane)) return std::nullopt;
  m.clientWidth = static_cast<int>(WordAt(in, at));
  m.clientHeight = static_cast<int>(WordAt(in, at + 2));
  at += 4;
  // Nothing may follow the client's name.
  if (!TextAt(in, at, m.client) || in.size() != at) return std::nullopt;
  // An empty name is allowed in a message, but ValidClientName refuses it, so it is tested apart.
  if (!m.client.empty() && !ValidClientName(m.client)) return std::nullopt;
  if (m.clientWidth > kMaxClientSize || m.clientHeight > kMaxClientSize) return std::nullopt;
  return m;
}

}  // namespace

std::string Encode(const Message& m) {
  std::string out(kMark);
  out += static_cast<char>(m.kind);
  switch (m.kind) {
    case Kind::Multiplex:
    case Kind::Answer: PutBlock(out, m.block); break;
    case Kind::Popup:
      // With these cuts the longest Popup is 5 + 65 + 17 + 4 + 65 = 156 bytes, within kMaxMessage.
      PutText(out, m.term.substr(0, kMaxTermLength));
      PutText(out, m.pane.substr(0, kMaxPaneLength));
      PutWord(out, static_cast<unsigned>(m.clientWidth));
      PutWord(out, static_cast<unsigned>(m.clientHeight));
      PutText(out, m.client.substr(0, kMaxClientNameLength));
      break;
    case Kind::Resized:
    case Kind::Ping:
    case Kind::Alive:
    case Kind::Busy:
    case Kind::Done: break;
  }
  return out;
}

std::optional<Message> Decode(std::string_view in) {
  if (in.size() < kHeader || in.substr(0, kMark.size()) != kMark) return std::nullopt;
  Message m;
  m.kind = static_cast<Kind>(in[4]);
  switch (m.kind) {
    case Kind::Multiplex:
    case Kind::Answer:
      if (in.size() != kHeader + kBlockBytes) return std::nullopt;
      m.block = BlockAt(in, kHeader);
      return m;
    case Kind::Popup: return DecodePopup(in);
    case Kind::Resized:
    case Kind::Ping:
    case Kind::Alive:
    case Kind::Busy:
    case Kind::Done:
      if (in.size() != kHeader) return std::nullopt;
      return m;
  }
  // Reached when the letter is no known kind, since the cast above takes whatever byte came.
  return std::nullopt;
}

bool ValidTerminalType(std::string_view term) {
  if (term.empty() || term.size() > kMaxTermLength || term[0] == '.') return false;
  for (char c : term) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                    c == '-' || c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool ValidPaneId(std::string_view pane) {
  // At least two characters, so a lone "%" is refused.
  if (pane.size() < 2 || pane.size() > kMaxPaneLength || pane[0] != '%') return false;
  for (char c : pane.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

bool ValidClientName(std::string_view name) {
  if (name.empty() || name.size() > kMaxClientNameLength) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace vel::wire
