// The first look at what a phone (or anyone on the network) sends: any
// bytes at all must give a verdict without a crash, and a passed request
// must be a small GET for a path on this server.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "remote/RequestCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const kestra::RequestVerdict v = kestra::request_check::inspect(bytes);
  if (v.kind == kestra::RequestVerdict::Kind::Pass) {
    if (!bytes.startsWith("GET ") || !v.target.startsWith('/') ||
        v.target.size() > kestra::request_check::kMaxTargetBytes)
      std::abort();
    const QByteArray path = kestra::request_check::pathOf(v.target);
    if (path.contains('?') || path.contains('#') || !path.startsWith('/')) std::abort();
  }
  if (v.kind == kestra::RequestVerdict::Kind::Reject && (v.status < 400 || v.reason.isEmpty())) std::abort();
  return 0;
}
