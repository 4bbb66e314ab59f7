/*
 * Maps a request path to a resource compiled into the program and reads it. find() needs the whole
 * path to match a table entry exactly, with no prefix matching, case folding or decoding, and
 * load() returns the resource's full contents.
 */
#include "remote/WebAssets.h"

#include <QFile>

namespace kestra::web_assets {

namespace {
struct Entry {
  const char* path;
  const char* resource;
  const char* contentType;
};
constexpr char kHtml[] = "text/html; charset=utf-8";
constexpr char kJs[] = "text/javascript; charset=utf-8";
constexpr char kCss[] = "text/css; charset=utf-8";
constexpr Entry kTable[] = {
    {"/display", ":/web/display.html", kHtml},
    {"/remote", ":/web/remote.html", kHtml},
    {"/assets/style.css", ":/web/style.css", kCss},
    {"/assets/common.js", ":/web/common.js", kJs},
    {"/assets/display.js", ":/web/display.js", kJs},
    {"/assets/remote.js", ":/web/remote.js", kJs},
};
}  // namespace

std::optional<WebAsset> find(const QByteArray& path) {
  for (const Entry& e : kTable)
    if (path == e.path) return WebAsset{e.resource, e.contentType};
  return std::nullopt;
}

std::optional<QByteArray> load(const WebAsset& asset) {
  QFile file(QString::fromLatin1(asset.resource));
  // nullopt comes only when the resource cannot be opened; an empty resource gives empty bytes.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace kestra::web_assets
