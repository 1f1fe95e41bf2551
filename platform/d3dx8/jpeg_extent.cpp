#include "platform/d3dx8/jpeg_extent.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <string>
#include <vector>

#include "platform/d3dx8/jpeg_entropy.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

// A count of blocks as an index: the decode budget keeps it far below 2^32, so it fits a 32-bit
// size_t too.
std::size_t Index(std::uint64_t count) { return static_cast<std::size_t>(count); }

using jpeg::EntropyBits;
using jpeg::Got;
using jpeg::HuffmanTable;

// What the walk makes of a part of the file. At kCannotTell it stops: what follows is damage of
// another kind, or nothing more to check, and the decoder reads it its own way.
enum class Verdict { kWhole, kStopped, kCannotTell };

struct Component {
  int id = 0;
  int h = 1;
  int v = 1;
  std::uint64_t blocks_wide = 0;
  std::uint64_t blocks_high = 0;
  // Progressive only: the lowest bit each coefficient has so far, -1 before its first scan.
  std::array<int, 64> coefficient_bits{};
  // Progressive only, once an AC scan reads it: which coefficients of each block are nonzero,
  // bit k for the k-th in zig-zag order, as refinement scans depend on it.
  std::vector<std::uint64_t> nonzero;
};

struct Frame {
  bool progressive = false;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  int max_h = 1;
  int max_v = 1;
  std::vector<Component> components;
};

struct ScanPart {
  Component* component = nullptr;
  const HuffmanTable* dc = nullptr;
  const HuffmanTable* ac = nullptr;
};

struct Scan {
  std::vector<ScanPart> parts;
  int ss = 0;  // the band of coefficients, in zig-zag order
  int se = 63;
  int ah = 0;  // successive approximation: the bit refined, and the bit below it
  int al = 0;
  bool dc() const { return ss == 0; }
  bool refines() const { return ah != 0; }
};

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Bits k to last of a block's zig-zag order.
std::uint64_t Band(int k, int last) {
  if (k > last) return 0;
  return (~std::uint64_t{0} >> (63 - last)) & (~std::uint64_t{0} << k);
}

// A block's DC difference: its size in bits, then the bits.
Got DcDifference(EntropyBits& bits, const HuffmanTable& dc) {
  int size = 0;
  std::uint32_t value = 0;
  Got got = bits.Symbol(dc, size);
  if (got == Got::kValue) got = bits.Bits(size, value);
  return got;
}

Got SequentialBlock(EntropyBits& bits, const HuffmanTable& dc, const HuffmanTable& ac) {
  int symbol = 0;
  std::uint32_t value = 0;
  Got got = DcDifference(bits, dc);
  for (int k = 1; k < 64 && got == Got::kValue; ++k) {
    got = bits.Symbol(ac, symbol);
    if (got != Got::kValue) break;
    const int run = symbol >> 4;
    const int size = symbol & 15;
    if (size != 0) {
      k += run;
      got = bits.Bits(size, value);
    } else if (run == 15) {
      k += 15;
    } else {
      break;
    }
  }
  return got;
}

// The run of blocks an end-of-band code covers: 2^run and run more bits.
Got EndOfBands(EntropyBits& bits, int run, std::uint32_t& end_of_bands) {
  std::uint32_t extra = 0;
  const Got got = bits.Bits(run, extra);
  end_of_bands = (1u << run) + extra;
  return got;
}

Got AcFirstBlock(EntropyBits& bits, const HuffmanTable& ac, const Scan& scan,
                 std::uint32_t& end_of_bands, std::uint64_t& nonzero) {
  for (int k = scan.ss; k <= scan.se; ++k) {
    int symbol = 0;
    std::uint32_t value = 0;
    if (const Got got = bits.Symbol(ac, symbol); got != Got::kValue) return got;
    const int run = symbol >> 4;
    const int size = symbol & 15;
    if (size != 0) {
      k += run;
      if (const Got got = bits.Bits(size, value); got != Got::kValue) return got;
      nonzero |= std::uint64_t{1} << std::min(k, 63);
    } else if (run == 15) {
      k += 15;
    } else {
      const Got got = EndOfBands(bits, run, end_of_bands);
      --end_of_bands;  // this block is the run's first
      return got;
    }
  }
  return Got::kValue;
}

// Passes over coefficients from k: each nonzero one takes a correction bit, and the run ends on
// the (run + 1)-th zero one, where k then stands.
Got PassCoefficients(EntropyBits& bits, int& k, int last, int run, std::uint64_t nonzero) {
  for (; k <= last; ++k) {
    if ((nonzero >> k & 1) != 0) {
      if (const Got got = bits.Skip(1); got != Got::kValue) return got;
    } else if (--run < 0) {
      break;
    }
  }
  return Got::kValue;
}

Got AcRefineBlock(EntropyBits& bits, const HuffmanTable& ac, const Scan& scan,
                  std::uint32_t& end_of_bands, std::uint64_t& nonzero) {
  int k = scan.ss;
  for (; end_of_bands == 0 && k <= scan.se; ++k) {
    int symbol = 0;
    if (const Got got = bits.Symbol(ac, symbol); got != Got::kValue) return got;
    const int run = symbol >> 4;
    const int size = symbol & 15;
    if (size == 0 && run != 15) {
      if (const Got got = EndOfBands(bits, run, end_of_bands); got != Got::kValue) return got;
      break;
    }
    if (size != 0) {
      if (const Got got = bits.Skip(1); got != Got::kValue) return got;  // its sign
    }
    if (const Got got = PassCoefficients(bits, k, scan.se, run, nonzero); got != Got::kValue) {
      return got;
    }
    if (size != 0) nonzero |= std::uint64_t{1} << std::min(k, 63);
  }
  if (end_of_bands == 0) return Got::kValue;
  --end_of_bands;
  // The rest of the band only refines what is already nonzero.
  return bits.Skip(static_cast<unsigned>(std::popcount(nonzero & Band(k, scan.se))));
}

// One scan's data, MCU by MCU, interval by interval.
class ScanWalk {
 public:
  ScanWalk(Bytes file, std::size_t at, const Frame& frame, Scan& scan, std::uint32_t restart)
      : file_(file), bits_(file, at), frame_(frame), scan_(scan), restart_(restart) {}

  Verdict Run();
  // Where the marker after the scan's data is; only after Run() found it whole.
  std::optional<std::size_t> EndMarker() const { return bits_.EndMarker(); }

 private:
  bool NextInterval();
  Got Mcus(std::uint64_t from, std::uint64_t to);
  Got InterleavedMcu();
  Got Block(const ScanPart& part);
  Got OneComponentBlocks(std::uint64_t from, std::uint64_t to);

  Bytes file_;
  EntropyBits bits_;
  const Frame& frame_;
  Scan& scan_;
  std::uint32_t restart_;
  std::uint32_t end_of_bands_ = 0;
};

Verdict ScanWalk::Run() {
  const Component& first = *scan_.parts.front().component;
  const bool interleaved = scan_.parts.size() > 1;
  const std::uint64_t mcus =
      interleaved ? CeilDiv(frame_.width, 8u * static_cast<unsigned>(frame_.max_h)) *
                        CeilDiv(frame_.height, 8u * static_cast<unsigned>(frame_.max_v))
                  : first.blocks_wide * first.blocks_high;
  for (std::uint64_t mcu = 0; mcu < mcus;) {
    if (mcu > 0 && !NextInterval()) return Verdict::kStopped;
    const std::uint64_t to = restart_ == 0 ? mcus : std::min(mcus, mcu + restart_);
    const Got got = Mcus(mcu, to);
    if (got == Got::kStopped) return Verdict::kStopped;
    if (got == Got::kBadCode) return Verdict::kCannotTell;
    mcu = to;
  }
  return Verdict::kWhole;
}

// A restart marker ends each interval; any other marker there leaves the scan's rest without data.
bool ScanWalk::NextInterval() {
  const std::optional<std::size_t> marker = bits_.EndMarker();
  if (!marker || file_[*marker] < 0xD0 || file_[*marker] > 0xD7) return false;
  bits_ = EntropyBits(file_, *marker + 1);
  end_of_bands_ = 0;
  return true;
}

Got ScanWalk::Mcus(std::uint64_t from, std::uint64_t to) {
  if (scan_.parts.size() == 1) return OneComponentBlocks(from, to);
  Got got = Got::kValue;
  for (std::uint64_t mcu = from; mcu < to && got == Got::kValue; ++mcu) got = InterleavedMcu();
  return got;
}

Got ScanWalk::InterleavedMcu() {
  for (const ScanPart& part : scan_.parts) {
    const int blocks = part.component->h * part.component->v;
    for (int block = 0; block < blocks; ++block) {
      if (const Got got = Block(part); got != Got::kValue) return got;
    }
  }
  return Got::kValue;
}

// A block of a sequential scan or of a progressive DC scan.
Got ScanWalk::Block(const ScanPart& part) {
  if (!frame_.progressive) return SequentialBlock(bits_, *part.dc, *part.ac);
  return scan_.refines() ? bits_.Skip(1) : DcDifference(bits_, *part.dc);
}

Got ScanWalk::OneComponentBlocks(std::uint64_t from, std::uint64_t to) {
  const ScanPart& part = scan_.parts.front();
  if (!frame_.progressive || scan_.dc()) {
    Got got = Got::kValue;
    for (std::uint64_t block = from; block < to && got == Got::kValue; ++block) got = Block(part);
    return got;
  }
  std::vector<std::uint64_t>& nonzero = part.component->nonzero;
  for (std::uint64_t block = from; block < to;) {
    if (end_of_bands_ > 0 && !scan_.refines()) {
      const std::uint64_t skipped = std::min<std::uint64_t>(end_of_bands_, to - block);
      end_of_bands_ -= static_cast<std::uint32_t>(skipped);
      block += skipped;
      continue;
    }
    const Got got =
        scan_.refines()
            ? AcRefineBlock(bits_, *part.ac, scan_, end_of_bands_, nonzero[Index(block)])
            : AcFirstBlock(bits_, *part.ac, scan_, end_of_bands_, nonzero[Index(block)]);
    if (got != Got::kValue) return got;
    ++block;
  }
  return Got::kValue;
}

// The file's markers in order, as a decoder reads them, until its end marker.
class MarkerWalk {
 public:
  explicit MarkerWalk(Bytes file) : file_(file) {}
  LoadStatus Run();

 private:
  LoadStatus Segment(int code, Bytes body, Verdict& verdict);
  Verdict ParseFrame(Bytes body, bool progressive);
  Verdict ParseTables(Bytes body);
  Verdict ParseScanHeader(Bytes body, Scan& scan);
  LoadStatus StartScan(Scan& scan, Verdict& verdict);

  Bytes file_;
  std::size_t at_ = 2;  // past the start marker
  bool has_frame_ = false;
  Frame frame_;
  std::array<HuffmanTable, 4> dc_tables_;
  std::array<HuffmanTable, 4> ac_tables_;
  std::uint32_t restart_ = 0;
  int scans_ = 0;
};

LoadStatus MarkerWalk::Run() {
  for (;;) {
    const std::optional<std::size_t> marker = jpeg::NextMarker(file_, at_);
    if (!marker) return Loaded();
    const int code = file_[*marker];
    at_ = *marker + 1;
    if (code == 0xD9) return Loaded();                             // the end
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // markers without a segment
    if (at_ + 2 > file_.size()) return Loaded();
    const std::size_t length = Be16(file_, at_);
    if (length < 2 || at_ + length > file_.size()) return Loaded();
    Verdict verdict = Verdict::kWhole;
    const LoadStatus status = Segment(code, file_.subspan(at_ + 2, length - 2), verdict);
    if (!status.ok() || verdict == Verdict::kCannotTell) return status;
    if (verdict == Verdict::kStopped) return Truncated("its compressed data stops early");
    if (code != 0xDA) at_ += length;
  }
}

LoadStatus MarkerWalk::Segment(int code, Bytes body, Verdict& verdict) {
  if (code == 0xC0 || code == 0xC1 || code == 0xC2) {
    verdict = ParseFrame(body, code == 0xC2);
    return verdict == Verdict::kWhole ? CheckDeclaredSize(frame_.width, frame_.height) : Loaded();
  }
  if (code == 0xC4) {
    verdict = ParseTables(body);
  } else if (code == 0xDD) {
    verdict = body.size() == 2 ? Verdict::kWhole : Verdict::kCannotTell;
    if (verdict == Verdict::kWhole) restart_ = Be16(body, 0);
  } else if (code == 0xDA) {
    Scan scan;
    verdict = ParseScanHeader(body, scan);
    if (verdict == Verdict::kWhole) return StartScan(scan, verdict);
  } else {
    // Application data, comments, quantisation and arithmetic-coding tables are skipped; frames of
    // other codings and unknown markers are the decoder's to judge.
    const bool skipped =
        (code >= 0xE0 && code <= 0xEF) || code == 0xFE || code == 0xDB || code == 0xCC;
    verdict = skipped ? Verdict::kWhole : Verdict::kCannotTell;
  }
  return Loaded();
}

Verdict MarkerWalk::ParseFrame(Bytes body, bool progressive) {
  if (has_frame_ || body.size() < 6 || body[0] != 8) return Verdict::kCannotTell;
  const std::size_t count = body[5];
  if (count == 0 || count > 10 || body.size() != 6 + 3 * count) return Verdict::kCannotTell;
  has_frame_ = true;
  frame_.progressive = progressive;
  frame_.height = Be16(body, 1);
  frame_.width = Be16(body, 3);
  if (frame_.width == 0 || frame_.height == 0) return Verdict::kCannotTell;
  for (std::size_t i = 0; i < count; ++i) {
    Component component;
    component.id = body[6 + 3 * i];
    component.h = body[7 + 3 * i] >> 4;
    component.v = body[7 + 3 * i] & 15;
    if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4) {
      return Verdict::kCannotTell;
    }
    component.coefficient_bits.fill(-1);
    frame_.max_h = std::max(frame_.max_h, component.h);
    frame_.max_v = std::max(frame_.max_v, component.v);
    frame_.components.push_back(std::move(component));
  }
  for (Component& component : frame_.components) {
    component.blocks_wide = CeilDiv(frame_.width * static_cast<unsigned>(component.h),
                                    8u * static_cast<unsigned>(frame_.max_h));
    component.blocks_high = CeilDiv(frame_.height * static_cast<unsigned>(component.v),
                                    8u * static_cast<unsigned>(frame_.max_v));
  }
  return Verdict::kWhole;
}

Verdict MarkerWalk::ParseTables(Bytes body) {
  while (!body.empty()) {
    if (body.size() < 17 || (body[0] >> 4) > 1 || (body[0] & 15) > 3) return Verdict::kCannotTell;
    std::size_t count = 0;
    for (std::size_t i = 1; i <= 16; ++i) count += body[i];
    if (count > 256 || body.size() < 17 + count) return Verdict::kCannotTell;
    auto& tables = (body[0] >> 4) == 0 ? dc_tables_ : ac_tables_;
    if (!tables[body[0] & 15].Define(body.subspan(1, 16), body.subspan(17, count))) {
      return Verdict::kCannotTell;
    }
    body = body.subspan(17 + count);
  }
  return Verdict::kWhole;
}

// The scan's components and the tables they take; a scan may not name a component twice.
Verdict MarkerWalk::ParseScanHeader(Bytes body, Scan& scan) {
  if (!has_frame_ || body.empty()) return Verdict::kCannotTell;
  const std::size_t count = body[0];
  if (count < 1 || count > 4 || body.size() != 4 + 2 * count) return Verdict::kCannotTell;
  for (std::size_t i = 0; i < count; ++i) {
    const auto named = std::find_if(frame_.components.begin(), frame_.components.end(),
                                    [&](const Component& c) { return c.id == body[1 + 2 * i]; });
    if (named == frame_.components.end()) return Verdict::kCannotTell;
    for (const ScanPart& part : scan.parts) {
      if (part.component == &*named) return Verdict::kCannotTell;
    }
    const int dc = body[2 + 2 * i] >> 4;
    const int ac = body[2 + 2 * i] & 15;
    scan.parts.push_back({&*named, dc < 4 ? &dc_tables_[static_cast<std::size_t>(dc)] : nullptr,
                          ac < 4 ? &ac_tables_[static_cast<std::size_t>(ac)] : nullptr});
  }
  scan.ss = body[1 + 2 * count];
  scan.se = body[2 + 2 * count];
  scan.ah = body[3 + 2 * count] >> 4;
  scan.al = body[3 + 2 * count] & 15;
  return Verdict::kWhole;
}

// Which tables the scan decodes with: it cannot be told without them, nor with DC codes that
// count more than 15 bits.
bool HasItsTables(const ScanPart& part, bool dc, bool ac) {
  if (dc && (part.dc == nullptr || !part.dc->defined() || part.dc->largest_symbol() > 15)) {
    return false;
  }
  return !ac || (part.ac != nullptr && part.ac->defined());
}

// A progressive scan's band and bits as decoders accept them.
bool IsValidProgression(const Scan& scan) {
  if (scan.dc() ? scan.se != 0 : scan.ss > scan.se || scan.se > 63 || scan.parts.size() != 1) {
    return false;
  }
  return (!scan.refines() || scan.al == scan.ah - 1) && scan.al <= 13;
}

// Each scan must refine exactly the bit below what earlier scans brought, and AC bands come after
// their component's DC.
bool RefinesEachBitOnce(Scan& scan) {
  bool once = true;
  for (ScanPart& part : scan.parts) {
    std::array<int, 64>& bits = part.component->coefficient_bits;
    if (!scan.dc() && bits[0] < 0) once = false;
    for (int k = scan.ss; k <= scan.se; ++k) {
      if (scan.ah != std::max(bits[static_cast<std::size_t>(k)], 0)) once = false;
      bits[static_cast<std::size_t>(k)] = scan.al;
    }
  }
  return once;
}

LoadStatus MarkerWalk::StartScan(Scan& scan, Verdict& verdict) {
  verdict = Verdict::kCannotTell;
  const bool progressive = frame_.progressive;
  if (progressive && !IsValidProgression(scan)) return Loaded();
  const bool needs_dc = !progressive || (scan.dc() && !scan.refines());
  const bool needs_ac = !progressive || !scan.dc();
  int blocks_per_mcu = 0;
  for (const ScanPart& part : scan.parts) {
    if (!HasItsTables(part, needs_dc, needs_ac)) return Loaded();
    blocks_per_mcu += part.component->h * part.component->v;
  }
  if (scan.parts.size() > 1 && blocks_per_mcu > 10) return Loaded();
  if (progressive && !RefinesEachBitOnce(scan)) {
    return NotAPicture("a progressive JPEG that refines the same coefficients twice");
  }
  if (progressive && ++scans_ > kMaxJpegScans) {
    return NotAPicture("a progressive JPEG of more than " + std::to_string(kMaxJpegScans) +
                       " scans");
  }
  if (progressive && !scan.dc()) {
    Component& component = *scan.parts.front().component;
    try {
      component.nonzero.resize(Index(component.blocks_wide * component.blocks_high));
    } catch (const std::bad_alloc&) {
      return OutOfMemory();
    }
  }
  ScanWalk walk(file_, at_ + Be16(file_, at_), frame_, scan, restart_);
  verdict = walk.Run();
  const std::optional<std::size_t> end = walk.EndMarker();
  // A sequential frame's one scan of every component is all its picture.
  const bool last = !progressive && scan.parts.size() == frame_.components.size();
  if (verdict == Verdict::kWhole && (!end || last)) verdict = Verdict::kCannotTell;
  if (end) at_ = *end - 1;
  return Loaded();
}

}  // namespace

LoadStatus CheckJpegExtent(Bytes file) { return MarkerWalk(file).Run(); }

}  // namespace quorvale::d3dx8
